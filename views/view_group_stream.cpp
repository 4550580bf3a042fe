// A group in a stream: its subviews as stream objects (views only), front
// to back, then its current subview's position. References between siblings
// travel as 16-bit positions; those read before their target exists wait in
// the fix-up table until the whole group is loaded.
#include "objects/stream.h"
#include "views/view_group.h"

namespace corvane {

ViewGroup* loading_group = nullptr;
FixupTable* fixup_table = nullptr;

ViewGroup::ViewGroup(Stream& s) : View(s)
{
    clip = extent();
    ViewGroup* saved_group = loading_group;
    FixupTable* saved_table = fixup_table;
    FixupTable table;
    loading_group = this;
    fixup_table = &table;

    uint16_t n = s.read16();
    for (uint16_t i = 0; i < n && s.status == STREAM_OK; ++i) {
        size_t waiting = table.size();
        View* v = s.get_as<View>();
        if (!v) {
            // Whatever the failed object asked for points into memory that
            // is gone.
            table.resize(waiting);
            continue;
        }
        link_view(v, nullptr);
    }
    for (const PendingPeerRef& ref : table)
        ref.assign(ref.place, at(ref.index));

    loading_group = saved_group;
    fixup_table = saved_table;
    set_current(read_subview_ref(s), SELECT_NORMAL);
}

void ViewGroup::store(Stream& s) const
{
    View::store(s);
    ViewGroup* saved_group = loading_group;
    loading_group = const_cast<ViewGroup*>(this);
    s.write16(static_cast<uint16_t>(index_of(last)));
    if (last) {
        const View* v = first();
        for (;;) {
            s.put(v);
            if (v == last)
                break;
            v = v->next;
        }
    }
    write_subview_ref(s, current);
    loading_group = saved_group;
}

View* ViewGroup::read_subview_ref(Stream& s) const
{
    uint16_t index = s.read16();
    return index == 0 ? nullptr : at(index);
}

void ViewGroup::write_subview_ref(Stream& s, const View* v) const
{
    s.write16(static_cast<uint16_t>(index_of(v)));
}

void View::read_peer_index(Stream& s, void* place, PeerAssign assign)
{
    uint16_t index = s.read16();
    if (index == 0 || !loading_group || !fixup_table)
        return;
    fixup_table->push_back(PendingPeerRef{index, place, assign});
}

void View::write_peer_ref(Stream& s, const View* v)
{
    s.write16(static_cast<uint16_t>(v && loading_group ? loading_group->index_of(v) : 0));
}

} // namespace corvane
