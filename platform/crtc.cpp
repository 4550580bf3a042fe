#include "platform/crtc.h"

namespace pc {

Crtc::Crtc(AdapterKind adapter) : adapter_(adapter) {}

bool Crtc::readable(uint8_t index) const
{
    switch (adapter_) {
    case AdapterKind::VGA:
        return index < CRTC_REGISTER_COUNT;
    case AdapterKind::EGA:
        // The EGA reads back the start address, the cursor and the light pen.
        return index >= CRTC_START_HIGH && index <= CRTC_LIGHT_PEN_LOW;
    default:
        // A 6845 reads back only the cursor address and the light pen.
        return index >= CRTC_CURSOR_HIGH && index <= CRTC_LIGHT_PEN_LOW;
    }
}

uint8_t Crtc::read_index() const
{
    return adapter_ == AdapterKind::VGA ? index_ : 0xFF;
}

uint8_t Crtc::read_data() const
{
    uint8_t index = adapter_ == AdapterKind::VGA ? index_ : (index_ & 0x1F);
    return readable(index) ? regs_[index] : 0;
}

void Crtc::write_data(uint8_t value)
{
    uint8_t index = adapter_ == AdapterKind::VGA ? index_ : (index_ & 0x1F);
    if (index >= CRTC_REGISTER_COUNT)
        return;
    // Before the VGA, registers 0x10 and 0x11 are the read-only light pen latches.
    bool light_pen = index == CRTC_LIGHT_PEN_LOW || index == CRTC_LIGHT_PEN_LOW - 1;
    if (light_pen && adapter_ != AdapterKind::VGA)
        return;
    regs_[index] = value;
}

void Crtc::set_reg(uint8_t index, uint8_t value)
{
    if (index < CRTC_REGISTER_COUNT)
        regs_[index] = value;
}

uint8_t Crtc::read_status()
{
    unsigned phase = status_reads_ % STATUS_FRAME_READS;
    bool retrace = phase < STATUS_RETRACE_READS;
    bool display_off = retrace || (status_reads_ & 1);
    ++status_reads_;
    uint8_t bits = static_cast<uint8_t>((display_off ? STATUS_DISPLAY_OFF : 0) | (retrace ? STATUS_VERTICAL_RETRACE : 0));
    switch (adapter_) {
    case AdapterKind::MDA:
        // The MDA's upper bits float high and never move.
        return static_cast<uint8_t>(0xF0 | (bits & STATUS_DISPLAY_OFF));
    case AdapterKind::HERCULES:
        return static_cast<uint8_t>((retrace ? 0 : STATUS_HERCULES_VSYNC) | (bits & STATUS_DISPLAY_OFF));
    default:
        return bits;
    }
}

} // namespace pc
