// A fresh machine whose C: is a temporary directory made for each test,
// with helpers to call INT 21h with host strings and to lay out files.
// The BIOS keyboard and teletype are replaced by test doubles, so DOS can
// be driven and watched without the real devices.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bios_data.h"
#include "platform/dos.h"
#include "platform/pc.h"

namespace dos_test {

namespace fs = std::filesystem;

class DosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("corvane-dos-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::error_code ec;
        fs::remove_all(root_, ec);
        fs::create_directories(root_);
        root_ = fs::canonical(root_);
        config_.clock = pc::ClockKind::VIRTUAL;
        config_.mounts = {pc::Mount{'C', root_.string()}};
    }

    void TearDown() override
    {
        machine_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Builds the machine; tests change `config_` first when they need to.
    pc::Machine& boot(pc::Host* host = nullptr)
    {
        machine_ = std::make_unique<pc::Machine>(config_, host);
        install_console_doubles();
        return *machine_;
    }

    void write_file(const std::string& relative, const std::string& content)
    {
        fs::path p = root_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

    std::string read_file(const std::string& relative) const
    {
        std::ifstream in(root_ / relative, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // INT 21h with AX and, when given, a host string in place of DS:DX.
    pc::Regs dos(uint16_t ax, const char* text = nullptr, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
    {
        pc::Regs r;
        r.ax = ax;
        r.bx = bx;
        r.cx = cx;
        r.dx = dx;
        r.host_buffer = const_cast<char*>(text);
        pc::int86(0x21, r);
        return r;
    }

    int open_file(const char* name, uint8_t access = 0)
    {
        pc::Regs r = dos(static_cast<uint16_t>(0x3D00 | access), name);
        return r.carry() ? -static_cast<int>(r.ax) : r.ax;
    }

    int create_file(const char* name, uint16_t attr = 0)
    {
        pc::Regs r = dos(0x3C00, name, 0, attr);
        return r.carry() ? -static_cast<int>(r.ax) : r.ax;
    }

    std::string read_handle(int handle, uint16_t count)
    {
        std::string buffer(count, '\0');
        pc::Regs r;
        r.ax = 0x3F00;
        r.bx = static_cast<uint16_t>(handle);
        r.cx = count;
        r.host_buffer = buffer.data();
        r.host_buffer_size = buffer.size();
        pc::int86(0x21, r);
        EXPECT_FALSE(r.carry()) << "read error " << r.ax;
        buffer.resize(r.carry() ? 0 : r.ax);
        return buffer;
    }

    uint16_t write_handle(int handle, const std::string& data)
    {
        pc::Regs r;
        r.ax = 0x4000;
        r.bx = static_cast<uint16_t>(handle);
        r.cx = static_cast<uint16_t>(data.size());
        r.host_buffer = const_cast<char*>(data.data());
        r.host_buffer_size = data.size();
        pc::int86(0x21, r);
        EXPECT_FALSE(r.carry()) << "write error " << r.ax;
        return r.ax;
    }

    void close_handle(int handle)
    {
        pc::Regs r = dos(0x3E00, nullptr, static_cast<uint16_t>(handle));
        EXPECT_FALSE(r.carry());
    }

    // Keys put in the BIOS key buffer, where the test double of INT 16h
    // finds them, oldest first.
    void type_keys(std::initializer_list<uint16_t> keys)
    {
        for (uint16_t key : keys) {
            uint16_t tail = pc::peek16(pc::BDA_KEY_BUFFER_TAIL);
            pc::poke16(pc::BDA_BASE + tail, key);
            pc::poke16(pc::BDA_KEY_BUFFER_TAIL, next_slot(tail));
        }
    }

    std::vector<uint16_t> waiting_keys() const
    {
        std::vector<uint16_t> keys;
        for (uint16_t at = pc::peek16(pc::BDA_KEY_BUFFER_HEAD); at != pc::peek16(pc::BDA_KEY_BUFFER_TAIL);
             at = next_slot(at))
            keys.push_back(pc::peek16(pc::BDA_BASE + at));
        return keys;
    }

    fs::path root_;
    pc::MachineConfig config_;
    std::unique_ptr<pc::Machine> machine_;
    std::string screen_;   // what went through the teletype

private:
    static uint16_t next_slot(uint16_t at)
    {
        at = static_cast<uint16_t>(at + 2);
        return at >= pc::BDA_KEY_BUFFER_END - pc::BDA_BASE ? static_cast<uint16_t>(pc::BDA_KEY_BUFFER - pc::BDA_BASE) : at;
    }

    void install_console_doubles()
    {
        pc::poke16(pc::BDA_KEY_BUFFER_HEAD, pc::BDA_KEY_BUFFER - pc::BDA_BASE);
        pc::poke16(pc::BDA_KEY_BUFFER_TAIL, pc::BDA_KEY_BUFFER - pc::BDA_BASE);
        // Status and read without waiting: a test that reads more keys than
        // it typed gets zeros.
        pc::set_vector(0x16, pc::register_handler("test.keyboard", [](pc::Regs& r) {
            uint16_t head = pc::peek16(pc::BDA_KEY_BUFFER_HEAD);
            bool empty = head == pc::peek16(pc::BDA_KEY_BUFFER_TAIL);
            if (r.ah() == 0x01) {
                r.set_zero(empty);
                r.ax = empty ? 0 : pc::peek16(pc::BDA_BASE + head);
            } else if (r.ah() == 0x00 && !empty) {
                r.ax = pc::peek16(pc::BDA_BASE + head);
                pc::poke16(pc::BDA_KEY_BUFFER_HEAD, next_slot(head));
            }
        }));
        pc::set_vector(0x10, pc::register_handler("test.video", [this](pc::Regs& r) {
            if (r.ah() == 0x0E)
                screen_ += static_cast<char>(r.al());
        }));
    }
};

} // namespace dos_test
