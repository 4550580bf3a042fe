#include "tests/monkey/invariants.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <typeinfo>

#include "app/app_base.h"
#include "app/desktop.h"
#include "app/menu_bar.h"
#include "app/status_line.h"
#include "core/heap.h"
#include "core/memory.h"
#include "dialogs/dialog.h"
#include "dialogs/history_button.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "graphics/cell_painter.h"
#include "graphics/cursor_emulation.h"
#include "graphics/owner_ids.h"
#include "hosts/common/screen_text.h"
#include "views/globals.h"
#include "views/list_view.h"
#include "views/scroll_bar.h"
#include "views/scroll_view.h"
#include "views/view_group.h"
#include "views/window.h"
#include "views/window_frame.h"

namespace invariants {

using namespace corvane;

namespace {

// Far deeper and wider than anything the demo builds: a walk past these
// has met a ring or a chain of owners that loops.
constexpr int MAX_DEPTH = 32;
constexpr int MAX_SUBVIEWS = 4096;

std::string class_name(const View& v)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(v).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(v).name();
    std::free(name);
    return text;
}

std::string describe(const View* v)
{
    if (!v)
        return "none";
    char where[64];
    std::snprintf(where, sizeof where, " at (%d,%d) size (%d,%d)", v->origin.x, v->origin.y, v->size.x, v->size.y);
    return class_name(*v) + where;
}

// Where the graphics driver's text cursor is, and whether it shows.
std::string cursor_text()
{
    char text[80];
    std::snprintf(text, sizeof text, "at column %d row %d, shape %04X, %s", cursor_position & 0xFF,
                  cursor_position >> 8, cursor_shape, cursor_drawn ? "drawn" : "not drawn");
    return text;
}

// The screen as the views drew it: the graphics driver's text cursor is an
// image of its own over a cell, and where it stands is the views' business
// (a list's incremental search moves it from wherever it is, a redraw puts
// it back at the focused item), so it is taken out while the screen is read.
hosts::ScreenText capture_without_cursor(pc::Machine& machine)
{
    bool drawn = cursor_drawn;
    if (drawn)
        toggle_cursor();
    hosts::ScreenText screen = hosts::capture_screen(machine);
    if (drawn)
        toggle_cursor();
    return screen;
}

// Whether `peer` is absent or one of the group's subviews, found by
// address alone, so that a dangling one is never touched.
bool absent_or_in(const ViewGroup* group, const View* peer)
{
    if (!peer)
        return true;
    if (!group->last)
        return false;
    int count = 0;
    for (const View* p = group->last->next; p && count < MAX_SUBVIEWS; p = p->next, ++count) {
        if (p == peer)
            return true;
        if (p == group->last)
            break;
    }
    return false;
}

// The non-owning links between siblings (a list's or a scroller's bars, a
// label's control, a history button's line) and a window's frame point
// into the tree, never at a view that has left it.
const char* broken_peer(const ViewGroup* group, View* v)
{
    if (auto* w = dynamic_cast<Window*>(v); w && !absent_or_in(w, w->frame))
        return "a window whose frame is not its subview";
    if (auto* l = dynamic_cast<ListView*>(v); l && (!absent_or_in(group, l->h_bar) || !absent_or_in(group, l->v_bar)))
        return "a list whose scroll bar is not its sibling";
    if (auto* sv = dynamic_cast<ScrollView*>(v);
        sv && (!absent_or_in(group, sv->h_bar) || !absent_or_in(group, sv->v_bar)))
        return "a scroller whose scroll bar is not its sibling";
    if (auto* label = dynamic_cast<Label*>(v); label && !absent_or_in(group, label->link))
        return "a label whose control is not its sibling";
    if (auto* button = dynamic_cast<HistoryButton*>(v); button && !absent_or_in(group, button->link))
        return "a history button whose line is not its sibling";
    return nullptr;
}

struct TreeWalk {
    std::set<const View*> seen;
    std::string fault;

    bool fail(const std::string& what, const View* v)
    {
        if (fault.empty())
            fault = what + ": " + describe(v);
        return false;
    }

