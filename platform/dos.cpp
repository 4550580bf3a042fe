#include "platform/dos.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/bios_data.h"
#include "platform/dos_call.h"
#include "platform/dos_directories.h"
#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/dos_layout.h"
#include "platform/dos_program.h"
#include "platform/interrupts.h"
#include "platform/machine.h"

namespace pc {

namespace {

constexpr uint16_t DEVICE_ATTR_CONSOLE = 0x8013;    // character device, standard input and output
constexpr uint16_t DEVICE_ATTR_BLOCK = 0x0000;
constexpr uint8_t CRITICAL_AH_FAIL_ALLOWED = 0x08;
constexpr uint8_t CRITICAL_AH_RETRY_ALLOWED = 0x10;
constexpr uint8_t CRITICAL_AH_WRITE = 0x01;
constexpr uint8_t BOOT_DRIVE = 3;                   // C:, counted from 1
constexpr uint8_t CHAR_CR = 0x0D;

void write_device_header(uint16_t off, uint16_t attr, const char* name, uint8_t units)
{
    uint32_t at = linear(DOS_DATA_SEGMENT, off);
    poke_far(at, FarPtr{0xFFFF, 0xFFFF});   // the last header of the chain
    poke16(at + 4, attr);
    if (units)
        poke8(at + 10, units);
    for (uint32_t i = 0; name && i < 8; ++i)
        poke8(at + 10 + i, static_cast<uint8_t>(name[i]));
}

} // namespace

Dos::Dos(Machine& machine)
    : machine_(machine), drives_(machine.config()), console_(machine),
      memory_(FIRST_MCB_SEGMENT, conventional_end_segment(machine.config().memory_kb)),
      files_(std::make_unique<DosFiles>(*this)), directories_(std::make_unique<DosDirectories>(*this)),
      program_(std::make_unique<DosProgram>(*this)), dta_{PROGRAM_DTA_OFFSET, PROGRAM_PSP_SEGMENT}
{
    write_device_header(DEVICE_HEADER_DISKETTE, DEVICE_ATTR_BLOCK, nullptr, 2);
    write_device_header(DEVICE_HEADER_CONSOLE, DEVICE_ATTR_CONSOLE, "CON     ", 0);
    install_vectors();
    console_.install();
    program_->load();
}

Dos::~Dos() = default;

void Dos::install_vectors()
{
    Machine& m = machine_;
    m.set_vector(INT_DOS_TERMINATE, m.register_handler("dos.int20", [this](Regs&) { terminate(0); }));
    m.set_vector(INT_DOS, m.register_handler("dos.int21", [this](Regs& r) { int21(r); }));
    m.set_vector(INT_TERMINATE_ADDRESS, FarPtr{});
    // Without a handler of the program's, Ctrl-C ends it.
    m.set_vector(INT_CTRL_C, m.register_handler("dos.ctrl_c", [this](Regs&) { terminate(0); }));
    // No one can be asked "Abort, Retry, Fail?" here: the default answer is fail.
    m.set_vector(INT_CRITICAL_ERROR, m.register_handler("dos.critical_error", [](Regs& r) { r.set_al(CRITICAL_FAIL); }));
    m.set_vector(INT_DOS_IDLE, m.register_handler("dos.idle", [](Regs&) {}));
    m.set_vector(INT_MULTIPLEX, m.register_handler("dos.multiplex", [](Regs&) {}));
}

void Dos::terminate(int exit_code)
{
    machine_.power_off(exit_code);
}

uint16_t Dos::reach_drive(int drive, DriveAccess access)
{
    switch (drives_.kind(drive)) {
    case DriveKind::ABSENT:
        return DOSERR_INVALID_DRIVE;
    case DriveKind::HOST:
        return DOSERR_NONE;
    case DriveKind::BUILT_IN:
        // Its files are the machine's own: read, never written.
        return access == DriveAccess::WRITE ? DOSERR_ACCESS_DENIED : DOSERR_NONE;
    case DriveKind::DISKETTE:
        break;
    }
    // The single drive of a one-diskette machine now plays this letter.
    if (machine_.config().floppy_drives == 1)
        poke8(LOW_SINGLE_DRIVE_LETTER, static_cast<uint8_t>(drive));
    for (;;) {
        Regs c;
        c.set_ah(static_cast<uint8_t>(CRITICAL_AH_FAIL_ALLOWED | CRITICAL_AH_RETRY_ALLOWED |
                                      (access == DriveAccess::WRITE ? CRITICAL_AH_WRITE : 0)));
        c.set_al(static_cast<uint8_t>(drive));
        c.di = CRITERR_DRIVE_NOT_READY;
        c.bp = DOS_DATA_SEGMENT;
        c.si = DEVICE_HEADER_DISKETTE;
        machine_.int86(INT_CRITICAL_ERROR, c);
        switch (c.al()) {
        case CRITICAL_RETRY:
            continue;   // there is still no diskette, so the error comes again
        case CRITICAL_TERMINATE:
            terminate(0);
        default:
            // Ignore is not offered for a missing diskette; DOS takes it as fail.
            return static_cast<uint16_t>(DOSERR_CRITICAL_BASE + CRITERR_DRIVE_NOT_READY);
        }
    }
}

uint16_t Dos::path_argument(const Regs& r, uint16_t seg, uint16_t off, LastPart last, DriveAccess access,
                            DosPath& out)
{
    std::string text;
    if (!read_asciiz(r, seg, off, text))
        return DOSERR_PATH_NOT_FOUND;
    uint16_t err = drives_.parse(text, last, out);
    if (err == DOSERR_INVALID_DRIVE)
        return DOSERR_PATH_NOT_FOUND;
    if (err != DOSERR_NONE)
        return err;
    return reach_drive(out.drive, access);
}

// How much of `count` bytes at `offset` a host DTA of known size holds.
size_t Dos::dta_room(size_t offset, size_t count) const
{
    if (dta_host_size_ == 0)
        return count;
    return offset >= dta_host_size_ ? 0 : std::min(count, dta_host_size_ - offset);
}

Dos::TransferArea Dos::transfer_area() const
{
    return TransferArea{dta_, dta_host_, dta_host_size_};
}

void Dos::set_transfer_area(const TransferArea& area)
{
    dta_ = area.at;
    dta_host_ = area.host;
    dta_host_size_ = area.host_size;
}

void Dos::write_dta(size_t offset, const void* data, size_t count)
{
    if (dta_host_)
        std::memcpy(dta_host_ + offset, data, dta_room(offset, count));
    else
        copy_to_image(dta_.linear() + static_cast<uint32_t>(offset), data, count);
}

void Dos::read_dta(size_t offset, void* data, size_t count) const
{
    if (dta_host_) {
        size_t room = dta_room(offset, count);
        std::memcpy(data, dta_host_ + offset, room);
        std::memset(static_cast<uint8_t*>(data) + room, 0, count - room);
    } else {
        copy_from_image(data, dta_.linear() + static_cast<uint32_t>(offset), count);
    }
}

void Dos::int21(Regs& r)
{
    // DOS runs with interrupts enabled, so ticks and keys arrive meanwhile.
    machine_.sti();
    // The character functions look for Ctrl-C always, the others only
    // while break checking is on; 0x06 and 0x07 are raw and never do.
    uint8_t function = r.ah();
    bool raw_input = function == 0x06 || function == 0x07;
    if (!raw_input && ((function >= 0x01 && function <= 0x0C) || break_checking_))
        console_.check_break();

    switch (function) {
    case 0x00: // terminate program
        terminate(0);
    case 0x01: // read a key with echo
    case 0x02: // write a character
    case 0x06: // direct console input and output
    case 0x07: // read a key, no echo, no Ctrl-C check
    case 0x08: // read a key, no echo
    case 0x09: // write a string ended by '$'
    case 0x0A: // read a line into a buffer
    case 0x0B: // input status
    case 0x0C: // empty the key buffer, then read
        console_function(r);
        break;
    case 0x0E: // select drive
        directories_->select_drive(r);
        break;
    case 0x19: // current drive
        directories_->current_drive(r);
        break;
    case 0x1A: // set the disk transfer area
        dta_host_ = static_cast<uint8_t*>(r.host_buffer);
        dta_host_size_ = r.host_buffer ? r.host_buffer_size : 0;
        dta_ = FarPtr{r.dx, r.ds};
        break;
    case 0x25: // set interrupt vector
        machine_.set_vector(r.al(), FarPtr{r.dx, r.ds});
        break;
    case 0x2A: // date
        date(r);
        break;
    case 0x2C: // time
        time(r);
        break;
    case 0x2E: // set verify state
        verify_ = r.al() != 0;
        break;
    case 0x2F: // get the disk transfer area
        r.es = dta_host_ ? 0 : dta_.seg;
        r.bx = dta_host_ ? 0 : dta_.off;
        r.host_buffer = dta_host_;
        r.host_buffer_size = dta_host_size_;
        break;
    case 0x30: // version
        version(r);
        break;
    case 0x33: // break checking state
        break_state(r);
        break;
    case 0x35: // get interrupt vector
        r.es = machine_.vector(r.al()).seg;
        r.bx = machine_.vector(r.al()).off;
        break;
    case 0x36: // free space of a drive
        directories_->free_space(r);
        break;
    case 0x39: // make directory
        directories_->make_directory(r);
        break;
    case 0x3A: // remove directory
        directories_->remove_directory(r);
        break;
    case 0x3B: // change directory
        directories_->change_directory(r);
        break;
    case 0x3C: // create file
        files_->create(r);
        break;
    case 0x3D: // open file
        files_->open(r);
        break;
    case 0x3E: // close handle
        files_->close(r);
        break;
    case 0x3F: // read from handle
        files_->read(r);
        break;
    case 0x40: // write to handle (0 bytes: cut the file at the position)
        files_->write(r);
        break;
    case 0x41: // erase file
        files_->erase(r);
        break;
    case 0x42: // move the file position
        files_->seek(r);
        break;
    case 0x43: // get or set attributes
        files_->attributes(r);
        break;
    case 0x44: // device control: information, removable, remote
        files_->ioctl(r);
        break;
    case 0x45: // duplicate handle
        files_->duplicate(r);
        break;
    case 0x47: // current directory of a drive
        directories_->current_directory(r);
        break;
    case 0x48: // allocate memory
        allocate_memory(r);
        break;
    case 0x49: // free memory
        free_memory(r);
        break;
    case 0x4A: // resize memory block
        resize_memory(r);
        break;
    case 0x4B: // execute program
        program_->execute(r);
        break;
    case 0x4C: // exit with return code
        program_->exit(r);
    case 0x4D: // return code of the last program run
        program_->return_code(r);
        break;
    case 0x4E: // find first
        directories_->find_first(r);
        break;
    case 0x4F: // find next
        directories_->find_next(r);
        break;
    case 0x54: // verify state
        r.set_al(verify_ ? 1 : 0);
        break;
    case 0x56: // rename or move
        files_->rename(r);
        break;
    case 0x57: // file date and time
        files_->file_time(r);
        break;
    case 0x5B: // create a new file, refused when the name is taken
        files_->create_new(r);
        break;
    case 0x68: // commit file: its data to the disk, its directory entry brought up to date
        // Version 3 reports 3.00 here, which had no commit yet.
        if (machine_.config().dos_version_major < 4)
            return dos_fail(r, DOSERR_INVALID_FUNCTION);
        files_->commit(r);
        break;
    default:
        dos_fail(r, DOSERR_INVALID_FUNCTION);
        break;
    }
}

void Dos::console_function(Regs& r)
{
    uint8_t c = 0;
    switch (r.ah()) {
    case 0x01:
        if (console_.read_char(true, c) && c != 0)
            console_.write_char(c);
        r.set_al(c);
        break;
    case 0x02:
        console_.write_char(r.dl());
        break;
    case 0x06:
        if (r.dl() != 0xFF) {
            console_.write_char(r.dl());
            break;
        }
        {
            uint16_t key = 0;
            bool ready = console_.key_waiting(key) && console_.read_char(false, c);
            r.set_zero(!ready);
            r.set_al(ready ? c : 0);
        }
        break;
    case 0x07:
    case 0x08:
        console_.read_char(r.ah() == 0x08, c);
        r.set_al(c);
        break;
    case 0x09: {
        // A string without its '$' ends with the segment (or the buffer).
        std::string text;
        size_t room = caller_room(r, 0x10000);
        for (size_t n = 0; n < room; ++n) {
            char ch = static_cast<char>(caller_byte(r, r.ds, r.dx, n));
            if (ch == '$')
                break;
            text += ch;
        }
        console_.write_text(text);
        r.set_al('$');
        break;
    }
    case 0x0A: {
        uint8_t header[2] = {};
        copy_from_caller(r, r.ds, r.dx, header, 1);
        if (header[0] == 0)
            break;
        // The buffer holds its two counts, the characters and the CR.
        size_t room = caller_room(r, size_t{header[0]} + 2);
        if (room < 3)
            break;
        size_t limit = std::min<size_t>(header[0], room - 2);
        std::string line;
        console_.read_line(limit - 1, line);
        std::string record(2, '\0');
        record[0] = static_cast<char>(header[0]);
        record[1] = static_cast<char>(line.size());
        record += line;
        record += static_cast<char>(CHAR_CR);
        copy_to_caller(r, r.ds, r.dx, record.data(), record.size());
        break;
    }
    case 0x0B: {
        uint16_t key = 0;
        r.set_al(console_.key_waiting(key) ? 0xFF : 0x00);
        break;
    }
    case 0x0C: {
        console_.flush_input();
        uint8_t then = r.al();
        if (then == 0x01 || then == 0x06 || then == 0x07 || then == 0x08 || then == 0x0A) {
            r.set_ah(then);
            console_function(r);
            r.set_ah(0x0C);
        } else {
            r.set_al(0);
        }
        break;
    }
    }
}

DateTime Dos::date_time() const
{
    return machine_.clock().date_time();
}

void Dos::date(Regs& r)
{
    DateTime now = date_time();
    r.cx = static_cast<uint16_t>(now.year);
    r.set_dh(static_cast<uint8_t>(now.month));
    r.set_dl(static_cast<uint8_t>(now.day));
    r.set_al(static_cast<uint8_t>(day_of_week(now)));
}

void Dos::time(Regs& r)
{
    DateTime now = date_time();
    r.set_ch(static_cast<uint8_t>(now.hour));
    r.set_cl(static_cast<uint8_t>(now.minute));
    r.set_dh(static_cast<uint8_t>(now.second));
    r.set_dl(static_cast<uint8_t>(now.hundredths));
}

void Dos::version(Regs& r)
{
    r.set_al(static_cast<uint8_t>(machine_.config().dos_version_major));
    r.set_ah(0);
    r.bx = 0xFF00;   // OEM number, no serial number
    r.cx = 0;
}

void Dos::break_state(Regs& r)
{
    switch (r.al()) {
    case 0x00: // get
        r.set_dl(break_checking_ ? 1 : 0);
        break;
    case 0x01: // set
        break_checking_ = r.dl() != 0;
        break;
    case 0x02: { // exchange
        bool old = break_checking_;
        break_checking_ = r.dl() != 0;
        r.set_dl(old ? 1 : 0);
        break;
    }
    case 0x05: // boot drive
        r.set_dl(BOOT_DRIVE);
        break;
    case 0x06: // true version
        r.bx = static_cast<uint16_t>(machine_.config().dos_version_major);
        r.dx = 0;
        break;
    default:
        r.set_al(0xFF);
        break;
    }
}

void Dos::allocate_memory(Regs& r)
{
    uint16_t segment = 0;
    uint16_t largest = 0;
    if (uint16_t err = memory_.allocate(r.bx, PROGRAM_PSP_SEGMENT, segment, largest)) {
        r.bx = largest;
        return dos_fail(r, err);
    }
    r.ax = segment;
    dos_succeed(r);
}

void Dos::free_memory(Regs& r)
{
    if (uint16_t err = memory_.release(r.es))
        return dos_fail(r, err);
    dos_succeed(r);
}

void Dos::resize_memory(Regs& r)
{
    uint16_t largest = 0;
    if (uint16_t err = memory_.resize(r.es, r.bx, largest)) {
        r.bx = largest;
        return dos_fail(r, err);
    }
    dos_succeed(r);
}

} // namespace pc
