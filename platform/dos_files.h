// DOS file handles over host files: the process's table of 20 handles
// (0-4 are the console, AUX and PRN devices), and the handle functions
// create, open, close, read, write, seek, plus erase, rename, attributes,
// device information, file date and time, and commit. A file's host
// modification time is its directory entry's: a file created, written or
// cut takes the PC's date and time when it is closed or committed, unless
// the program set its time itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/dos_names.h"
#include "platform/regs.h"

namespace pc {

class Dos;

inline constexpr int DOS_HANDLE_COUNT = 20;
inline constexpr int HANDLE_STDIN = 0;
inline constexpr int HANDLE_STDOUT = 1;
inline constexpr int HANDLE_STDERR = 2;
inline constexpr int HANDLE_AUX = 3;
inline constexpr int HANDLE_PRN = 4;

// Access codes of open (AL bits 0-2).
inline constexpr uint8_t ACCESS_READ = 0;
inline constexpr uint8_t ACCESS_WRITE = 1;
inline constexpr uint8_t ACCESS_READ_WRITE = 2;

// Device information words (function 0x4400).
inline constexpr uint16_t DEVINFO_DEVICE = 0x0080;
inline constexpr uint16_t DEVINFO_NOT_WRITTEN = 0x0040;
inline constexpr uint16_t DEVINFO_CONSOLE = 0x80D3;
inline constexpr uint16_t DEVINFO_AUX = 0x80C0;
inline constexpr uint16_t DEVINFO_PRINTER = 0xA8C0;

class DosFiles {
public:
    explicit DosFiles(Dos& dos);
    ~DosFiles();
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;

    void create(Regs& r);       // 0x3C
    void create_new(Regs& r);   // 0x5B
    void open(Regs& r);         // 0x3D
    void close(Regs& r);        // 0x3E
    void read(Regs& r);         // 0x3F
    void write(Regs& r);        // 0x40
    void erase(Regs& r);        // 0x41
    void seek(Regs& r);         // 0x42
    void attributes(Regs& r);   // 0x43
    void ioctl(Regs& r);        // 0x44
    void duplicate(Regs& r);    // 0x45
    void rename(Regs& r);       // 0x56
    void file_time(Regs& r);    // 0x57
    void commit(Regs& r);       // 0x68

    // The process's job file table at PSP:18h mirrors the open handles.
    void write_job_file_table(uint16_t psp) const;

private:
    // What creating does to a file of the same name.
    enum class ExistingFile { EMPTY, REFUSE };
    void create_file(Regs& r, ExistingFile existing);

    enum class Device { NONE, CONSOLE, AUX, PRINTER };
    // What the handles of one opened file share, as duplicates do on DOS.
    struct FileState {
        bool written = false;         // ever, for the device information
        bool stamp_due = false;       // changed since its time was last put on the host file
        std::optional<PackedTime> set_time;   // the program's own (0x5701), kept over later writes
    };
    struct OpenFile {
        bool used = false;
        Device device = Device::NONE;
        int fd = -1;
        uint8_t access = ACCESS_READ_WRITE;
        int drive = 0;
        std::shared_ptr<FileState> state;   // files only
    };

    OpenFile* handle(Regs& r);
    OpenFile* handle_for(Regs& r, uint8_t refused_access);
    int free_handle() const;
    // Created (or emptied by create) files are due a time stamp from the start.
    enum class Stamp { NOT_DUE, DUE };
    int take_handle(int fd, uint8_t access, int drive, Stamp stamp);
    void sync_table() const;
    // Puts the time due on the host file: 0 or an errno value.
    int stamp(OpenFile& f);

    Dos& dos_;
    std::array<OpenFile, DOS_HANDLE_COUNT> handles_;
};

} // namespace pc
