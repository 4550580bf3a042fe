// The programmable interval timer's channel 0 as the BIOS programs it:
// IRQ 0 once every 65536 cycles of its 1193182 Hz input, about 18.2 times
// a second, counted from the machine's clock (real or virtual).
#pragma once

#include <cstdint>

namespace pc {

class Machine;

class Timer {
public:
    explicit Timer(Machine& machine);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Queue the IRQ 0 interrupts that the clock says are due.
    void catch_up();

    // Ticks raised since power-on.
    uint64_t ticks_raised() const { return raised_; }

private:
    void interrupt();

    Machine& machine_;
    uint64_t raised_ = 0;
};

} // namespace pc
