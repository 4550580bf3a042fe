// A fresh PC whose C: is a temporary folder of its own, with an empty heap,
// for the tests of the file streams: files are laid out and read back on
// the host, and the DOS calls the program makes are counted by function.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/heap.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace corvane::testing {

class FileTest : public ::testing::Test {
protected:
    FileTest()
    {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("corvane-streams-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        pc::MachineConfig config;
        config.clock = pc::ClockKind::VIRTUAL;
        config.mounts = {pc::Mount{'C', root_.string()}};
        machine_ = std::make_unique<pc::Machine>(config);
        init_heap();
        // Every INT 21h passes this counter on its way to DOS.
        pc::FarPtr dos = pc::get_vector(0x21);
        pc::set_vector(0x21, pc::register_handler("test dos counter", [this, dos](pc::Regs& r) {
            ++dos_calls_[r.ah()];
            pc::call_far(dos, r);
        }));
    }

    ~FileTest() override
    {
        machine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void write_file(const std::string& name, const std::string& content)
    {
        std::ofstream(root_ / name, std::ios::binary) << content;
    }

    std::string read_file(const std::string& name) const
    {
        std::ifstream in(root_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    bool file_exists(const std::string& name) const { return std::filesystem::exists(root_ / name); }

    // How many times the program called DOS function `ah` so far.
    int dos_calls(uint8_t ah) const { return dos_calls_[ah]; }

    std::filesystem::path root_;
    std::unique_ptr<pc::Machine> machine_;

private:
    std::array<int, 256> dos_calls_{};
};

// DOS functions the streams use.
inline constexpr uint8_t DOS_READ = 0x3F;
inline constexpr uint8_t DOS_WRITE = 0x40;
inline constexpr uint8_t DOS_SEEK = 0x42;

} // namespace corvane::testing
