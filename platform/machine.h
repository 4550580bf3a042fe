// The whole PC: memory image, interrupt vectors with their handlers, I/O
// ports, the interrupt flag and the devices. Program code reaches the
// current machine through the free functions of "platform/pc.h".
#pragma once

#include <cassert>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "platform/config.h"
#include "platform/host.h"
#include "platform/memory.h"
#include "platform/regs.h"

namespace pc {

class Bios;
class Keyboard;
class Timer;
class MouseDriver;
class Vga;
class VideoBios;
class Dos;

// Handler stubs live in the ROM segment: each registered routine gets a
// 16-byte slot whose entry point holds an IRET, preceded by NOPs.
inline constexpr uint16_t ROM_SEGMENT = 0xF000;
inline constexpr uint16_t HANDLER_AREA_OFFSET = 0x1000;
inline constexpr uint16_t HANDLER_SLOT_SIZE = 16;
inline constexpr uint16_t HANDLER_ENTRY_OFFSET = 8;
inline constexpr int MAX_HANDLERS = 1024;

inline constexpr int IDLE_VIRTUAL_MS = 10;

// How many interrupt points pass between looks at the timer and the host
// when no device has asked for one sooner.
inline constexpr unsigned INTERRUPT_CHECK_INTERVAL = 64;

class Machine {
public:
    using Handler = std::function<void(Regs&)>;
    // A port's handlers: plain functions given the device that claimed it.
    using PortIn = uint8_t (*)(void* device, uint16_t port);
    using PortOut = void (*)(void* device, uint16_t port, uint8_t value);

    explicit Machine(const MachineConfig& config = {}, Host* host = nullptr);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    static Machine& current()
    {
        assert(current_ && "no machine is running");
        return *current_;
    }
    static bool exists() { return current_ != nullptr; }

    const MachineConfig& config() const { return config_; }
    Host& host() { return *host_; }
    void set_host(Host* host);
    Clock& clock() { return clock_; }

    // Memory image.
    uint8_t* image() { return image_.data(); }
    // The EGA/VGA claims the graphics window and its own ports. The memory
    // functions and the ports reach it through the same pointer, so that an
    // OUT and the store after it need only one look.
    void set_vga_window(VgaWindow* window);
    VgaWindow* vga_window() const { return vga_window_; }

    // Interrupts and far routines. Registering the same name again replaces
    // the routine and keeps its address.
    FarPtr register_handler(std::string_view name, Handler handler);
    FarPtr vector(uint8_t n) const;
    void set_vector(uint8_t n, FarPtr target);
    void int86(uint8_t n, Regs& regs);
    void call_far(FarPtr target, Regs& regs);
    bool is_handler(FarPtr target) const;
    // Far calls that went to 0000:0000: a real PC would run the vector
    // table as code there, so each one is a fault of the calling program.
    uint32_t null_calls() const { return null_calls_; }

    // I/O ports (ISA decoding: ten address bits). Unclaimed ports read 0xFF
    // and ignore writes. A device claims a port with its member functions
    // `In` (uint8_t(uint16_t port)) and `Out` (void(uint16_t port, uint8_t)),
    // either of which may be nullptr.
    template <auto In, auto Out, class Device>
    void set_port_handler(uint16_t port, Device* device);
    void clear_port_handler(uint16_t port) { ports_[port & PORT_MASK] = PortHandlers{}; }

    // Every port access is an interrupt point. The sequencer and graphics
    // controller ports go straight to the VGA window, the rest through the
    // port table.
    [[gnu::always_inline]] uint8_t in8(uint16_t port)
    {
        interrupt_point();
        port &= PORT_MASK;
        if (VgaWindow::decodes(port) && detail::current_window)
            return detail::current_window->port_in(port);
        const PortHandlers& h = ports_[port];
        return h.in ? h.in(h.device, port) : 0xFF;
    }
    [[gnu::always_inline]] void out8(uint16_t port, uint8_t value)
    {
        interrupt_point();
        write_port(port & PORT_MASK, value);
    }

