/*
 * Keeps one demo application running on an emulated PC for the fuzz targets to drive and check.
 * The first use builds it; start_input() then clears the wait count and records the heap's use
 * once, and finish_input() closes the windows and compares the heap with that record, so the two
 * must bracket an input in this order. Queued keys reach the program from inside its own waits,
 * through FuzzHost.
 */
#include "fuzz/fuzz_demo.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "app/app_base.h"
#include "app/framework_globals.h"
#include "app/backdrop.h"
#include "app/desktop.h"
#include "core/event_manager.h"
#include "core/heap.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "core/system_handlers.h"
#include "demo/demo_app.h"
#include "demo/demo_palettes.h"
#include "demo/program.h"
#include "graphics/cograph.h"
#include "help/help_topic.h"
#include "objects/type_registry.h"
#include "platform/keyboard.h"
#include "platform/keyboard_scan_codes.h"
#include "platform/machine.h"
#include "views/globals.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// No input makes the demo wait this often; more is a program that hangs.
constexpr int MAX_WAITS_PER_INPUT = 2000;

class FuzzHost : public pc::Host {
public:
    void wait_for_input(pc::Machine& machine, int) override
    {
        // start_input() sets the count back to 0, so the limit is per input: wait 2000 still gets
        // a key, wait 2001 aborts.
        if (++waits > MAX_WAITS_PER_INPUT) {
            std::fprintf(stderr, "fuzz: the program kept waiting for input\n");
            std::abort();
        }
        uint16_t scan = pc::SCAN_ESC;
        if (!keys.empty()) {
            scan = keys.front();
            keys.pop_front();
        }
        press(machine, scan, true);
        press(machine, scan, false);
    }

    void power_off(pc::Machine&, int exit_code) override
    {
        if (!starting) {
            std::fprintf(stderr, "fuzz: the program ended with exit code %d\n", exit_code);
            std::abort();
        }
    }

    static void press(pc::Machine& machine, uint16_t scan, bool down)
    {
        machine.keyboard().host_key(scan, down);
        // Interrupts go on so the key can be taken at the interrupt point even if the program
        // waits with them off; the caller's state is put back afterwards.
        bool enabled = machine.interrupts_enabled();
        machine.sti();
        machine.interrupt_point();
        if (!enabled)
            machine.cli();
    }

    std::deque<uint16_t> keys;
    int waits = 0;
    bool starting = true;
};

struct Demo {
    // The order matters: the folder is filled before the machine mounts it as C:, the machine
    // exists before the program state is reset, and the banner's key is queued before DemoApp is
    // made, whose constructor waits for it.
    Demo()
    {
        folder = fs::temp_directory_path() / ("corvane-fuzz-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "README.TXT") << "A file for the viewer.\n\tIts second line, after a tab,"
                                             << std::string(100, '.') << "\n\n" << std::string(40, '\n');
        pc::MachineConfig config;
        config.clock = pc::ClockKind::VIRTUAL;
        config.mounts = {pc::Mount{'C', folder.string()}};
        machine = std::make_unique<pc::Machine>(config, &host);
        using namespace corvane;
        codemo::restart_program_state();
        // The banner waits for a key.
        host.keys.push_back(pc::SCAN_ENTER);
        app = new codemo::DemoApp;
        host.starting = false;
    }

    ~Demo()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Declared before the machine, which is given a pointer to it: members are destroyed in
    // reverse order, so the host outlives the machine.
    FuzzHost host;
    fs::path folder;
    size_t heap_used = 0;
    bool heap_recorded = false;
    std::unique_ptr<pc::Machine> machine;
    codemo::DemoApp* app = nullptr;
};

// Nothing the Demo constructor runs may call this function, queue_keys() included: entering a
// static's initialisation again while it is under way is undefined.
Demo& the_demo()
{
    // Never destroyed: the process ends with the fuzzer, and the demo's
    // globals are gone by then.
    static Demo* d = [] {
        auto* made = new Demo;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(demo_folder(), ec);
        });
        return made;
    }();
    return *d;
}

} // namespace

codemo::DemoApp& demo()
{
    return *the_demo().app;
}

const fs::path& demo_folder()
{
    return the_demo().folder;
}

void queue_keys(std::initializer_list<uint16_t> scans)
{
    the_demo().host.keys.insert(the_demo().host.keys.end(), scans);
}

void clear_keys()
{
    the_demo().host.keys.clear();
}

void start_input()
{
    Demo& d = the_demo();
    d.host.waits = 0;
    if (!d.heap_recorded) {
        d.heap_used = corvane::heap_census().used_bytes;
        d.heap_recorded = true;
    }
}

void finish_input(const char* what)
{
    close_windows();
    const Demo& d = the_demo();
    corvane::HeapCensus census = corvane::heap_census();
    if (!census.fault.empty() || census.used_bytes != d.heap_used) {
        std::fprintf(stderr, "fuzz: the heap does not balance after the %s (%zu bytes in use, %zu before): %s\n", what,
                     census.used_bytes, d.heap_used, census.fault.c_str());
        std::abort();
    }
}

void write_demo_file(const std::string& name, const uint8_t* data, size_t size)
{
    std::ofstream out(demo_folder() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void close_windows()
{
    using namespace corvane;
    // Collected first and destroyed after the walk, so the desktop's list does not change under
    // for_each(). The backdrop stays for the next input.
    std::vector<View*> windows;
    desktop->for_each([&windows](View* v) {
        if (v != desktop->backdrop)
            windows.push_back(v);
    });
    for (View* v : windows)
        v->destroy();
    clear_keys();
}

// Handled directly, not queued, so this returns only when the demo is done with the command; keys
// for a box it opens must be queued beforehand.
void command(uint16_t cmd)
{
    corvane::Event e;
    e.what = corvane::EVT_COMMAND;
    e.message.command = cmd;
    e.message.info = nullptr;
    demo().handle_event(e);
}

void lay_out(corvane::HelpTopic& topic, int max_lines)
{
    constexpr int MAX_CROSS_REFS = 256;
    constexpr size_t MAX_LINE_LENGTH = 255;
    for (int width : {1, 5, 40, 78, 300}) {
        topic.set_width(width);
        int lines = std::min(topic.num_lines(), max_lines);
        // The loop goes one line past the end: a topic of 3 lines is read from 1 to 4.
        for (int n = 1; n <= lines + 1; ++n) {
            if (topic.get_line(n).size() > MAX_LINE_LENGTH) {
                std::fprintf(stderr, "fuzz: line %d of a topic at width %d is longer than a line can be\n", n, width);
                std::abort();
            }
        }
        // A jump back to the start, which the rising loop does not make.
        topic.get_line(1);
        for (int i = 1; i <= topic.get_num_cross_refs() && i <= MAX_CROSS_REFS; ++i)
            topic.get_cross_ref(i);
    }
}

} // namespace fuzz
