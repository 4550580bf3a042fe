// FIXME: skeleton until the device is built.
#pragma once

namespace pc {

class Machine;

class Bios {
public:
    explicit Bios(Machine& machine);
    ~Bios();
    Bios(const Bios&) = delete;
    Bios& operator=(const Bios&) = delete;

private:
    Machine& machine_;
};

} // namespace pc
