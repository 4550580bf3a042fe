// FIXME: skeleton until the device is built.
#pragma once

namespace pc {

class Machine;

class MouseDriver {
public:
    explicit MouseDriver(Machine& machine);
    ~MouseDriver();
    MouseDriver(const MouseDriver&) = delete;
    MouseDriver& operator=(const MouseDriver&) = delete;

private:
    Machine& machine_;
};

} // namespace pc
