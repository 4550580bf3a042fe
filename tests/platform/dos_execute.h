// DOS execute (function 4Bh) as a test runs it: the parameter block and
// the command tail are put in free memory, the program's name goes in the
// host buffer, and the registers come back with carry and AX.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/pc.h"

inline pc::Regs dos_execute(const char* program, const std::string& tail)
{
    const uint16_t seg = 0x0691;
    pc::poke16(pc::linear(seg, 0), 0);
    pc::poke_far(pc::linear(seg, 2), pc::FarPtr{0x20, seg});
    pc::poke8(pc::linear(seg, 0x20), static_cast<uint8_t>(tail.size()));
    for (size_t i = 0; i < tail.size(); ++i)
        pc::poke8(pc::linear(seg, static_cast<uint16_t>(0x21 + i)), static_cast<uint8_t>(tail[i]));
    pc::poke8(pc::linear(seg, static_cast<uint16_t>(0x21 + tail.size())), '\r');
    pc::Regs r;
    r.ax = 0x4B00;
    r.es = seg;
    r.bx = 0;
    r.host_buffer = const_cast<char*>(program);
    pc::int86(0x21, r);
    return r;
}
