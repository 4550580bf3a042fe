// The PC's command interpreter run as DOS runs it, on a fresh machine with
// its real keyboard BIOS and text screen and a temporary folder as C:. The
// host types the queued keys one at a time whenever the PC waits for
// input; the tests then read the text screen back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bios_data.h"
#include "platform/dos.h"
#include "platform/dos_layout.h"
#include "platform/keyboard_scan_codes.h"
#include "platform/pc.h"
#include "tests/platform/dos_execute.h"
#include "tests/support/machine_fixture.h"

namespace command_test {

namespace fs = std::filesystem;

inline constexpr uint16_t KEY_F1 = 0x3B00;
inline constexpr uint16_t KEY_F3 = 0x3D00;
inline constexpr uint16_t KEY_ESC = 0x011B;
inline constexpr uint16_t KEY_BACKSPACE = 0x0E08;
inline constexpr uint16_t KEY_ENTER = 0x1C0D;
inline constexpr uint16_t KEY_CTRL_C = 0x2E03;
inline constexpr uint16_t CTRL_BREAK = 0xFFFF;   // not a key code: Ctrl+Break pressed on the keyboard

// Types the queued keys, one each time the machine waits; with nothing
// left to type it ends the interpreter (and the test notes the starving).
class TypingHost : public pc::Host {
public:
    void wait_for_input(pc::Machine& machine, int) override
    {
        if (keys.empty()) {
            ++starved;
            ASSERT_LT(starved, 1000) << "the interpreter kept waiting after EXIT was typed";
            if (starved == 1)
                queue("exit\r");
            return;
        }
        uint16_t key = keys.front();
        keys.pop_front();
        if (key == CTRL_BREAK) {
            support::key_down(machine, pc::SCAN_CTRL);
            support::tap_key(machine, pc::SCAN_BREAK);
            support::key_up(machine, pc::SCAN_CTRL);
            return;
        }
        support::push_key_code(key);
    }

    void queue(const std::string& text)
    {
        for (char c : text)
            keys.push_back(c == '\r' ? KEY_ENTER : static_cast<uint16_t>(static_cast<uint8_t>(c)));
    }

    std::deque<uint16_t> keys;
    int starved = 0;
};

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("corvane-command-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::error_code ec;
        fs::remove_all(root_, ec);
        fs::create_directories(root_ / "C");
        root_ = fs::canonical(root_);
        config_ = support::test_config();
        config_.mounts = {pc::Mount{'C', (root_ / "C").string()}};
    }

    void TearDown() override
    {
        machine_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path c_drive() const { return root_ / "C"; }

    void write_file(const std::string& relative, const std::string& content, int day = 3)
    {
        fs::path p = c_drive() / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        set_time(p, day);
    }

    // Noon on the given day of February 1991, in local time.
    static void set_time(const fs::path& p, int day)
    {
        std::tm tm{};
        tm.tm_year = 91;
        tm.tm_mon = 1;
        tm.tm_mday = day;
        tm.tm_hour = 12;
        tm.tm_min = 5;
        tm.tm_isdst = -1;
        std::time_t when = std::mktime(&tm);
        utimbuf times{when, when};
        ASSERT_EQ(utime(p.c_str(), &times), 0) << p;
    }

    std::string read_file(const std::string& relative) const
    {
        std::ifstream in(c_drive() / relative, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Powers the PC on, in 80 x 25 text mode, with the program's memory
    // block shrunk as a program does before it runs a shell.
    void boot()
    {
        machine_ = std::make_unique<pc::Machine>(config_, &host_);
        pc::Regs mode;
        mode.ax = 0x0003;
        pc::int86(0x10, mode);
        pc::Regs shrink;
        shrink.ax = 0x4A00;
        shrink.es = pc::PROGRAM_PSP_SEGMENT;
        shrink.bx = 0x1200;
        pc::int86(0x21, shrink);
        ASSERT_FALSE(shrink.carry());
    }

    // DOS execute on a program with a command tail; carry and AX.
    pc::Regs exec(const char* program, const std::string& tail = "") { return dos_execute(program, tail); }

    // Boots when not yet booted, types `keys` into the interpreter (which
    // EXIT ends, typed by the host when the keys run out) and answers the
    // screen's rows, trailing blanks cut and empty rows at the end dropped.
    std::vector<std::string> session(const std::string& keys)
    {
        if (!machine_)
            boot();
        host_.queue(keys);
        pc::Regs r = exec("Z:\\COMMAND.COM");
        EXPECT_FALSE(r.carry()) << "execute failed with " << r.ax;
        return screen();
    }

    std::vector<std::string> screen() const
    {
        std::vector<std::string> rows;
        for (uint32_t row = 0; row < 25; ++row) {
            std::string text;
            for (uint32_t col = 0; col < 80; ++col)
                text += static_cast<char>(pc::peek8(0xB8000 + (row * 80 + col) * 2));
            text.erase(text.find_last_not_of(" \0", std::string::npos, 2) + 1);
            rows.push_back(text);
        }
        while (!rows.empty() && rows.back().empty())
            rows.pop_back();
        return rows;
    }

    // A row that shows a prompt: "C:\...>" or the prompt of a drive gone.
    static bool is_prompt(const std::string& row)
    {
        bool drive_prompt = row.size() >= 4 && row[0] >= 'A' && row[0] <= 'Z' && row[1] == ':' && row[2] == '\\' &&
                            row.find('>') != std::string::npos;
        return drive_prompt || row.rfind("Current drive is no longer valid>", 0) == 0;
    }

    // What one command line said: the rows after the prompt row that shows
    // it, up to the next prompt, without the blank rows at the end.
    std::vector<std::string> said(const std::vector<std::string>& rows, const std::string& line) const
    {
        for (size_t i = 0; i < rows.size(); ++i) {
            size_t gt = rows[i].find('>');
            if (!is_prompt(rows[i]) || rows[i].substr(gt + 1) != line)
                continue;
            std::vector<std::string> out;
            for (size_t j = i + 1; j < rows.size() && !is_prompt(rows[j]); ++j)
                out.push_back(rows[j]);
            while (!out.empty() && out.back().empty())
                out.pop_back();
            return out;
        }
        ADD_FAILURE() << "no prompt shows the line \"" << line << "\"";
        return {};
    }

    // One line typed at the prompt of a PC powered on for it, and what it said.
    std::vector<std::string> said_alone(const std::string& line)
    {
        machine_.reset();
        host_.starved = 0;
        return said(session(line + "\r"), line);
    }

    fs::path root_;
    pc::MachineConfig config_;
    TypingHost host_;
    std::unique_ptr<pc::Machine> machine_;
};

} // namespace command_test
