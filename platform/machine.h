// The whole PC: memory image, interrupt vectors with their handlers, I/O
// ports, the interrupt flag and the devices. Program code reaches the
// current machine through the free functions of "platform/pc.h".
#pragma once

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

// Memory that is not plain RAM: the VGA claims the graphics window.
class MemoryWindow {
public:
    virtual ~MemoryWindow() = default;
    virtual uint8_t read8(uint32_t addr) = 0;
    virtual void write8(uint32_t addr, uint8_t value) = 0;
};

// Handler stubs live in the ROM segment: each registered routine gets a
// 16-byte slot whose entry point holds an IRET, preceded by NOPs.
inline constexpr uint16_t ROM_SEGMENT = 0xF000;
inline constexpr uint16_t HANDLER_AREA_OFFSET = 0x1000;
inline constexpr uint16_t HANDLER_SLOT_SIZE = 16;
inline constexpr uint16_t HANDLER_ENTRY_OFFSET = 8;
inline constexpr int MAX_HANDLERS = 1024;

inline constexpr int IDLE_VIRTUAL_MS = 10;

class Machine {
public:
    using Handler = std::function<void(Regs&)>;
    using PortIn = std::function<uint8_t(uint16_t port)>;
    using PortOut = std::function<void(uint16_t port, uint8_t value)>;

    explicit Machine(const MachineConfig& config = {}, Host* host = nullptr);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    static Machine& current();
    static bool exists();

    const MachineConfig& config() const { return config_; }
    Host& host() { return *host_; }
    void set_host(Host* host);
    Clock& clock() { return clock_; }

    // Memory image.
    uint8_t* image() { return image_.data(); }
    void set_vga_window(MemoryWindow* window);
    MemoryWindow* vga_window() const { return vga_window_; }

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

    // I/O ports (ISA decoding: ten address bits). Unclaimed ports read 0xFF.
    void set_port_handler(uint16_t port, PortIn in, PortOut out);
    uint8_t in8(uint16_t port);
    void out8(uint16_t port, uint8_t value);

    // The interrupt flag.
    void cli() { interrupts_enabled_ = false; }
    void sti() { interrupts_enabled_ = true; }
    bool interrupts_enabled() const { return interrupts_enabled_; }

    // Hardware interrupts: a device queues the service routine of its IRQ;
    // it runs at the next interrupt point with interrupts enabled, with the
    // flag cleared while it runs, as the processor does.
    void raise_irq(std::function<void()> service);
    void interrupt_point();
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
    void service_host();

    MachineConfig config_;
    NullHost null_host_;
    Host* host_;
    Clock clock_;
    std::vector<uint8_t> image_;
    MemoryWindow* vga_window_ = nullptr;

    std::vector<Handler> handlers_;
    std::unordered_map<std::string, int> handler_slots_;

    struct PortHandlers {
        PortIn in;
        PortOut out;
    };
    std::vector<PortHandlers> ports_;

    bool interrupts_enabled_ = true;
    bool delivering_ = false;
    uint32_t null_calls_ = 0;
    std::deque<std::function<void()>> pending_irqs_;
    unsigned service_countdown_ = 0;
    uint64_t last_service_cycles_ = 0;

    std::unique_ptr<Bios> bios_;
    std::unique_ptr<Timer> timer_;
    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<MouseDriver> mouse_;
    std::unique_ptr<Vga> vga_;
    std::unique_ptr<VideoBios> video_;
    std::unique_ptr<Dos> dos_;
};

} // namespace pc
