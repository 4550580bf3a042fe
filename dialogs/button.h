// The push button: a caption on a raised face with a shadow, pressed by
// the mouse, its hot key, Space while focused or Enter while it is the
// default, and then sending its command to the modal loop or to its owner.
#pragma once

#include <cstdint>
#include <string_view>

#include "objects/owned_string.h"
#include "views/view.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_BUTTON = 12;

// Button flags.
inline constexpr uint8_t BUTTON_NORMAL = 0x00;
inline constexpr uint8_t BUTTON_DEFAULT = 0x01;
inline constexpr uint8_t BUTTON_LEFT_ALIGN = 0x02;
inline constexpr uint8_t BUTTON_BROADCAST = 0x04;

// Captions longer than this are cut.
inline constexpr int MAX_BUTTON_TITLE_LENGTH = 80;

class Button : public View {
public:
    Button(const Rect& bounds, std::string_view title, uint16_t command, uint8_t flags);
    explicit Button(Stream& s);

    void draw() override;
    Palette palette() override;
    void handle_event(Event& event) override;
    void set_state(uint16_t flags, bool enable) override;
    // 18: tell the history lists, then send the command.
    virtual void activate();

    void store(Stream& s) const;

    // The face raised, or pushed in by the mouse.
    void draw_state(bool pressed);
    // Take over answering Enter from the button flagged as the default,
    // or hand it back.
    void make_default(bool enable);

    OwnedString* title = nullptr;  // owning; absent for an empty caption
    uint16_t command = 0;
    uint8_t flags = BUTTON_NORMAL;
    bool is_default = false;

protected:
    ~Button() override;

private:
    void track_mouse(Event& event);
    void follow_commands();
};

} // namespace corvane
