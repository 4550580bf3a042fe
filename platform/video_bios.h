// FIXME: skeleton until the device is built.
#pragma once

namespace pc {

class Machine;

class VideoBios {
public:
    explicit VideoBios(Machine& machine);
    ~VideoBios();
    VideoBios(const VideoBios&) = delete;
    VideoBios& operator=(const VideoBios&) = delete;

private:
    Machine& machine_;
};

} // namespace pc
