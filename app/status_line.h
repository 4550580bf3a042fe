// The status line: the one-line view at the bottom of the application with
// clickable key hints. Its entries turn their keys into commands from
// anywhere, and the set shown follows the help context of the modal view.
#pragma once

#include <cstdint>
#include <string>

#include "app/status_def.h"
#include "views/view.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_STATUS_LINE = 42;

class StatusLine : public View {
public:
    // Takes over the chain `defs`.
    StatusLine(const Rect& bounds, StatusDef* defs);
    // Load constructor: the view's fields, then the definitions.
    explicit StatusLine(Stream& s);

    void draw() override;
    Palette palette() override;
    void handle_event(Event& event) override;
    // 18: the text shown after the entries for a help context; none here.
    virtual std::string hint(uint16_t context);
    // 19: follow the help context of the modal view.
    virtual void update();

    void store(Stream& s) const;

    // `items` := the entries of the first definition covering `help_ctx`.
    void select_items();
    // The line with `selected` drawn pressed (none: no entry pressed).
    void draw_selected(const StatusItem* selected);

    StatusItem* items = nullptr;   // the definition in force; not owned
    StatusDef* defs = nullptr;     // owned

protected:
    ~StatusLine() override;

private:
    // The entry whose drawn span holds `local`, or none.
    StatusItem* item_at(Point local) const;
    void track_mouse(Event& event);
};

} // namespace corvane
