#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_call.h"
#include "platform/dos_errors.h"
#include "platform/dos_layout.h"
#include "platform/drive_map.h"

namespace pc {

namespace {

// One byte per handle starts here, so 20 handles fill offsets 0x18 to 0x2B of the PSP.
constexpr uint16_t PSP_JOB_FILE_TABLE = 0x18;
constexpr uint8_t JFT_FREE = 0xFF;
// Looking a file up and opening it are two steps; a link put in its place
// between them is found by the open, and the lookup is made again.
constexpr int OPEN_ATTEMPTS = 4;

// Opens the file `path` names when `allowed` agrees to its entry: 0, an
// errno value, or the DOS error `allowed` or the lookup gave (as -error).
template <typename Allowed>
int open_existing(const DriveMap& drives, const DosPath& path, int flags, Allowed allowed, HostFd& fd)
{
    // Starting from ELOOP lets the loop run its first round; later rounds happen only when
    // open_file itself answered ELOOP.
    int err = ELOOP;
    for (int attempt = 0; attempt < OPEN_ATTEMPTS && err == ELOOP; ++attempt) {
        DosEntry entry;
        HostPlace place;
        if (uint16_t dos_err = drives.locate(path, entry, place))
            return -dos_err;
        // The check runs again after each new lookup, so a file put in place between two attempts
        // is judged on its own attributes and not on those of the entry seen first.
        if (uint16_t refused = allowed(entry))
            return -refused;
        err = drives.open_file(std::move(place), flags, fd);
    }
    return err;
}

// The host's chmod of a file reached below the root; where the host cannot
// refuse a link in its last step (no /proc), through the opened file.
int change_mode(const HostPlace& file, mode_t mode)
{
    // AT_SYMLINK_NOFOLLOW keeps the change from reaching through a link to a file elsewhere. Only
    // an answer that the flag is unsupported leads on to the slower way below; other errors are
    // final.
    if (fchmodat(file.dir(), file.name.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOTSUP)
        return errno;
    // A file may permit only reading or only writing, and fchmod works with either kind of
    // descriptor, so both are tried. O_NONBLOCK keeps the open from waiting if the name turns out
    // to be a FIFO.
    for (int flags : {O_RDONLY, O_WRONLY}) {
        HostFd fd(openat(file.dir(), file.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (fd.is_open())
            return fchmod(fd.get(), mode) == 0 ? 0 : errno;
    }
    return errno;
}

// Splits the two kinds of failure open_existing packs into one int: -5 is already DOS error 5,
// while a positive value is an errno still to be translated. An ELOOP left after the last attempt
// is translated as EACCES.
uint16_t dos_error_of(int result)
{
    return result < 0 ? static_cast<uint16_t>(-result) : dos_error_from_errno(result == ELOOP ? EACCES : result);
}

// renameat2's refusal to replace, where the host has it; elsewhere the
// target was looked for just before.
int rename_no_replace(int from_dir, const char* from, int to_dir, const char* to)
{
    if (renameat2(from_dir, from, to_dir, to, RENAME_NOREPLACE) == 0)
        return 0;
    // These errno values say that the kernel or file system lacks the flag, so a plain rename is
    // tried. EEXIST is not among them and goes back to the caller, since falling through would
    // replace the target.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    return renameat(from_dir, from, to_dir, to) == 0 ? 0 : errno;
}

} // namespace

DosFiles::DosFiles(Dos& dos) : dos_(dos)
{
    for (int h : {HANDLE_STDIN, HANDLE_STDOUT, HANDLE_STDERR})
        handles_[static_cast<size_t>(h)] = OpenFile{true, Device::CONSOLE, -1, ACCESS_READ_WRITE, 0, nullptr};
    handles_[HANDLE_AUX] = OpenFile{true, Device::AUX, -1, ACCESS_READ_WRITE, 0, nullptr};
    handles_[HANDLE_PRN] = OpenFile{true, Device::PRINTER, -1, ACCESS_WRITE, 0, nullptr};
}

DosFiles::~DosFiles()
{
    // Files the program left open are closed as its exit would close them.
    for (OpenFile& f : handles_) {
        if (f.fd >= 0) {
            stamp(f);
            ::close(f.fd);
        }
    }
}

// An open handle's byte holds its own number and a closed one holds 0xFF. With handles 0 to 4 and
// 6 open the table reads 00 01 02 03 04 FF 06, then FF to its end.
void DosFiles::write_job_file_table(uint16_t psp) const
{
    for (int h = 0; h < DOS_HANDLE_COUNT; ++h) {
        poke8(linear(psp, static_cast<uint16_t>(PSP_JOB_FILE_TABLE + h)),
              handles_[static_cast<size_t>(h)].used ? static_cast<uint8_t>(h) : JFT_FREE);
    }
}

void DosFiles::sync_table() const
{
    write_job_file_table(PROGRAM_PSP_SEGMENT);
}

// On failure the DOS error is already in the registers, so callers just return when they get null.
// The pointer leads into the fixed array handles_ and stays valid while other handles open or
// close.
DosFiles::OpenFile* DosFiles::handle(Regs& r)
{
    if (r.bx >= DOS_HANDLE_COUNT || !handles_[r.bx].used) {
        dos_fail(r, DOSERR_INVALID_HANDLE);
        return nullptr;
    }
    return &handles_[r.bx];
}

// A file opened only for writing cannot be read, nor one opened only for
// reading written; devices take both.
DosFiles::OpenFile* DosFiles::handle_for(Regs& r, uint8_t refused_access)
{
    OpenFile* f = handle(r);
    if (f && f->device == Device::NONE && f->access == refused_access) {
        dos_fail(r, DOSERR_ACCESS_DENIED);
        return nullptr;
    }
    return f;
}

// The lowest free number is given out, which programs rely on to redirect output: after handle 1
// is closed, the next open or duplicate becomes handle 1.
int DosFiles::free_handle() const
{
    for (int h = 0; h < DOS_HANDLE_COUNT; ++h) {
        if (!handles_[static_cast<size_t>(h)].used)
            return h;
    }
    return -1;
}

int DosFiles::take_handle(int fd, uint8_t access, int drive, Stamp stamp)
{
    int h = free_handle();
    auto state = std::make_shared<FileState>();
    state->stamp_due = stamp == Stamp::DUE;
    handles_[static_cast<size_t>(h)] = OpenFile{true, Device::NONE, fd, access, drive, std::move(state)};
    sync_table();
    return h;
}

// The time DOS writes into the directory entry: the program's own, or the
// PC's date and time now. The host moves the time on each write, so a set
// time is put back after later writes too.
int DosFiles::stamp(OpenFile& f)
{
    if (f.fd < 0 || !f.state || !f.state->stamp_due)
        return 0;
    f.state->stamp_due = false;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    if (f.state->set_time) {
        times[1].tv_sec = unpack_dos_time(*f.state->set_time);
        times[1].tv_nsec = 0;
    } else {
        DateTime now = dos_.date_time();
        times[1].tv_sec = host_time_of(now);
        times[1].tv_nsec = now.hundredths * 10'000'000L;
    }
    return futimens(f.fd, times) == 0 ? 0 : errno;
}

void DosFiles::create(Regs& r)
{
    create_file(r, ExistingFile::EMPTY);
}

void DosFiles::create_new(Regs& r)
{
    create_file(r, ExistingFile::REFUSE);
}

void DosFiles::create_file(Regs& r, ExistingFile existing)
{
    DosPath path;
    if (uint16_t err = dos_.path_argument(r, r.ds, r.dx, LastPart::NAME, DriveAccess::WRITE, path))
        return dos_fail(r, err);
    if ((r.cl() & (DOSATTR_VOLUME | DOSATTR_DIRECTORY)) != 0 || path.parts.empty())
        return dos_fail(r, DOSERR_ACCESS_DENIED);
    if (free_handle() < 0)
        return dos_fail(r, DOSERR_TOO_MANY_OPEN_FILES);

    DriveMap& drives = dos_.drives();
    HostFd fd;
    // An existing file is emptied, unless DOS would refuse to write it; a
    // new file must not be there at all, whatever it is.
    int result = open_existing(drives, path, O_RDWR, [existing](const DosEntry& entry) -> uint16_t {
        if (existing == ExistingFile::REFUSE)
            return DOSERR_FILE_EXISTS;
        return entry.is_directory() || (entry.attr & DOSATTR_READ_ONLY) ? DOSERR_ACCESS_DENIED : DOSERR_NONE;
    }, fd);
    if (result == 0 && ftruncate(fd.get(), 0) != 0)
        return dos_fail(r, dos_error_from_errno(errno));
    if (result == -DOSERR_FILE_NOT_FOUND) {
        DirChain dir;
        if (uint16_t dir_err = drives.open_directory(path.parent(), dir))
            return dos_fail(r, dir_err);
        fd = HostFd(openat(dir.back().fd.get(), path.leaf().c_str(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
        if (!fd.is_open())
            return dos_fail(r, dos_error_from_errno(errno));
        drives.changed(dir);
        struct stat st {};
        if ((r.cl() & DOSATTR_READ_ONLY) && fstat(fd.get(), &st) == 0)
            fchmod(fd.get(), st.st_mode & ~mode_t(0222));
    } else if (result != 0) {
        return dos_fail(r, dos_error_of(result));
    }
    r.ax = static_cast<uint16_t>(take_handle(fd.release(), ACCESS_READ_WRITE, path.drive, Stamp::DUE));
    dos_succeed(r);
}

void DosFiles::open(Regs& r)
{
    uint8_t access = r.al() & 0x07;
    if (access > ACCESS_READ_WRITE)
        return dos_fail(r, DOSERR_INVALID_ACCESS);
    DosPath path;
    DriveAccess kind = access == ACCESS_READ ? DriveAccess::READ : DriveAccess::WRITE;
    if (uint16_t err = dos_.path_argument(r, r.ds, r.dx, LastPart::NAME, kind, path))
        return dos_fail(r, err);
    static constexpr int FLAGS[] = {O_RDONLY, O_WRONLY, O_RDWR};
    HostFd fd;
    int result = open_existing(dos_.drives(), path, FLAGS[access], [&](const DosEntry& entry) -> uint16_t {
        if (entry.is_directory() || (access != ACCESS_READ && (entry.attr & DOSATTR_READ_ONLY)))
            return DOSERR_ACCESS_DENIED;
        return free_handle() < 0 ? DOSERR_TOO_MANY_OPEN_FILES : DOSERR_NONE;
    }, fd);
    if (result != 0)
        return dos_fail(r, dos_error_of(result));
    r.ax = static_cast<uint16_t>(take_handle(fd.release(), access, path.drive, Stamp::NOT_DUE));
    dos_succeed(r);
}

void DosFiles::close(Regs& r)
{
    OpenFile* f = handle(r);
    if (!f)
        return;
    if (f->fd >= 0) {
        // A time the host refuses to take (another user's file) costs the
        // program nothing: the data is written, the handle is free.
        stamp(*f);
        ::close(f->fd);
    }
    *f = OpenFile{};
    sync_table();
    dos_succeed(r);
}

void DosFiles::read(Regs& r)
{
    OpenFile* f = handle_for(r, ACCESS_WRITE);
    if (!f)
        return;
    // Never more than the caller's buffer holds: the rest stays in the file.
    std::vector<uint8_t> data(caller_room(r, r.cx));
    size_t got = 0;
    if (data.empty()) {
        r.ax = 0;
        return dos_succeed(r);
    }
    // AUX and PRN match neither branch, so got stays 0 and the caller sees an end of file.
    if (f->device == Device::CONSOLE) {
        got = dos_.console().read_cooked(data.data(), data.size());
    } else if (f->device == Device::NONE) {
        // The host may return fewer bytes than asked for, while a DOS program takes a short count
        // to mean the end of the file. The loop goes on until the buffer is full or read returns
        // 0.
        while (got < data.size()) {
            ssize_t n = ::read(f->fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return dos_fail(r, dos_error_from_errno(errno));
            if (n == 0)
                break;
            got += static_cast<size_t>(n);
        }
    }
    copy_to_caller(r, r.ds, r.dx, data.data(), got);
    r.ax = static_cast<uint16_t>(got);
    dos_succeed(r);
}

void DosFiles::write(Regs& r)
{
    OpenFile* f = handle_for(r, ACCESS_READ);
    if (!f)
        return;
    std::vector<uint8_t> data(caller_room(r, r.cx));
    copy_from_caller(r, r.ds, r.dx, data.data(), data.size());
    if (f->device == Device::CONSOLE)
        dos_.console().write(data.data(), data.size());
    if (f->device != Device::NONE) {
        r.ax = static_cast<uint16_t>(data.size());
        return dos_succeed(r);
    }
    f->state->written = true;
    f->state->stamp_due = true;
    if (data.empty()) {
        // Writing nothing sets the file's end at the current position.
        off_t at = lseek(f->fd, 0, SEEK_CUR);
        if (at < 0 || ftruncate(f->fd, at) != 0)
            return dos_fail(r, dos_error_from_errno(errno));
        r.ax = 0;
        return dos_succeed(r);
    }
    size_t put = 0;
    while (put < data.size()) {
        ssize_t n = ::write(f->fd, data.data() + put, data.size() - put);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && put == 0 && errno != ENOSPC)
            return dos_fail(r, dos_error_from_errno(errno));
        if (n <= 0)
            break;   // a full disk shows as a short count, as on DOS
        put += static_cast<size_t>(n);
    }
    r.ax = static_cast<uint16_t>(put);
    dos_succeed(r);
}

void DosFiles::erase(Regs& r)
{
    DosPath path;
    if (uint16_t err = dos_.path_argument(r, r.ds, r.dx, LastPart::NAME, DriveAccess::WRITE, path))
        return dos_fail(r, err);
    DosEntry entry;
    HostPlace place;
    if (uint16_t err = dos_.drives().locate(path, entry, place))
        return dos_fail(r, err);
    if (entry.is_directory() || (entry.attr & DOSATTR_READ_ONLY))
        return dos_fail(r, DOSERR_ACCESS_DENIED);
    // A link goes itself; what it leads to stays.
    if (unlinkat(place.dir(), place.name.c_str(), 0) != 0)
        return dos_fail(r, dos_error_from_errno(errno));
    // The directory's contents are different now, so the drive map is told, but only once the host
    // has really removed the file.
    dos_.drives().changed(place.chain);
    dos_succeed(r);
}

void DosFiles::seek(Regs& r)
{
    OpenFile* f = handle(r);
    if (!f)
        return;
    if (r.al() > 2)
        return dos_fail(r, DOSERR_INVALID_FUNCTION);
    // Devices have no position, so a seek on them succeeds and answers 0.
    if (f->device != Device::NONE) {
        r.ax = r.dx = 0;
        return dos_succeed(r);
    }
    // CX:DX is a signed 32-bit distance. CX = 0xFFFF and DX = 0xFFF0 make -16, which from the end
    // of a 100-byte file (AL = 2) gives position 84, returned as DX = 0 and AX = 84.
    int64_t offset = static_cast<int32_t>((uint32_t(r.cx) << 16) | r.dx);
    int64_t base = 0;
    if (r.al() == 1) {
        base = lseek(f->fd, 0, SEEK_CUR);
    } else if (r.al() == 2) {
        struct stat st {};
        base = fstat(f->fd, &st) == 0 ? st.st_size : -1;
    }
    if (base < 0)
        return dos_fail(r, dos_error_from_errno(errno));
    // DOS positions are 32 bits; one before the start is refused rather
    // than wrapped, so a later write cannot make a 4 GiB file.
    int64_t target = base + offset;
    if (target < 0 || target > int64_t{0xFFFFFFFF})
        return dos_fail(r, DOSERR_SEEK_ERROR);
    if (lseek(f->fd, static_cast<off_t>(target), SEEK_SET) < 0)
        return dos_fail(r, dos_error_from_errno(errno));
    r.ax = static_cast<uint16_t>(target);
    r.dx = static_cast<uint16_t>(target >> 16);
    dos_succeed(r);
}

void DosFiles::attributes(Regs& r)
{
    if (r.al() > 1)
        return dos_fail(r, DOSERR_INVALID_FUNCTION);
    bool setting = r.al() == 1;
    DosPath path;
    DriveAccess kind = setting ? DriveAccess::WRITE : DriveAccess::READ;
    if (uint16_t err = dos_.path_argument(r, r.ds, r.dx, LastPart::NAME, kind, path))
        return dos_fail(r, err);
    DosEntry entry;
    HostPlace place;
    if (uint16_t err = dos_.drives().locate(path, entry, place))
        return dos_fail(r, err);
    if (!setting) {
        r.cx = r.ax = entry.attr;
        return dos_succeed(r);
    }
    uint16_t wanted = r.cx;
    if ((wanted & DOSATTR_VOLUME) || (!entry.is_directory() && (wanted & DOSATTR_DIRECTORY)))
        return dos_fail(r, DOSERR_ACCESS_DENIED);
    // Only the read-only bit has a host counterpart: the write permissions.
    struct stat st {};
    // Unlike erase, this acts on the file a link leads to. A directory, or anything that is not a
    // regular file, is left as it is and the call still succeeds.
    if (!entry.is_directory() && dos_.drives().follow(place) == DOSERR_NONE && !place.name.empty() &&
        fstatat(place.dir(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
        mode_t mode = st.st_mode & 07777;
        // Setting read-only turns 0644 into 0444. Clearing it gives write permission to the owner
        // alone, so 0444 becomes 0644; a file somebody can already write keeps its mode.
        if (wanted & DOSATTR_READ_ONLY)
            mode &= ~mode_t(0222);
        else if ((mode & 0222) == 0)
            mode |= S_IWUSR;
        if (int err = change_mode(place, mode))
            return dos_fail(r, dos_error_from_errno(err));
    }
    dos_succeed(r);
}

void DosFiles::ioctl(Regs& r)
{
    switch (r.al()) {
    case 0x00: { // get device information
        OpenFile* f = handle(r);
        if (!f)
            return;
        switch (f->device) {
        case Device::CONSOLE: r.dx = DEVINFO_CONSOLE; break;
        case Device::AUX: r.dx = DEVINFO_AUX; break;
        case Device::PRINTER: r.dx = DEVINFO_PRINTER; break;
        case Device::NONE:
            r.dx = static_cast<uint16_t>(f->drive | (f->state->written ? 0 : DEVINFO_NOT_WRITTEN));
            break;
        }
        r.ax = r.dx;
        return dos_succeed(r);
    }
    case 0x01: { // set device information
        OpenFile* f = handle(r);
        if (!f)
            return;
        if (f->device == Device::NONE || r.dh() != 0)
            return dos_fail(r, DOSERR_INVALID_FUNCTION);
        return dos_succeed(r);
    }
    case 0x08:   // is the drive's medium removable
    case 0x09: { // is the drive remote
        int drive = r.bl() == 0 ? dos_.drives().current_drive() : r.bl() - 1;
        DriveKind kind = dos_.drives().kind(drive);
        if (kind == DriveKind::ABSENT)
            return dos_fail(r, DOSERR_INVALID_DRIVE);
        if (r.al() == 0x08)
            r.ax = kind == DriveKind::DISKETTE ? 0 : 1;
        else
            r.dx = 0;
        return dos_succeed(r);
    }
    default:
        return dos_fail(r, DOSERR_INVALID_FUNCTION);
    }
}

void DosFiles::duplicate(Regs& r)
{
    OpenFile* f = handle(r);
    if (!f)
        return;
    int h = free_handle();
    if (h < 0)
        return dos_fail(r, DOSERR_TOO_MANY_OPEN_FILES);
    OpenFile copy = *f;
    if (copy.fd >= 0) {
        // The new descriptor shares its file position with the old one, so a seek or read through
        // either handle moves both, yet each can be closed by itself.
        copy.fd = fcntl(f->fd, F_DUPFD_CLOEXEC, 0);
        if (copy.fd < 0)
            return dos_fail(r, dos_error_from_errno(errno));
    }
    handles_[static_cast<size_t>(h)] = copy;
    sync_table();
    r.ax = static_cast<uint16_t>(h);
    dos_succeed(r);
}

void DosFiles::rename(Regs& r)
{
    DosPath from;
    if (uint16_t err = dos_.path_argument(r, r.ds, r.dx, LastPart::NAME, DriveAccess::WRITE, from))
        return dos_fail(r, err);
    // A copy is changed so that path_argument can read the second name from its own place while
    // results and errors still go to r.
    Regs second = r;
    if (r.host_buffer) {
        // The new name follows the old one's zero, inside the same buffer.
        char* old_name = static_cast<char*>(r.host_buffer);
        // With "OLD.TXT" in the buffer, used is 8, seven letters and the zero, and the new name
        // starts at offset 8.
        size_t used = strnlen(old_name, caller_room(r, DOS_MAX_PATH + 1)) + 1;
        second.host_buffer = old_name + used;
        if (r.host_buffer_size != 0) {
            if (used >= r.host_buffer_size)
                return dos_fail(r, DOSERR_PATH_NOT_FOUND);
            second.host_buffer_size = r.host_buffer_size - used;
        }
    }
    DosPath to;
    if (uint16_t err = dos_.path_argument(second, r.es, r.di, LastPart::NAME, DriveAccess::WRITE, to))
        return dos_fail(r, err);
    if (to.drive != from.drive)
        return dos_fail(r, DOSERR_NOT_SAME_DEVICE);

    DriveMap& drives = dos_.drives();
    DosEntry entry;
    HostPlace old_place;
    if (uint16_t err = drives.locate(from, entry, old_place))
        return dos_fail(r, err);
    // A directory can be renamed only within its parent, while a file may move to another
    // directory of the same drive.
    if (to.parts.empty() || (entry.is_directory() && to.parent().parts != from.parent().parts))
        return dos_fail(r, DOSERR_ACCESS_DENIED);
    DirChain new_dir;
    if (uint16_t err = drives.open_directory(to.parent(), new_dir))
        return dos_fail(r, err);
    DosEntry other;
    HostPlace existing;
    // This refuses a target that already exists; rename_no_replace then covers one created after
    // the lookup, where the host supports that.
    if (drives.locate(to, other, existing) == DOSERR_NONE)
        return dos_fail(r, DOSERR_ACCESS_DENIED);
    // A link is renamed itself, as erase removes it.
    if (int err = rename_no_replace(old_place.dir(), old_place.name.c_str(), new_dir.back().fd.get(), to.leaf().c_str()))
        return dos_fail(r, err == EEXIST ? DOSERR_ACCESS_DENIED : dos_error_from_errno(err));
    // The entry left one directory and arrived in another, so both are reported.
    drives.changed(old_place.chain);
    drives.changed(new_dir);
    dos_succeed(r);
}

void DosFiles::file_time(Regs& r)
{
    OpenFile* f = handle(r);
    if (!f)
        return;
    if (r.al() > 1)
        return dos_fail(r, DOSERR_INVALID_FUNCTION);
    if (f->device != Device::NONE) {
        // A device has no entry: it is always now, and setting is ignored.
        if (r.al() == 0) {
            PackedTime packed = pack_dos_time(dos_.date_time());
            r.cx = packed.time;
            r.dx = packed.date;
        }
        return dos_succeed(r);
    }
    FileState& state = *f->state;
    if (r.al() == 0) {
        // A changed file tells the time its close would give it.
        PackedTime packed;
        struct stat st {};
        if (state.set_time)
            packed = *state.set_time;
        else if (state.stamp_due || fstat(f->fd, &st) != 0)
            packed = pack_dos_time(dos_.date_time());
        else
            packed = pack_dos_time(st.st_mtime);
        r.cx = packed.time;
        r.dx = packed.date;
        return dos_succeed(r);
    }
    // A time the host refuses leaves the file as it was, change due and all.
    FileState before = state;
    state.set_time = PackedTime{r.cx, r.dx};
    state.stamp_due = true;
    if (int err = stamp(*f)) {
        state = before;
        return dos_fail(r, dos_error_from_errno(err));
    }
    dos_succeed(r);
}

void DosFiles::commit(Regs& r)
{
    OpenFile* f = handle(r);
    if (!f)
        return;
    if (f->device != Device::NONE)
        return dos_succeed(r);
    stamp(*f);
    if (fsync(f->fd) != 0 && errno != EINVAL)
        return dos_fail(r, dos_error_from_errno(errno));
    dos_succeed(r);
}

} // namespace pc
