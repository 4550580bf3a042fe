// A window that is usually run modally: it turns Esc into a cancel and
// Enter into a request to the default button, ends its modal run on the four
// answer commands, and gives its controls their colours from its palette.
#pragma once

#include <cstdint>
#include <string_view>

#include "views/window.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_DIALOG = 10;

// Entries of the dialog palette that the controls use (1-5 serve the frame
// and the scroll bars): each maps to the application palette entry 31 + n.
inline constexpr int DIALOG_PALETTE_SIZE = 32;

class Dialog : public Window {
public:
    // No window number, keeps its place and size when the desktop changes,
    // and may be moved and closed but neither resized nor zoomed.
    Dialog(const Rect& bounds, std::string_view title);
    // The stored form is exactly a window's.
    explicit Dialog(Stream& s);

    Palette palette() override;
    void handle_event(Event& event) override;
    // Cancelling is always allowed, whatever the controls say.
    bool valid(uint16_t command) override;

    void store(Stream& s) const { Window::store(s); }

protected:
    ~Dialog() override = default;
};

} // namespace corvane
