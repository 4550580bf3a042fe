// The view of one help topic inside the help window: the text re-wrapped to
// the view's width and scrolled by the window's bars, its keywords coloured,
// the selected one highlighted. Tab and Shift+Tab move the selection, Enter
// or a double click follows it to its topic, Esc closes the window.
#pragma once

#include <cstdint>

#include "views/scroll_view.h"

namespace corvane {

class HelpFile;
class HelpTopic;

// The horizontal scroll range: wrapped text never needs more, and lines
// kept as stored are meant to fit a full screen.
inline constexpr int HELP_SCROLL_WIDTH = 78;

class HelpViewer : public ScrollView {
public:
    // Takes the help file over and shows its topic for `context`.
    HelpViewer(const Rect& bounds, ScrollBar* h_bar, ScrollBar* v_bar, HelpFile* file, uint16_t context);

    // The text re-wraps to the new width.
    void change_bounds(const Rect& bounds) override;
    void draw() override;
    Palette palette() override;
    void handle_event(Event& event) override;

    // Shows topic `number` from its top, its first keyword selected.
    void switch_to_topic(int number);

    HelpFile* help_file = nullptr;   // owned
    HelpTopic* topic = nullptr;      // owned; null only when memory ran short
    int16_t selected = 1;            // the selected keyword, from 1

protected:
    ~HelpViewer() override;

private:
    int num_refs() const;
    void select_step(int step);
    void make_selected_visible();
    // The keyword under a text position (column and line from 0), or 0.
    int keyword_at(int x, int y);
};

} // namespace corvane
