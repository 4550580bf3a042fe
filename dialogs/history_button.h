// The small arrow beside an input line that remembers what the user typed
// into it: it records the line's text in a history channel whenever the
// dialog asks, and a click or Down on the line opens a pick list of the
// channel's earlier entries just below the line.
#pragma once

#include <cstdint>

#include "views/view.h"

namespace corvane {

class HistoryWindow;
class InputLine;

inline constexpr uint16_t TYPE_ID_HISTORY_BUTTON = 19;

class HistoryButton : public View {
public:
    // `link` is the input line served, a sibling in the same owner; the
    // history store takes the low byte of `history_id` as the channel.
    HistoryButton(const Rect& bounds, InputLine* link, uint16_t history_id);
    // A stored link that is not an input line is absent.
    explicit HistoryButton(Stream& s);

    void draw() override;
    Palette palette() override;
    void handle_event(Event& event) override;
    // 18: the pick list over `bounds` for this button's channel, or absent
    // when there was no memory for it.
    virtual HistoryWindow* make_history_window(const Rect& bounds);

    void store(Stream& s) const;

    // The link while it is one of the owner's subviews, else absent: a
    // button whose line has gone does nothing.
    InputLine* linked_line() const;

    InputLine* link = nullptr;  // non-owning: a sibling
    uint16_t history_id = 0;

protected:
    ~HistoryButton() override = default;

private:
    uint8_t channel() const { return static_cast<uint8_t>(history_id & 0xFF); }
    void record(const InputLine& line) const;
    void pick(InputLine& line);
};

} // namespace corvane
