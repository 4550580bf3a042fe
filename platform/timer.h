// FIXME: skeleton until the device is built.
#pragma once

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
private:
    Machine& machine_;
};

} // namespace pc
