// The DOS of the emulated PC: INT 21h with its files, directories, drives,
// memory blocks and program services, INT 20h, and the Ctrl-C (0x23) and
// critical-error (0x24) interrupts. Built last by the Machine, it loads the
// program: memory chain, environment, PSP and command tail.
//
// Where a function takes a string or buffer (DS:DX, DS:SI, ES:DI), a caller
// whose data is in host memory passes it in `Regs::host_buffer` instead, and
// its size in `host_buffer_size`: no function reads or writes past that. For
// rename (0x56) that buffer holds the old name, its zero, then the new name.
// A DTA set from a host buffer (0x1A) must outlive the searches that use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dos_console.h"
#include "platform/dos_memory.h"
#include "platform/drive_map.h"
#include "platform/memory.h"
#include "platform/regs.h"

namespace pc {

class Machine;
class DosFiles;
class DosDirectories;
class DosProgram;

enum class DriveAccess { READ, WRITE };

inline constexpr uint8_t CRITICAL_IGNORE = 0;
inline constexpr uint8_t CRITICAL_RETRY = 1;
inline constexpr uint8_t CRITICAL_TERMINATE = 2;
inline constexpr uint8_t CRITICAL_FAIL = 3;

// The far address of the diskette drives' device header, for BP:SI of 0x24.
inline constexpr uint16_t DEVICE_HEADER_DISKETTE = 0x0000;
inline constexpr uint16_t DEVICE_HEADER_CONSOLE = 0x0020;

class Dos {
public:
    explicit Dos(Machine& machine);
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    Machine& machine() { return machine_; }
    DriveMap& drives() { return drives_; }
    DosConsole& console() { return console_; }
    DosMemory& memory() { return memory_; }
    DosFiles& files() { return *files_; }
    DosProgram& program() { return *program_; }

    bool break_checking() const { return break_checking_; }

    // The date and time DOS reports (0x2A, 0x2C) and stamps files with.
    DateTime date_time() const;

    // Before a drive is used: a diskette drive has no diskette, so the
    // critical-error handler is asked until it stops answering retry.
    // Returns 0 when the drive can be used, else the error to report.
    uint16_t reach_drive(int drive, DriveAccess access);

    // The path string of a call (at seg:off or in `host_buffer`), parsed
    // and its drive reached. Path-based functions report an unknown drive
    // as DOSERR_PATH_NOT_FOUND.
    uint16_t path_argument(const Regs& r, uint16_t seg, uint16_t off, LastPart last, DriveAccess access,
                           DosPath& out);

    // The disk transfer area that find first and next fill; a program run
    // by execute gets its own, and its parent's comes back afterwards.
    struct TransferArea {
        FarPtr at;
        uint8_t* host = nullptr;
        size_t host_size = 0;
    };
    TransferArea transfer_area() const;
    void set_transfer_area(const TransferArea& area);
    void write_dta(size_t offset, const void* data, size_t count);
    void read_dta(size_t offset, void* data, size_t count) const;

    // End the program: the host learns the exit code.
    [[noreturn]] void terminate(int exit_code);

private:
    void int21(Regs& r);
    void install_vectors();
    void set_vector_call(Regs& r);
    void get_vector_call(Regs& r);
    void date(Regs& r);
    void time(Regs& r);
    void version(Regs& r);
    void break_state(Regs& r);
    void allocate_memory(Regs& r);
    void free_memory(Regs& r);
    void resize_memory(Regs& r);
    void console_function(Regs& r);
    size_t dta_room(size_t offset, size_t count) const;

    Machine& machine_;
    DriveMap drives_;
    DosConsole console_;
    DosMemory memory_;
    std::unique_ptr<DosFiles> files_;
    std::unique_ptr<DosDirectories> directories_;
    std::unique_ptr<DosProgram> program_;

    bool break_checking_ = false;
    bool verify_ = false;
    FarPtr dta_;
    uint8_t* dta_host_ = nullptr;
    size_t dta_host_size_ = 0;   // 0: the caller did not say
};

} // namespace pc
