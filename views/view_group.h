// A view that owns other views in a ring that is also their stacking order.
// It keeps the current subview, routes events to its subviews in three
// phases, runs modal loops, exchanges data records, may keep a cached
// image of itself, and stores and loads its subviews.
#pragma once

#include <cstdint>
#include <vector>

#include "views/view.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_VIEW_GROUP = 6;

class ViewGroup : public View {
public:
    explicit ViewGroup(const Rect& bounds);
    explicit ViewGroup(Stream& s);

    void destroy() override;
    void change_bounds(const Rect& bounds) override;
    uint16_t data_size() override;
    void draw() override;
    void end_modal(uint16_t command) override;
    uint16_t execute() override;
    void get_data(void* record) override;
    uint16_t help_context() override;
    void handle_event(Event& event) override;
    void set_data(const void* record) override;
    void set_state(uint16_t flags, bool enable) override;
    bool valid(uint16_t command) override;
    void reset_cursor() override;
    // 18: an event the modal loop delivered without anyone consuming it.
    virtual void unhandled_event(Event& event);

    void store(Stream& s) const;

    // The ring, front (first) to back (last); positions count from 1.
    View* first() const { return last ? last->next : nullptr; }
    View* at(int index) const;
    int index_of(const View* v) const;
    int count() const { return index_of(last); }

    // Calls `action(View*)` for every subview from front to back. The next
    // subview is read before the action runs, so the action may remove or
    // move the one it is given.
    template <class F>
    void for_each(F&& action);
    template <class F>
    View* first_that(F&& test) const;
    View* first_match(uint16_t state_mask, uint16_t options_mask) const;

    // Membership.
    void insert(View* v);
    void insert_before(View* v, View* target);
    void link_view(View* v, View* target);
    void remove(View* v);
    void unlink_view(View* v);

    // Focus.
    void set_current(View* v, SelectMode mode);
    void reset_current();
    void select_next(bool forwards);

    // Drawing support; the cache may vanish whenever memory runs short.
    void lock();
    void unlock();
    void redraw();
    void draw_subviews(View* p, View* until);
    void get_cache();
    void free_cache();
    uint16_t* cache_cells() const { return static_cast<uint16_t*>(cache); }

    uint16_t exec_view(View* v);

    // References to subviews in a stream, as 16-bit positions.
    View* read_subview_ref(Stream& s) const;
    void write_subview_ref(Stream& s, const View* v) const;

    View* last = nullptr;          // owning: the ring's subviews
    View* current = nullptr;
    uint8_t phase = PHASE_FOCUSED;
    void* cache = nullptr;         // owning: a cache buffer, or the screen for the application
    Rect clip;
    uint8_t lock_count = 0;
    uint16_t end_state = 0;

protected:
    ~ViewGroup() override;

private:
    void deliver(View* v, Event& event);
    // Whether `v` is one of the subviews, found by address without touching it.
    bool in_ring(const View* v) const;

    // Counts changes of the ring, so a walk can tell that its action made one.
    uint16_t ring_version_ = 0;
};

// A sibling reference met while a group loads, waiting for the group's
// subviews to exist.
struct PendingPeerRef {
    uint16_t index;
    void* place;
    void (*assign)(void* place, View* peer);
};
using FixupTable = std::vector<PendingPeerRef>;

// The group being stored or loaded, and the references its load waits on.
extern ViewGroup* loading_group;
extern FixupTable* fixup_table;

template <class F>
void ViewGroup::for_each(F&& action)
{
    if (!last)
        return;
    View* end = last;
    View* p = last->next;
    for (;;) {
        View* after = p->next;
        bool was_end = p == end;
        uint16_t version = ring_version_;
        action(p);
        if (was_end)
            return;
        // Only when the action changed the ring are the successor and the
        // end looked up again, by address alone, since either may be gone.
        if (ring_version_ != version) {
            if (!in_ring(end))
                end = last;
            if (!end || !in_ring(after))
                return;
        }
        p = after;
    }
}

template <class F>
View* ViewGroup::first_that(F&& test) const
{
    if (!last)
        return nullptr;
    View* p = last->next;
    for (;;) {
        if (test(p))
            return p;
        if (p == last)
            return nullptr;
        p = p->next;
    }
}

} // namespace corvane
