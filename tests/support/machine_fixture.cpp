/*
 * Drives an emulated PC from a test without real waiting. The input helpers change a device and
 * then open an interrupt point, so the program's handlers have run when they return. When the
 * program idles, the machine calls the host, which hands control to the test's callback or script,
 * and both give up with a message after too many fruitless waits. The BIOS helpers go through
 * interrupt 0x16 as a program would.
 */
#include "tests/support/machine_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/pc.h"

namespace support {

namespace {
constexpr int MAX_STARVED_STEPS = 10000;
constexpr int MAX_IDLE_WAITS = 100000;
}

void TestHost::wait_for_input(pc::Machine& machine, int timeout_ms)
{
    ++wait_calls;
    last_timeout_ms = timeout_ms;
    if (on_wait) {
        on_wait(machine);
        return;
    }
    // Reached only without a callback, though waits that a callback served were counted too.
    if (wait_calls > MAX_IDLE_WAITS) {
        std::fprintf(stderr, "test machine idled %d times with no input to give it\n", wait_calls);
        std::abort();
    }
}

void StepScript::attach(TestHost& host, const char* who)
{
    // The callback keeps this script and the `who` pointer, so both must outlive its use by the
    // host.
    host.on_wait = [this, who](pc::Machine&) {
        if (!steps_.empty()) {
            // The step leaves the queue before it runs, so a step that adds steps or idles again
            // can't run itself twice.
            auto step = std::move(steps_.front());
            steps_.pop_front();
            step();
            return;
        }
        // The machine would wait for ever; a test must not.
        if (++starved_ > MAX_STARVED_STEPS) {
            std::fprintf(stderr, "the %s waited for input that the test's script never gave\n", who);
            std::abort();
        }
    };
}

pc::MachineConfig test_config()
{
    pc::MachineConfig config;
    config.clock = pc::ClockKind::VIRTUAL;
    return config;
}

void deliver(pc::Machine& machine)
{
    // A program inside a disabled section gets the interrupt now, but finds its interrupt flag as
    // it left it.
    bool enabled = machine.interrupts_enabled();
    machine.sti();
    machine.interrupt_point();
    if (!enabled)
        machine.cli();
}

void key_down(pc::Machine& machine, uint16_t scan)
{
    machine.keyboard().host_key(scan, true);
    deliver(machine);
}

void key_up(pc::Machine& machine, uint16_t scan)
{
    machine.keyboard().host_key(scan, false);
    deliver(machine);
}

void tap_key(pc::Machine& machine, uint16_t scan)
{
    key_down(machine, scan);
    key_up(machine, scan);
}

void advance_ticks(pc::Machine& machine, uint64_t ticks)
{
    machine.clock().advance_ticks(ticks);
    deliver(machine);
}

void mouse_to_pixel(pc::Machine& machine, int x, int y)
{
    machine.mouse().host_move(x, y);
    deliver(machine);
}

void mouse_button(pc::Machine& machine, int button, bool down)
{
    machine.mouse().host_button(button, down);
    deliver(machine);
}

void mouse_to_text_cell(pc::Machine& machine, int column, int row)
{
    // Cell (2, 1) gives pixel (20, 24).
    mouse_to_pixel(machine, column * 8 + 4, row * 16 + 8);
}

void push_key_code(uint16_t key_code)
{
    pc::Regs r;
    r.ax = 0x0500;
    r.cx = key_code;
    pc::int86(0x16, r);
}

// `host_` is declared before `machine_`, so it exists when the machine takes its address and
// outlives the machine.
MachineFixture::MachineFixture() : machine_(std::make_unique<pc::Machine>(test_config(), &host_)) {}

MachineFixture::~MachineFixture() = default;

void MachineFixture::restart(const pc::MachineConfig& config)
{
    // The old machine goes first; assigning directly would build the new one while the old still
    // lived.
    machine_.reset();
    host_.wait_calls = 0;
    machine_ = std::make_unique<pc::Machine>(config, &host_);
}

void MachineFixture::tap_with(std::initializer_list<uint16_t> modifiers, uint16_t scan)
{
    for (uint16_t m : modifiers)
        key_down(m);
    tap_key(scan);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        key_up(*it);
}

bool MachineFixture::key_waiting(uint16_t* code)
{
    pc::Regs r;
    r.ax = 0x0100;
    // Function 01h only peeks: the key stays in the buffer, and the zero flag means there is none,
    // in which case `code` is left untouched.
    pc::int86(0x16, r);
    if (!r.zero() && code)
        *code = r.ax;
    return !r.zero();
}

uint16_t MachineFixture::read_key()
{
    pc::Regs r;
    r.ax = 0x0000;
    pc::int86(0x16, r);
    return r.ax;
}

uint8_t MachineFixture::shift_flags()
{
    pc::Regs r;
    r.ax = 0x0200;
    pc::int86(0x16, r);
    return r.al();
}

std::vector<uint16_t> MachineFixture::drain_keys()
{
    std::vector<uint16_t> keys;
    // Peeking first matters, because reading from an empty buffer would wait.
    while (key_waiting())
        keys.push_back(read_key());
    return keys;
}

} // namespace support
