#include "hosts/common/picture_changes.h"

#include <algorithm>

#include "platform/vga.h"

namespace hosts {

bool PictureChanges::gather(pc::Vga& vga)
{
    resize(vga.frame_height());
    if (vga.take_changes(taken_)) {
        const size_t n = std::min(taken_.size(), waiting_.size());
        for (size_t i = 0; i < n; ++i)
            waiting_[i] |= taken_[i];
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
    for (int y = 0; y < h;) {
        if (!waiting_[static_cast<size_t>(y)]) {
            ++y;
            continue;
        }
        int first = y;
        while (y < h && waiting_[static_cast<size_t>(y)])
            ++y;
        spans.push_back({first, y - first});
    }
    return spans;
}

} // namespace hosts
