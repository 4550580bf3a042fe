#include "demo/saved_vectors.h"

#include <array>
#include <cstdint>

#include "platform/memory.h"
#include "platform/pc.h"

namespace codemo {

namespace {

// Those a runtime takes over for itself: divide error, NMI, Ctrl-Break,
// DOS, Ctrl-C, critical error, the floating-point emulator's range and the
// coprocessor's IRQ.
constexpr std::array<uint8_t, 19> RUNTIME_VECTORS = {
    0x00, 0x02, 0x1B, 0x21, 0x23, 0x24, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75,
};

std::array<pc::FarPtr, RUNTIME_VECTORS.size()> saved;
bool have_saved = false;

} // namespace

void save_startup_vectors()
{
    for (size_t i = 0; i < RUNTIME_VECTORS.size(); ++i)
        saved[i] = pc::get_vector(RUNTIME_VECTORS[i]);
    have_saved = true;
}

void swap_vectors()
{
    if (!have_saved)
        return;
    bool were_enabled = pc::interrupts_enabled();
    pc::cli();
    for (size_t i = 0; i < RUNTIME_VECTORS.size(); ++i) {
        pc::FarPtr now = pc::get_vector(RUNTIME_VECTORS[i]);
        pc::set_vector(RUNTIME_VECTORS[i], saved[i]);
        saved[i] = now;
    }
    if (were_enabled)
        pc::sti();
}

} // namespace codemo
