// FIXME: skeleton until the device is built.
#pragma once

namespace pc {

class Machine;

class Dos {
public:
    explicit Dos(Machine& machine);
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

private:
    Machine& machine_;
};

} // namespace pc
