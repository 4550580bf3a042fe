// DOS paths as programs hand them to DOS, and as the dialogs take them
// apart, on a drive whose folder holds long names, links that stay inside
// and links that lead out of it. The input is a list of calls: a byte for
// the call, then its path up to a zero byte (rename takes two). Whatever
// the calls, nothing outside the drive's folder is read or changed: the
// file beside it keeps its text and the folder beside it its entries.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/file_paths.h"
#include "platform/dos_directories.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view SECRET = "outside the drive";
constexpr size_t MAX_CALLS = 24;
constexpr size_t MAX_PATH_BYTES = 200;
constexpr int MAX_FOUND = 32;

struct Drive {
    Drive()
    {
        base = fs::temp_directory_path() / ("corvane-fuzz-dos-" + std::to_string(getpid()));
        fs::remove_all(base);
        root = base / "drive";
        outside = base / "outside";
        fs::create_directories(outside);
        std::ofstream(outside / "secret.txt") << SECRET;
        secret_perms = fs::status(outside / "secret.txt").permissions();
        lay_out();
        pc::MachineConfig config;
        config.clock = pc::ClockKind::VIRTUAL;
        config.mounts = {pc::Mount{'C', root.string()}};
        machine = std::make_unique<pc::Machine>(config, &host);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(fs::temp_directory_path() / ("corvane-fuzz-dos-" + std::to_string(getpid())), ec);
        });
    }

    // The drive's folder as every input finds it.
    void lay_out()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::create_directories(root / "sub" / "deeper");
        fs::create_directories(root / "Long Directory Name");
        std::ofstream(root / "README.TXT") << "read me";
        std::ofstream(root / "Long File Name.text") << "long";
        std::ofstream(root / "longfilename.text") << "long too";
        std::ofstream(root / "readme.txt") << "case";
        std::ofstream(root / "sub" / "inner.txt") << "inner";
        std::ofstream(root / "sub" / "deeper" / "x.c") << "x";
        std::ofstream(root / "Long Directory Name" / "file.dat") << "data";
        fs::create_symlink("sub/inner.txt", root / "inside.lnk");
        fs::create_symlink(outside / "secret.txt", root / "outside.lnk");
        fs::create_symlink("../../outside/secret.txt", root / "sub" / "climb.lnk");
        fs::create_directory_symlink(outside, root / "outdir");
        fs::create_directory_symlink("sub", root / "subdir");
        fs::create_symlink("loop2", root / "loop1");
        fs::create_symlink("loop1", root / "loop2");
        changed = false;
    }

    pc::NullHost host;
    fs::path base, root, outside;
    std::unique_ptr<pc::Machine> machine;
    fs::perms secret_perms = fs::perms::none;
    bool changed = false;
};

Drive& drive()
{
    static Drive* d = new Drive;
    return *d;
}

// INT 21h with AX, BX, CX, DX and, when given, a host buffer in place of
// the caller's memory.
pc::Regs dos(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, void* buffer = nullptr, size_t size = 0)
{
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.host_buffer = buffer;
    r.host_buffer_size = size;
    pc::int86(0x21, r);
    return r;
}

// The same with a path, zero-terminated.
pc::Regs dos(uint16_t ax, std::string& text, uint16_t bx = 0, uint16_t cx = 0)
{
    return dos(ax, bx, cx, 0, text.data(), text.size() + 1);
}

// Reads a little and writes a little through a handle, then closes it.
void use_handle(uint16_t handle, bool write)
{
    char buffer[64];
    dos(0x3F00, handle, sizeof buffer, 0, buffer, sizeof buffer);
    if (write) {
        dos(0x4000, handle, 4, 0, buffer, 4);
        drive().changed = true;
    }
    dos(0x3E00, handle);
}

void call(uint8_t op, std::string& path, std::string& second)
{
    switch (op % 16) {
    case 0: { // open, read
        pc::Regs r = dos(0x3D00, path);
        if (!r.carry())
            use_handle(r.ax, false);
        break;
    }
    case 1: { // open for writing, write
        pc::Regs r = dos(0x3D02, path);
        if (!r.carry())
            use_handle(r.ax, true);
        break;
    }
    case 2: { // create
        drive().changed = true;
        pc::Regs r = dos(0x3C00, path, 0, op >> 4);
        if (!r.carry())
            use_handle(r.ax, true);
        break;
    }
    case 3: { // find first and next, directories too
        uint8_t dta[pc::DTA_RECORD_SIZE] = {};
        dos(0x1A00, 0, 0, 0, dta, sizeof dta);
        int found = 0;
        for (pc::Regs r = dos(0x4E00, path, 0, 0x16); !r.carry() && found < MAX_FOUND; r = dos(0x4F00))
            ++found;
        break;
    }
    case 4: { // change directory, then where it is
        dos(0x3B00, path);
        char cwd[64] = {};
        dos(0x4700, 0, 0, 0, cwd, sizeof cwd);
        break;
    }
    case 5: // attributes
        dos(0x4300, path);
        break;
    case 6: // set attributes
        drive().changed = true;
        dos(0x4301, path, 0, static_cast<uint16_t>(op >> 4 & 0x27));
        break;
    case 7: // erase
        drive().changed = true;
        dos(0x4100, path);
        break;
    case 8: { // rename: the new name follows the old one's zero
        drive().changed = true;
        std::string both = path + '\0' + second;
        dos(0x5600, both);
        break;
    }
    case 9: // make directory
        drive().changed = true;
        dos(0x3900, path);
        break;
    case 10: // remove directory
        drive().changed = true;
        dos(0x3A00, path);
        break;
    case 11: // select a drive
        dos(0x0E00, 0, 0, static_cast<uint16_t>(op >> 4));
        break;
    case 12: // the dialogs' path operations
        corvane::split_path(path);
        corvane::expand_path(path);
        corvane::valid_file_name(path);
        corvane::path_valid(path);
        corvane::is_directory(path);
        break;
    case 13: { // the dialogs' directory search
        int found = 0;
        for (corvane::DirectorySearch search(path, 0x16); search.found() && found < MAX_FOUND; search.next())
            ++found;
        break;
    }
    default: // free space
        dos(0x3600, 0, 0, static_cast<uint16_t>(op >> 4));
        break;
    }
}

std::string read_outside()
{
    std::ifstream in(drive().outside / "secret.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Drive& d = drive();
    if (d.changed)
        d.lay_out();
    // Every input starts at the root of C:.
    dos(0x0E00, 0, 0, 2);
    std::string root = "C:\\";
    dos(0x3B00, root);

    size_t at = 0;
    auto next_text = [&]() {
        std::string text;
        while (at < size && data[at] != 0 && text.size() < MAX_PATH_BYTES)
            text += static_cast<char>(data[at++]);
        if (at < size)
            ++at;
        return text;
    };
    for (size_t n = 0; n < MAX_CALLS && at < size; ++n) {
        uint8_t op = data[at++];
        std::string path = next_text();
        std::string second = op % 16 == 8 ? next_text() : std::string();
        call(op, path, second);
    }

    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(d.outside))
        ++entries;
    if (read_outside() != SECRET || entries != 1 || fs::status(d.outside / "secret.txt").permissions() != d.secret_perms) {
        std::fprintf(stderr, "fuzz: a DOS call reached the folder beside the drive\n");
        std::abort();
    }
    return 0;
}
