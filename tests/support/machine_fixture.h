// A fresh PC per test: virtual clock, a host that never waits, and helpers
// that press keys, move the mouse and let time pass the way the hardware
// would, delivering the interrupts at once.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/machine.h"

namespace support {

// Each time the program idles for input, `on_wait` may feed the machine.
// A test that idles many thousand times with nothing to feed it would hang
// on the real machine; here it aborts with a message instead.
class TestHost : public pc::Host {
public:
    void wait_for_input(pc::Machine& machine, int timeout_ms) override;

    std::function<void(pc::Machine&)> on_wait;
    int wait_calls = 0;
    int last_timeout_ms = -1;  // what the machine allowed the last wait
};

pc::MachineConfig test_config();  // the defaults with a virtual clock

// Input helpers for any machine; each delivers what it raised.
void deliver(pc::Machine& machine);  // an interrupt point with interrupts enabled
void key_down(pc::Machine& machine, uint16_t scan);
void key_up(pc::Machine& machine, uint16_t scan);
void tap_key(pc::Machine& machine, uint16_t scan);
void advance_ticks(pc::Machine& machine, uint64_t ticks);
void mouse_to_pixel(pc::Machine& machine, int x, int y);
void mouse_button(pc::Machine& machine, int button, bool down);
// The pointer to the centre of a text cell (8 x 16 pixels in the picture).
void mouse_to_text_cell(pc::Machine& machine, int column, int row);
// A key code straight into the BIOS buffer (INT 16h function 05h).
void push_key_code(uint16_t key_code);

// Steps a test queues (moving the mouse, pressing keys) run one at a time,
// each time the program idles for input; a program still waiting when the
// steps have run out stops the test with a message naming `who`.
class StepScript {
public:
    void add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void attach(TestHost& host, const char* who);
    bool empty() const { return steps_.empty(); }
    size_t size() const { return steps_.size(); }

private:
    std::deque<std::function<void()>> steps_;
    int starved_ = 0;
};

class MachineFixture : public ::testing::Test {
protected:
    MachineFixture();
    ~MachineFixture() override;

    // Power the machine off and on again with another configuration.
    void restart(const pc::MachineConfig& config);

    pc::Machine& machine() { return *machine_; }
    TestHost& host() { return host_; }

    void deliver() { support::deliver(*machine_); }
    void key_down(uint16_t scan) { support::key_down(*machine_, scan); }
    void key_up(uint16_t scan) { support::key_up(*machine_, scan); }
    void tap_key(uint16_t scan) { support::tap_key(*machine_, scan); }
    // Press `scan` while the modifier keys are held (pressed in order).
    void tap_with(std::initializer_list<uint16_t> modifiers, uint16_t scan);
    void advance_ticks(uint64_t ticks) { support::advance_ticks(*machine_, ticks); }

    // BIOS keyboard services, through interrupt 0x16.
    bool key_waiting(uint16_t* code = nullptr);
    uint16_t read_key();  // only when a key waits, or when on_wait feeds one
    uint8_t shift_flags();
    // Every key code waiting in the BIOS buffer, read out.
    std::vector<uint16_t> drain_keys();

private:
    TestHost host_;
    std::unique_ptr<pc::Machine> machine_;
};

} // namespace support