    // A 16-bit OUT: the low byte to the port, the high byte to the next
    // one, in one instruction and so at one interrupt point.
    [[gnu::always_inline]] void out16(uint16_t port, uint16_t value)
    {
        out16(port, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8));
    }
    [[gnu::always_inline]] void out16(uint16_t port, uint8_t low, uint8_t high)
    {
        interrupt_point();
        port &= PORT_MASK;
        if (VgaWindow::decodes_pair(port) && detail::current_window) {
            detail::current_window->port_out16(port, low, high);
            return;
        }
        write_port(port, low);
        write_port(static_cast<uint16_t>((port + 1) & PORT_MASK), high);
    }

    // The interrupt flag.
    void cli() { interrupts_enabled_ = false; }
    void sti() { interrupts_enabled_ = true; }
    bool interrupts_enabled() const { return interrupts_enabled_; }

    // Hardware interrupts: a device queues the service routine of its IRQ;
    // it runs at the next interrupt point with interrupts enabled, with the
    // flag cleared while it runs, as the processor does.
    void raise_irq(std::function<void()> service);
    // An interrupt point costs one count and compare until a device asks
    // for attention or INTERRUPT_CHECK_INTERVAL points have passed. With
    // interrupts disabled nothing can be delivered, so nothing is counted:
    // what a device asked for meanwhile is looked at from the first point
    // after they are enabled again.
    [[gnu::always_inline]] void interrupt_point()
    {
        if (interrupts_enabled_ && --points_until_check_ == 0)
            check_interrupts();
    }
    bool irq_pending() const { return !pending_irqs_.empty(); }

    // The program polled for input and found nothing: let the host feed the
    // machine or wait for the user, then deliver what arrived. Without a
    // timeout the host may wait until the next timer tick is due, when the
    // program has something new to see anyway.
    void idle();
    void idle(int timeout_ms);
    // That wait: until the next tick on a real clock. A virtual clock stands
    // still while the host waits, so there it is a fixed IDLE_VIRTUAL_MS.
    int idle_timeout_ms() const;

    // Switch off: the host learns the exit code, then the process ends.
    [[noreturn]] void power_off(int exit_code);

    Bios& bios() { return *bios_; }
    Keyboard& keyboard() { return *keyboard_; }
    Timer& timer() { return *timer_; }
    MouseDriver& mouse() { return *mouse_; }
    Vga& vga() { return *vga_; }
    VideoBios& video() { return *video_; }
    Dos& dos() { return *dos_; }

private:
    static constexpr uint16_t PORT_MASK = 0x3FF;

    struct PortHandlers {
        void* device = nullptr;
        PortIn in = nullptr;
        PortOut out = nullptr;
    };

    [[gnu::always_inline]] void write_port(uint16_t port, uint8_t value)
    {
        if (VgaWindow::decodes(port) && detail::current_window) {
            detail::current_window->port_out(port, value);
            return;
        }
        const PortHandlers& h = ports_[port];
        if (h.out)
            h.out(h.device, port, value);
    }

    // The timer catches up, the host is serviced and pending interrupts run.
    [[gnu::cold]] void check_interrupts();
    void service_host();

    static inline Machine* current_ = nullptr;

    MachineConfig config_;
    NullHost null_host_;
    Host* host_;
    Clock clock_;
    std::vector<uint8_t> image_;
    VgaWindow* vga_window_ = nullptr;

    std::vector<Handler> handlers_;
    std::unordered_map<std::string, int> handler_slots_;

    std::vector<PortHandlers> ports_;

    bool interrupts_enabled_ = true;
    bool delivering_ = false;
    uint32_t null_calls_ = 0;
    unsigned points_until_check_ = 1;
    std::deque<std::function<void()>> pending_irqs_;
    uint64_t last_service_cycles_ = 0;

    std::unique_ptr<Bios> bios_;
    std::unique_ptr<Timer> timer_;
    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<MouseDriver> mouse_;
    std::unique_ptr<Vga> vga_;
    std::unique_ptr<VideoBios> video_;
    std::unique_ptr<Dos> dos_;
};

template <auto In, auto Out, class Device>
void Machine::set_port_handler(uint16_t port, Device* device)
{
    PortHandlers h{device, nullptr, nullptr};
    if constexpr (In != nullptr)
        h.in = [](void* d, uint16_t p) -> uint8_t { return (static_cast<Device*>(d)->*In)(p); };
    if constexpr (Out != nullptr)
        h.out = [](void* d, uint16_t p, uint8_t v) { (static_cast<Device*>(d)->*Out)(p, v); };
    ports_[port & PORT_MASK] = h;
}

} // namespace pc
