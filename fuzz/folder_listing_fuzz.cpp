// Host file names as the demo meets them: the input is a list of names
// (split at zero bytes; a name whose first byte is odd is a folder), made
// in the demo's folder, which File › Open then lists. The keys walk the
// list, search it by letters, enter a folder and open a file in a viewer.
// Whatever the names, every byte of the heap is free again afterwards.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/demo_commands.h"
#include "fuzz/fuzz_demo.h"
#include "fuzz/fuzz_input.h"
#include "platform/keyboard_scan_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t MAX_NAMES = 48;

// The folder holds exactly the input's names.
void make_names(const std::vector<std::string>& names)
{
    const fs::path& folder = fuzz::demo_folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        fs::remove_all(entry.path(), ec);
    for (const std::string& name : names) {
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
            continue;
        fs::path path = folder / name;
        if (static_cast<unsigned char>(name[0]) & 1) {
            ::mkdir(path.c_str(), 0755);
        } else {
            std::ofstream(path, std::ios::binary) << name;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::start_input();
    make_names(fuzz::split_at_zeros(data, size, MAX_NAMES));
    fuzz::queue_keys({pc::SCAN_TAB, pc::SCAN_END, pc::SCAN_HOME, pc::SCAN_DOWN, pc::SCAN_L, pc::SCAN_O, pc::SCAN_BACKSPACE,
                      pc::SCAN_DOWN, pc::SCAN_ENTER, pc::SCAN_TAB, pc::SCAN_DOWN, pc::SCAN_DOWN, pc::SCAN_ENTER,
                      pc::SCAN_ESC});
    fuzz::command(codemo::CMD_OPEN_FILE);
    fuzz::finish_input("folder's names");
    return 0;
}
