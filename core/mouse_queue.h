// The ring of button changes that the mouse driver's callback fills and the
// event manager drains: sixteen fixed entries, so neither side allocates.
#pragma once

#include <array>
#include <cstdint>

namespace corvane {

struct MouseReport {
    uint16_t ticks = 0;     // tick counter at the report
    uint16_t buttons = 0;   // low byte the button bits; the high byte is the driver's and ignored
    int16_t x = 0;          // cells
    int16_t y = 0;
};

class MouseQueue {
public:
    static constexpr int CAPACITY = 16;

    void clear() { count_ = head_ = tail_ = 0; }
    int count() const { return count_; }
    bool is_empty() const { return count_ == 0; }
    bool is_full() const { return count_ == CAPACITY; }

    // Appends at the tail; a full ring drops the report and answers false.
    bool push(const MouseReport& report)
    {
        if (is_full())
            return false;
        entries_[tail_] = report;
        tail_ = (tail_ + 1) % CAPACITY;
        ++count_;
        return true;
    }

    // Removes and gives the oldest report; the ring must not be empty.
    MouseReport pop()
    {
        MouseReport oldest = entries_[head_];
        head_ = (head_ + 1) % CAPACITY;
        --count_;
        return oldest;
    }

private:
    std::array<MouseReport, CAPACITY> entries_{};
    int count_ = 0;
    int head_ = 0;   // oldest entry
    int tail_ = 0;   // next free entry
};

} // namespace corvane
