// FIXME: skeleton until the device is built.
#pragma once

namespace pc {

class Machine;

class Keyboard {
public:
    explicit Keyboard(Machine& machine);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

private:
    Machine& machine_;
};

} // namespace pc
