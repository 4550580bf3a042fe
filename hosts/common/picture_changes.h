// The picture lines a host has yet to show. The adapter reports each change
// once; a host that holds a frame back, to pace itself by the display or
// the terminal, keeps gathering the changes here until it shows them.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {
class Vga;
}

namespace hosts {

struct LineSpan {
    int first = 0;
    int count = 0;

    bool operator==(const LineSpan&) const = default;
};

class PictureChanges {
public:
    // Takes in what changed since the last call; true when anything waits
    // to be shown. A picture of another height waits whole.
    bool gather(pc::Vga& vga);
    // Lines [first, first + count) of the picture wait too (clipped to it).
    void mark(int first, int count);
    void mark_all();
    // The picture was shown: nothing waits.
    void clear();

    bool any() const { return any_; }
    int height() const { return static_cast<int>(waiting_.size()); }
    // One flag per picture line.
    const std::vector<uint8_t>& lines() const { return waiting_; }
    // The runs of waiting lines, top to bottom.
    std::vector<LineSpan> spans() const;

private:
    void resize(int height);

    std::vector<uint8_t> waiting_;
    std::vector<uint8_t> taken_;
    bool any_ = false;
};

} // namespace hosts
