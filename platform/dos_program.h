// The running program as DOS loaded it: its memory blocks, environment
// (PATH, COMSPEC, then its own path), program segment prefix and command
// tail; and the program services execute (a built-in program of drive Z:,
// or a host program), exit and return code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/builtin_drive.h"
#include "platform/dos_layout.h"
#include "platform/regs.h"

namespace pc {

class Dos;

// Fields of the program segment prefix.
inline constexpr uint16_t PSP_INT20 = 0x00;
inline constexpr uint16_t PSP_MEMORY_TOP = 0x02;
inline constexpr uint16_t PSP_INT22 = 0x0A;
inline constexpr uint16_t PSP_INT23 = 0x0E;
inline constexpr uint16_t PSP_INT24 = 0x12;
inline constexpr uint16_t PSP_PARENT = 0x16;
inline constexpr uint16_t PSP_ENVIRONMENT = 0x2C;
inline constexpr uint16_t PSP_HANDLE_COUNT = 0x32;
inline constexpr uint16_t PSP_HANDLE_TABLE = 0x34;
inline constexpr uint16_t PSP_DOS_CALL = 0x50;
inline constexpr uint16_t PSP_FCB1 = 0x5C;
inline constexpr uint16_t PSP_FCB2 = 0x6C;
inline constexpr uint16_t PSP_COMMAND_TAIL = 0x80;

inline constexpr uint16_t ENVIRONMENT_PARAGRAPHS = 0x80;   // 2 KiB
inline constexpr size_t COMMAND_TAIL_LIMIT = 126;

class DosProgram {
public:
    explicit DosProgram(Dos& dos);
    DosProgram(const DosProgram&) = delete;
    DosProgram& operator=(const DosProgram&) = delete;

    // Build the memory chain, environment, PSP and command tail from the
    // machine's configuration.
    void load();

    void execute(Regs& r);               // 0x4B
    [[noreturn]] void exit(Regs& r);     // 0x4C
    void return_code(Regs& r);           // 0x4D

    const std::string& dos_path() const { return dos_path_; }
    const std::string& command_tail() const { return tail_; }
    // A variable of the environment block, empty when it is not there.
    std::string environment(const std::string& name) const;

private:
    // What execute runs: a program of the built-in drive, or a host file.
    struct ProgramTarget {
        BuiltInProgram built_in = nullptr;
        std::string host_path;
        std::string dos_path;
    };

    void write_environment(uint16_t segment, const std::vector<std::string>& variables, const std::string& own_path);
    static std::vector<std::string> environment_variables(uint16_t segment);
    void write_psp(uint16_t psp, uint16_t memory_top, uint16_t environment, uint16_t parent, const std::string& tail);
    uint16_t find_program(const Regs& r, ProgramTarget& target);
    static std::string exec_tail(const Regs& r);
    static std::vector<std::string> split_words(const std::string& tail);

    Dos& dos_;
    std::string dos_path_;
    std::string host_shell_;   // the host's shell when COMSPEC names it, else empty
    std::string tail_;
    uint16_t current_psp_ = PROGRAM_PSP_SEGMENT;
    uint16_t last_return_ = 0;
};

} // namespace pc
