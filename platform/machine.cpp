/*
 * Runs one emulated PC: it builds the devices around a memory image, maps interrupt vectors to
 * host routines and decides when device interrupts may run. int86 reads a vector from the image,
 * and call_far turns its address back into a slot of the handler table. Devices queue work with
 * raise_irq, and check_interrupts delivers it in order at an interrupt point while the flag is
 * set. The flag, the countdown and the queue are shared by these paths, so their updates depend on
 * order.
 */
#include "platform/machine.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/timer.h"
#include "platform/vga.h"
#include "platform/video_bios.h"

namespace pc {

namespace {
constexpr uint8_t OPCODE_NOP = 0x90;
constexpr uint8_t OPCODE_IRET = 0xCF;
constexpr uint64_t SERVICE_PERIOD_CYCLES = PIT_HZ / 100;  // 10 ms
}

int Host::run_host_program(Machine&, const std::string&, const std::vector<std::string>&)
{
    return -1;
}

Machine::Machine(const MachineConfig& config, Host* host)
    : config_(config), host_(host ? host : &null_host_), clock_(config.clock, config.date), image_(MEMORY_SIZE, 0),
      ports_(PORT_MASK + 1)
{
    assert(current_ == nullptr && "one machine at a time");
    current_ = this;
    // Must precede the devices: the mouse driver's constructor already reads the BIOS data area
    // through peek8.
    detail::set_current_image(image_.data(), nullptr);
    clock_.set_interrupt_check(&points_until_check_);
    handlers_.reserve(64);

    bios_ = std::make_unique<Bios>(*this);
    timer_ = std::make_unique<Timer>(*this);
    keyboard_ = std::make_unique<Keyboard>(*this);
    vga_ = std::make_unique<Vga>(*this);
    video_ = std::make_unique<VideoBios>(*this);
    mouse_ = std::make_unique<MouseDriver>(*this);
    dos_ = std::make_unique<Dos>(*this);
}

Machine::~Machine()
{
    // Reverse order of construction, while the image is still published. The members' declaration
    // order would destroy the mouse driver after the VGA instead.
    dos_.reset();
    mouse_.reset();
    video_.reset();
    vga_.reset();
    keyboard_.reset();
    timer_.reset();
    bios_.reset();
    clock_.set_interrupt_check(nullptr);
    if (current_ == this) {
        current_ = nullptr;
        detail::set_current_image(nullptr, nullptr);
    }
}

void Machine::set_host(Host* host)
{
    host_ = host ? host : &null_host_;
}

void Machine::set_vga_window(VgaWindow* window)
{
    vga_window_ = window;
    // Port and memory access test the pointer in detail, not the member, so both have to change
    // together.
    detail::set_current_image(image_.data(), window);
}

FarPtr Machine::register_handler(std::string_view name, Handler handler)
{
    std::string key(name);
    int slot;
    if (auto it = handler_slots_.find(key); it != handler_slots_.end()) {
        slot = it->second;
        handlers_[static_cast<size_t>(slot)] = std::move(handler);
    } else {
        slot = static_cast<int>(handlers_.size());
        assert(slot < MAX_HANDLERS && "handler area full");
        handlers_.push_back(std::move(handler));
        handler_slots_.emplace(std::move(key), slot);
    }
    // Slot 2 starts at 0x1000 + 2 * 16 = 0x1020 and its entry, the address returned, is 0x1028.
    uint16_t base = static_cast<uint16_t>(HANDLER_AREA_OFFSET + slot * HANDLER_SLOT_SIZE);
    for (uint16_t i = 0; i < HANDLER_SLOT_SIZE; ++i)
        image_[linear(ROM_SEGMENT, static_cast<uint16_t>(base + i))] = OPCODE_NOP;
    uint16_t entry = static_cast<uint16_t>(base + HANDLER_ENTRY_OFFSET);
    image_[linear(ROM_SEGMENT, entry)] = OPCODE_IRET;
    return FarPtr{entry, ROM_SEGMENT};
}

FarPtr Machine::vector(uint8_t n) const
{
    // Four bytes per vector, offset before segment: vector 0x33 has its offset at 0xCC and its
    // segment at 0xCE.
    uint32_t at = uint32_t(n) * 4;
    return FarPtr{static_cast<uint16_t>(image_[at] | (image_[at + 1] << 8)),
                  static_cast<uint16_t>(image_[at + 2] | (image_[at + 3] << 8))};
}

void Machine::set_vector(uint8_t n, FarPtr target)
{
    uint32_t at = uint32_t(n) * 4;
    image_[at] = static_cast<uint8_t>(target.off);
    image_[at + 1] = static_cast<uint8_t>(target.off >> 8);
    image_[at + 2] = static_cast<uint8_t>(target.seg);
    image_[at + 3] = static_cast<uint8_t>(target.seg >> 8);
}

bool Machine::is_handler(FarPtr target) const
{
    if (target.seg != ROM_SEGMENT || target.off < HANDLER_AREA_OFFSET)
        return false;
    // Only exact entry points of used slots match: 0x1028 gives 40, remainder 8, slot 2; 0x1029 is
    // refused.
    unsigned rel = target.off - HANDLER_AREA_OFFSET;
    return rel % HANDLER_SLOT_SIZE == HANDLER_ENTRY_OFFSET && rel / HANDLER_SLOT_SIZE < handlers_.size();
}

void Machine::call_far(FarPtr target, Regs& regs)
{
    // An address where no routine of ours lives behaves like a bare IRET.
    if (!is_handler(target)) {
        if (target.is_null())
            ++null_calls_;
        return;
    }
    size_t slot = (target.off - HANDLER_AREA_OFFSET) / HANDLER_SLOT_SIZE;
    // Copy: the routine may re-register itself while it runs.
    Handler handler = handlers_[slot];
    if (handler)
        handler(regs);
}

void Machine::int86(uint8_t n, Regs& regs)
{
    // Taken before the flag is cleared, since a point with interrupts disabled neither counts nor
    // delivers.
    interrupt_point();
    bool saved_if = interrupts_enabled_;
    interrupts_enabled_ = false;  // INT clears IF; IRET restores it
    call_far(vector(n), regs);
    // Overrides whatever cli or sti the routine did.
    interrupts_enabled_ = saved_if;
    interrupt_point();
}

void Machine::raise_irq(std::function<void()> service)
{
    pending_irqs_.push_back(std::move(service));
    // The next point with interrupts enabled counts this down to 0 and looks at the queue.
    points_until_check_ = 1;
}

void Machine::check_interrupts()
{
    // Reloaded first, so that a raise_irq during this pass can still shorten it to 1. Left at 0,
    // the unsigned count would wrap at the next decrement.
    points_until_check_ = INTERRUPT_CHECK_INTERVAL;
    service_host();
    if (!interrupts_enabled_ || delivering_) {
        // Whatever is due waits for the flag; the first point after it is
        // set looks again.
        points_until_check_ = 1;
        return;
    }
    timer_->catch_up();
    if (pending_irqs_.empty())
        return;
    delivering_ = true;
    // Requests queued by a running routine are delivered in this loop too; delivering_ stops a
    // routine that sets the flag from starting a second one.
    while (!pending_irqs_.empty()) {
        auto service = std::move(pending_irqs_.front());
        pending_irqs_.pop_front();
        interrupts_enabled_ = false;
        service();
        interrupts_enabled_ = true;
    }
    delivering_ = false;
}

void Machine::service_host()
{
    if (clock_.kind() != ClockKind::REAL)
        return;
    uint64_t now = clock_.cycles();
    if (now - last_service_cycles_ < SERVICE_PERIOD_CYCLES)
        return;
    last_service_cycles_ = now;
    host_->service(*this);
}

int Machine::idle_timeout_ms() const
{
    if (clock_.kind() != ClockKind::REAL)
        return IDLE_VIRTUAL_MS;
    return ms_until_next_tick(clock_.cycles());
}

void Machine::idle()
{
    idle(idle_timeout_ms());
}

// Idling is rare beside other interrupt points, so it always looks at the
// devices: a tick that fell due while the host waited is seen at once.
void Machine::idle(int timeout_ms)
{
    check_interrupts();
    // Can hold inside a service routine that set the flag again: the outer loop still has work, so
    // waiting for the host would delay it.
    if (irq_pending() && interrupts_enabled_)
        return;
    host_->wait_for_input(*this, timeout_ms);
    check_interrupts();
}

void Machine::power_off(int exit_code)
{
    host_->power_off(*this, exit_code);
    // _Exit runs no destructors or atexit functions and need not flush stdio buffers.
    std::fflush(nullptr);
    std::_Exit(exit_code);
}

} // namespace pc
