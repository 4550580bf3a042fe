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
namespace corvane {
class HelpTopic;
}

namespace fuzz {

// A text file in the demo's folder from the start, the one the viewers of
// the seeds show, so that a desktop file's viewers find their file.
inline constexpr const char* VIEWED_FILE = "C:\\README.TXT";

// The demo, started on the first call.
codemo::DemoApp& demo();
// The host folder that is drive C: and the demo's current directory.
const std::filesystem::path& demo_folder();

// Keys (scan codes) pressed one at a time as the program waits for input.
void queue_keys(std::initializer_list<uint16_t> scans);
void clear_keys();

// Each input starts here; the heap's use at the first start is what every
// later input must leave behind.
void start_input();
// Every window of the desktop closed and destroyed, the key queue emptied;
// then the heap must hold exactly what it held before the first input, or
// the process stops naming `what` was read.
void finish_input(const char* what);

// Every window of the desktop closed and destroyed, the key queue emptied.
void close_windows();

// The input as a file of the demo's folder.
void write_demo_file(const std::string& name, const uint8_t* data, size_t size);

// The command given to the demo as a menu would give it.
void command(uint16_t cmd);

// Every line and keyword of a topic laid out at a narrow and a wide width
// and at widths beyond the screen, at most `max_lines` lines each.
void lay_out(corvane::HelpTopic& topic, int max_lines = 2000);

} // namespace fuzz
