#include "graphics/adapter_detect.h"

#include "platform/pc.h"

namespace corvane {

namespace {

constexpr uint16_t PORT_MONO_CRTC = 0x3B4;
constexpr uint16_t PORT_COLOUR_CRTC = 0x3D4;
constexpr uint16_t PORT_MONO_STATUS = 0x3BA;
constexpr uint8_t CRTC_CURSOR_LOCATION_LOW = 0x0F;
constexpr uint8_t PROBE_VALUE = 0x66;
constexpr uint8_t STATUS_VERTICAL_SYNC = 0x80;

// Step 1: the display combination that VGA and MCGA BIOSes report.
uint8_t from_display_combination()
{
    pc::Regs r;
    r.ax = 0x1A00;
    pc::int86(0x10, r);
    if (r.al() != 0x1A)
        return ADAPTER_NONE;
    switch (r.bl()) {
    case 0x01: // monochrome adapter with monochrome display
        return ADAPTER_MDA;
    case 0x02: // colour graphics adapter
        return ADAPTER_CGA;
    case 0x04: // EGA with colour display
    case 0x0A:
        return ADAPTER_EGA;
    case 0x05: // EGA with monochrome display
        return ADAPTER_MONO_GRAPHICS;
    case 0x07: // VGA with monochrome or colour analogue display
    case 0x08:
        return ADAPTER_VGA;
    case 0x0B: // MCGA
    case 0x0C:
        return ADAPTER_MCGA;
    default:   // no display, reserved codes and codes beyond the table
        return ADAPTER_NONE;
    }
}

// Step 2: an EGA BIOS answers the information request with its switches.
uint8_t from_ega_information()
{
    pc::Regs r;
    r.ax = 0x1200;
    r.bx = 0x0010;
    pc::int86(0x10, r);
    if (r.bl() == 0x10)
        return ADAPTER_NONE;
    switch ((r.cl() >> 1) & 0x07) {
    case 0:
    case 3:
        return ADAPTER_CGA;
    case 1:
    case 4:
        return ADAPTER_EGA;
    case 2:
    case 5:
        return ADAPTER_MONO_GRAPHICS;
    default:
        return ADAPTER_NONE;
    }
}

// Step 3: a monochrome card; the Hercules type shows its vertical sync in
// bit 7 of the status port, a plain monochrome adapter leaves it still.
uint8_t from_mono_crtc()
{
    if (!probe_crtc(PORT_MONO_CRTC))
        return ADAPTER_NONE;
    uint8_t first = pc::in8(PORT_MONO_STATUS) & STATUS_VERTICAL_SYNC;
    for (int i = 0; i < HERCULES_SAMPLES; ++i) {
        if ((pc::in8(PORT_MONO_STATUS) & STATUS_VERTICAL_SYNC) != first)
            return ADAPTER_MONO_GRAPHICS;
    }
    return ADAPTER_MDA;
}

} // namespace

bool probe_crtc(uint16_t port)
{
    uint16_t data_port = static_cast<uint16_t>(port + 1);
    pc::out8(port, CRTC_CURSOR_LOCATION_LOW);
    uint8_t kept = pc::in8(data_port);
    pc::out8(data_port, PROBE_VALUE);
    // Give a bus without a controller time to forget the value just driven.
    volatile int spin = 0;
    while (spin < PROBE_WAIT_ITERATIONS)
        spin = spin + 1;
    bool answered = pc::in8(data_port) == PROBE_VALUE;
    pc::out8(data_port, kept);
    return answered;
}

uint8_t detect_adapter()
{
    uint8_t adapter = from_display_combination();
    if (adapter == ADAPTER_NONE)
        adapter = from_ega_information();
    if (adapter == ADAPTER_NONE)
        adapter = from_mono_crtc();
    if (adapter == ADAPTER_NONE)
        adapter = probe_crtc(PORT_COLOUR_CRTC) ? ADAPTER_CGA : ADAPTER_NONE;
    return adapter;
}

} // namespace corvane