    bool walk(ViewGroup* group, int depth)
    {
        if (depth > MAX_DEPTH)
            return fail("groups nested too deep (a loop of owners?)", group);
        if (group->lock_count != 0)
            return fail("a group left locked while the program waits", group);
        if (!group->last) {
            if (group->current)
                return fail("a current subview in an empty group", group);
            return true;
        }
        bool focused = group->has_state(STATE_FOCUSED);
        bool exposed = group->has_state(STATE_EXPOSED);
        bool current_found = group->current == nullptr;
        const View* stray_focus = nullptr;
        View* v = group->last;
        int count = 0;
        do {
            v = v->next;
            if (!v)
                return fail("a ring broken by an absent next", group);
            if (++count > MAX_SUBVIEWS)
                return fail("a ring that does not close", group);
            if (!seen.insert(v).second)
                return fail("a view met twice in the tree", v);
            if (v->owner != group)
                return fail("a subview whose owner is another group", v);
            if (v == group->current)
                current_found = true;
            else if (v->has_state(STATE_FOCUSED) && !stray_focus)
                stray_focus = v;
            bool visible = v->has_state(STATE_VISIBLE);
            if (v->has_state(STATE_EXPOSED) != (exposed && visible))
                return fail(std::string("a view ") + (visible ? "visible" : "hidden") + " in a group " +
                                (exposed ? "exposed" : "not exposed") + " with the exposed flag " +
                                (v->has_state(STATE_EXPOSED) ? "set" : "clear"),
                            v);
            if (auto* sub = dynamic_cast<ViewGroup*>(v); sub && !walk(sub, depth + 1))
                return false;
        } while (v != group->last);
        // The ring is sound, so the links between its views can be looked at.
        v = group->last;
        do {
            v = v->next;
            if (const char* broken = broken_peer(group, v))
                return fail(broken, v);
        } while (v != group->last);
        if (!current_found)
            return fail("a current subview outside its group's ring", group->current);
        if (stray_focus)
            return fail("a focused view that is not its group's current one", stray_focus);
        if (group->current) {
            if (!group->current->has_state(STATE_SELECTED))
                return fail("a current subview that is not selected", group->current);
            if (focused != group->current->has_state(STATE_FOCUSED))
                return fail(focused ? "the focus stops above a current subview"
                                    : "a focused view under a group without the focus",
                            group->current);
        }
        return true;
    }
};

} // namespace

std::string check_view_tree(ViewGroup* root)
{
    if (!root)
        return "no application";
    TreeWalk walk;
    if (root->owner)
        return "the application has an owner";
    if (!root->has_state(STATE_FOCUSED) || !root->has_state(STATE_EXPOSED))
        walk.fail("the application lost its focus or exposure", root);
    if (walk.fault.empty() && !walk.walk(root, 0))
        return walk.fault;
    if (!walk.fault.empty())
        return walk.fault;
    // The modal view is in the tree while it runs; the desktop, status
    // line and menu bar are the application's own.
    if (modal_top && modal_top != root && !walk.seen.count(modal_top))
        return "the modal view is not in the tree: " + describe(modal_top);
    for (const View* v : {static_cast<const View*>(desktop), static_cast<const View*>(status_line),
                          static_cast<const View*>(menu_bar)}) {
        if (v && v->owner != root)
            return "one of the application's three views is not in it: " + describe(v);
    }
    return {};
}

std::string check_repaint(pc::Machine& machine, ViewGroup* root)
{
    if (!root)
        return "no application";
    hosts::ScreenText before = capture_without_cursor(machine);
    std::string cursor_before = cursor_text();
    // Cached images are dropped first, so every view draws itself afresh
    // rather than a cache copying what it held.
    release_all_cache_buffers();
    root->redraw();
    hosts::ScreenText after = capture_without_cursor(machine);
    if (before.columns != after.columns || before.rows != after.rows)
        return "the screen changed its size in a repaint";
    // A message box may ask in the middle of what raised it (the file
    // dialog's "Too many files." comes while a directory is half read, its
    // path already changed): behind a box only the box itself is judged.
    Rect judged(0, 0, before.columns, before.rows);
    if (modal_top && typeid(*modal_top) == typeid(Dialog)) {
        Point corner = modal_top->to_global(Point{0, 0});
        judged = Rect(corner.x, corner.y, corner.x + modal_top->size.x, corner.y + modal_top->size.y);
    }
    for (int row = 0; row < before.rows; ++row) {
        for (int col = 0; col < before.columns; ++col) {
            if (!judged.contains(Point{static_cast<int16_t>(col), static_cast<int16_t>(row)}))
                continue;
            if (before.char_at(col, row) == after.char_at(col, row) && before.attr_at(col, row) == after.attr_at(col, row))
                continue;
            // A graphics view's cells hold a moving picture (the Styx
            // window draws a step further each time); only its own cells
            // may differ, which the owner map tells.
            size_t index = static_cast<size_t>(row * before.columns + col);
            if (index < owner_map.size() && owner_map[index] != NO_OWNER_ID)
                continue;
            char where[160];
            std::snprintf(where, sizeof where,
                          "the screen differs from a fresh repaint at column %d row %d: %02X/%02X shown, %02X/%02X "
                          "repainted",
                          col, row, before.char_at(col, row), before.attr_at(col, row), after.char_at(col, row),
                          after.attr_at(col, row));
            return std::string(where) + "\n  shown:      " + hosts::screen_row_utf8(before, row) +
                   "\n  repainted:  " + hosts::screen_row_utf8(after, row) + "\n  the text cursor " +
                   cursor_before + " before, " + cursor_text() + " after";
        }
    }
    return {};
}

std::string check_heap()
{
    HeapCensus census = heap_census();
    if (!census.fault.empty())
        return "heap: " + census.fault;
    return {};
}

std::string check_all(pc::Machine& machine, ViewGroup* root)
{
    std::string fault = check_view_tree(root);
    if (fault.empty())
        fault = check_heap();
    if (fault.empty())
        fault = check_repaint(machine, root);
    return fault;
}

} // namespace invariants
