/*
 * Collects changed picture lines as one flag per line until the host has shown them. gather merges
 * the adapter's new changes into the waiting ones, spans turns the flags into runs to draw, and
 * clear must follow once they are drawn. any_ lets a host skip the search when nothing waits.
 */
#include "hosts/common/picture_changes.h"

#include <algorithm>
#include <cstring>

#include "platform/vga.h"

namespace hosts {

bool PictureChanges::gather(pc::Vga& vga)
{
    // The size comes first: a new height drops the old flags and marks the whole picture, and the
    // merge below needs the matching length.
    resize(vga.frame_height());
    if (vga.take_changes(taken_)) {
        const size_t n = std::min(taken_.size(), waiting_.size());
        uint8_t* waiting = waiting_.data();
        const uint8_t* taken = taken_.data();
        size_t i = 0;
        // Merges eight flags at once; memcpy keeps this valid at any alignment.
        for (; i + 8 <= n; i += 8) {
            uint64_t a, b;
            std::memcpy(&a, waiting + i, 8);
            std::memcpy(&b, taken + i, 8);
            a |= b;
            std::memcpy(waiting + i, &a, 8);
        }
        for (; i < n; ++i)
            waiting[i] |= taken[i];
        any_ = true;
    }
    return any_;
}

void PictureChanges::resize(int height)
{
    if (height == static_cast<int>(waiting_.size()))
        return;
    waiting_.assign(static_cast<size_t>(std::max(height, 0)), 0);
    mark_all();
}

void PictureChanges::mark(int first, int count)
{
    // Lines outside the picture are cut off; an empty rest leaves any_ alone.
    int begin = std::max(first, 0);
    int end = std::min(first + count, height());
    if (begin >= end)
        return;
    std::fill(waiting_.begin() + begin, waiting_.begin() + end, 1);
    any_ = true;
}

void PictureChanges::mark_all()
{
    mark(0, height());
}

void PictureChanges::clear()
{
    std::fill(waiting_.begin(), waiting_.end(), 0);
    any_ = false;
}

std::vector<LineSpan> PictureChanges::spans() const
{
    std::vector<LineSpan> spans;
    if (!any_)
        return spans;
    const int h = height();
    const uint8_t* line = waiting_.data();
    for (int y = 0; y < h;) {
        // Eight unchanged lines at a time: mostly only a few lines wait.
        uint64_t eight = 0;
        if (y + 8 <= h && (std::memcpy(&eight, line + y, 8), eight == 0)) {
            y += 8;
            continue;
        }
        if (!line[y]) {
            ++y;
            continue;
        }
        int first = y;
        while (y < h && line[y])
            ++y;
        spans.push_back({first, y - first});
    }
    return spans;
}

} // namespace hosts
