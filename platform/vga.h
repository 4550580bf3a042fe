// FIXME: skeleton until the device is built.
#pragma once

namespace pc {

class Machine;

class Vga {
public:
    explicit Vga(Machine& machine);
    ~Vga();
    Vga(const Vga&) = delete;
    Vga& operator=(const Vga&) = delete;

private:
    Machine& machine_;
};

} // namespace pc
