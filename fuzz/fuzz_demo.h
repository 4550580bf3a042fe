// The demo application running once per fuzzing process, on a fresh PC with
// a scratch folder of the host as drive C:, for the targets whose input is a
// file the demo reads. Every wait for input presses the next queued key, or
// Esc when none is queued, so boxes and modal windows close; a program that
// keeps waiting, or one that ends (a run-time error), stops the process with
// a message, which the fuzzer counts as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>

namespace codemo {
class DemoApp;
}

namespace fuzz {

// The demo, started on the first call.
codemo::DemoApp& demo();
// The host folder that is drive C: and the demo's current directory.
const std::filesystem::path& demo_folder();

// Keys (scan codes) pressed one at a time as the program waits for input.
void queue_keys(std::initializer_list<uint16_t> scans);
void clear_keys();
// How many times the program waited during the last input; the waits are
// counted from `start_input`.
void start_input();
int waits();

// The input as a file of the demo's folder.
void write_demo_file(const std::string& name, const uint8_t* data, size_t size);

// Every window of the desktop closed and destroyed, the key queue emptied.
void close_windows();

} // namespace fuzz
