// The view: a rectangle of character cells inside its owner group, with its
// state and option flags and the eighteen virtual operations that every
// visible class of the framework overrides to draw, react and exchange data.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/draw_buffer.h"
#include "core/event.h"
#include "core/point.h"
#include "objects/base_object.h"
#include "views/command_set.h"
#include "views/commands.h"
#include "views/geometry.h"
#include "views/globals.h"
#include "views/palette.h"
#include "views/view_flags.h"

namespace corvane {

class Stream;
class ViewGroup;

// The one stream type id of the plain view.
inline constexpr uint16_t TYPE_ID_VIEW = 1;

class View : public BaseObject {
public:
    explicit View(const Rect& bounds);
    // Load constructor: the 22 stored bytes, everything else zero.
    explicit View(Stream& s);
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    View(View&&) = delete;
    View& operator=(View&&) = delete;

    // Virtual operations, in slot order 0-17.
    // 0: hide, leave the owner, free. The view must not be used afterwards.
    void destroy() override;
    virtual void calc_bounds(Rect& bounds, Point delta);
    virtual void change_bounds(const Rect& bounds);
    virtual uint16_t data_size();
    virtual void draw();
    virtual void end_modal(uint16_t command);
    virtual uint16_t execute();
    virtual void get_data(void* record);
    virtual void get_event(Event& event);
    virtual uint16_t help_context();
    virtual Palette palette();
    virtual void handle_event(Event& event);
    virtual void put_event(const Event& event);
    virtual void set_data(const void* record);
    virtual void set_state(uint16_t flags, bool enable);
    virtual void size_limits(Point& min, Point& max);
    virtual bool valid(uint16_t command);
    virtual void reset_cursor();

    // The 22-byte stored form; every derived class writes it first.
    void store(Stream& s) const;

    // Geometry.
    Rect bounds() const;
    Rect extent() const;
    Rect clip_rect() const;
    void set_bounds(const Rect& r);
    void place(Rect r);
    void move_to(int x, int y);
    void drag(Event& event, uint8_t mode, const Rect& limits, Point min_size, Point max_size);
    Point to_global(Point p) const;
    Point to_local(Point p) const;
    bool contains_mouse(Point p) const;

    // State.
    bool has_state(uint16_t mask) const { return (state & mask) == mask; }
    void show();
    void hide();
    void show_cursor();
    void hide_cursor();
    void use_block_cursor();
    void move_cursor(int x, int y);
    void sync_cursor();

    // Stacking order and focus among the owner's subviews.
    void select();
    void bring_to_front();
    void put_in_front_of(View* target);
    View* next_view() const;
    View* prev() const;
    View* top_view();

    // The enabled commands of the whole program.
    static bool is_command_enabled(uint16_t command);
    static void enable_commands(const CommandSet& set);
    static void disable_commands(const CommandSet& set);
    static void set_commands(const CommandSet& set);
    static CommandSet get_commands();

    // Colour index(es) through the palettes of the owner chain to attributes.
    uint16_t map_color(uint16_t color);

    // Events.
    void consume_event(Event& event);
    void wait_key_event(Event& event);
    bool wait_mouse_event(Event& event, uint16_t mask);

    // Writing rows of cells (own coordinates) through the owners to the screen.
    void write_cells(int x, int y, int w, int h, const uint16_t* buffer);
    void write_cells(int x, int y, int w, int h, const DrawBuffer& buffer) { write_cells(x, y, w, h, buffer.data()); }
    void write_row(int x, int y, int w, int h, const uint16_t* buffer);
    void write_row(int x, int y, int w, int h, const DrawBuffer& buffer) { write_row(x, y, w, h, buffer.data()); }
    void write_text(int x, int y, std::string_view text, uint8_t color);

    // Exposure and the small redraws built on it.
    bool is_exposed() const;
    void refresh();
    void draw_show(View* last);
    void draw_hide(View* last);
    void draw_beneath(bool with_shadow, View* last);
    void draw_beneath_rect(Rect r, View* last);

    // References to sibling views in a stream, as 16-bit positions. While a
    // group loads, the place is filled in when the whole group is read;
    // a position that does not name a view of type T leaves it absent.
    template <class T>
    static void read_peer_ref(Stream& s, T*& place);
    static void write_peer_ref(Stream& s, const View* v);

    ViewGroup* owner = nullptr;
    View* next = nullptr;
    Point origin;
    Point size;
    Point cursor;
    uint8_t grow_mode = 0;
    uint8_t drag_mode = 0;
    uint16_t help_ctx = HELP_NONE;
    uint16_t state = 0;
    uint16_t options = 0;
    uint16_t event_mask = 0;

protected:
    // Views are freed by `destroy`, which first takes them off the screen
    // and out of their owner.
    ~View() override;

private:
    // Redraws the parts of this view under the shadows of the views from
    // `first` up to it, which have just come to stand in front of it.
    void draw_shadows_of(View* first);

    using PeerAssign = void (*)(void* place, View* peer);
    static void read_peer_index(Stream& s, void* place, PeerAssign assign);
};

// Sends an event of kind `what` to `receiver`; answers the view that
// consumed it, or null.
View* message(View* receiver, uint16_t what, uint16_t command, void* info);

template <class T>
void View::read_peer_ref(Stream& s, T*& place)
{
    place = nullptr;
    read_peer_index(s, &place, [](void* p, View* peer) { *static_cast<T**>(p) = dynamic_cast<T*>(peer); });
}

} // namespace corvane
