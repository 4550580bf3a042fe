// The colour dialog's sample: a text repeated over the view in the
// attribute being edited. It points at that attribute's byte in the
// dialog's palette copy and writes the chosen colours straight into it.
#pragma once

#include <cstdint>
#include <string_view>

#include "objects/owned_string.h"
#include "views/view.h"

namespace corvane {

class ColorSample : public View {
public:
    ColorSample(const Rect& bounds, std::string_view text);

    // The byte pointed at; a byte of 0, or none at all, shows error_attr.
    void draw() override;
    void handle_event(Event& event) override;
    // 18: the byte to show and edit (absent: nothing is edited); its value
    // is announced to the owner, and the sample redrawn.
    virtual void set_color(uint8_t* attr);

    uint8_t* color = nullptr;              // non-owning: a byte of a palette
    OwnedString* sample_text = nullptr;    // owning

protected:
    ~ColorSample() override;
};

} // namespace corvane
