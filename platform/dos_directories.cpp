/*
 * Serves the INT 21h calls for drives, directories and file searches by turning register arguments
 * into work on the shared drive map and the host's file system. Calls that take a path first have
 * Dos parse it and reach its drive. Find first collects its matches at once and keeps them here
 * under a number; that number and the next index go into the disk transfer area, from which find
 * next picks up the search. Find next therefore depends on an earlier find first and on the area
 * still holding what that call left.
 */
#include "platform/dos_directories.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos.h"
#include "platform/dos_call.h"
#include "platform/dos_errors.h"

namespace pc {

namespace {

// Searches are kept for find next; DOS has no "search done", so the
// oldest are forgotten once this many are open.
constexpr size_t MAX_SEARCHES = 64;
constexpr uint16_t SECTOR_BYTES = 512;
constexpr uint16_t SECTORS_PER_CLUSTER = 64;
constexpr uint16_t MAX_CLUSTERS = 0xFFFF;
constexpr uint16_t FREE_SPACE_INVALID = 0xFFFF;
constexpr uint8_t SEARCHABLE_ATTRS = DOSATTR_HIDDEN | DOSATTR_SYSTEM | DOSATTR_DIRECTORY;

// Hidden, system and directory entries are found only when the mask asks
// for them; read-only and archive never keep an entry out.
bool attr_selected(uint8_t attr, uint8_t mask)
{
    // A bit set in the entry but missing from the mask rejects it: a hidden directory needs both
    // bits in the mask, while a plain file passes under any mask.
    return (attr & SEARCHABLE_ATTRS & ~mask) == 0;
}

// Callers count drives from 1, with 0 for the current one, and the drive map counts from 0: DL = 3
// gives 2, which is C:.
int drive_number(Dos& dos, uint8_t dl)
{
    return dl == 0 ? dos.drives().current_drive() : dl - 1;
}

} // namespace

DosDirectories::DosDirectories(Dos& dos) : dos_(dos) {}

void DosDirectories::select_drive(Regs& r)
{
    dos_.drives().select_drive(r.dl());
    r.set_al(static_cast<uint8_t>(dos_.drives().last_drive()));
}

void DosDirectories::current_drive(Regs& r)
{
    r.set_al(static_cast<uint8_t>(dos_.drives().current_drive()));
}

void DosDirectories::free_space(Regs& r)
{
    int drive = drive_number(dos_, r.dl());
    // Failure is told by AX = 0xFFFF alone; the carry flag is not touched.
    if (dos_.reach_drive(drive, DriveAccess::READ) != DOSERR_NONE) {
        r.ax = FREE_SPACE_INVALID;
        return;
    }
    struct statvfs vfs {};
    uint64_t free_bytes = 0;
    uint64_t total_bytes = 0;
    // If the host cannot answer, both byte counts stay 0 and the call reports zero clusters, not
    // an error.
    if (statvfs(dos_.drives().host_root(drive).c_str(), &vfs) == 0) {
        free_bytes = uint64_t(vfs.f_bavail) * vfs.f_frsize;
        total_bytes = uint64_t(vfs.f_blocks) * vfs.f_frsize;
    }
    // A 16-bit cluster count of 32 KiB clusters tells of at most 2 GiB.
    constexpr uint64_t cluster = uint64_t(SECTOR_BYTES) * SECTORS_PER_CLUSTER;
    r.ax = SECTORS_PER_CLUSTER;
    // The cap keeps the cast from wrapping: 10 GiB free is 327680 clusters, which 16 bits would
    // cut to 0, so 65535 is reported.
    r.bx = static_cast<uint16_t>(std::min<uint64_t>(free_bytes / cluster, MAX_CLUSTERS));
    r.cx = SECTOR_BYTES;
    r.dx = static_cast<uint16_t>(std::min<uint64_t>(total_bytes / cluster, MAX_CLUSTERS));
}

void DosDirectories::make_directory(Regs& r)
{
    DosPath path;
    if (uint16_t err = dos_.path_argument(r, r.ds, r.dx, LastPart::NAME, DriveAccess::WRITE, path))
        return dos_fail(r, err);
    if (path.parts.empty())
        return dos_fail(r, DOSERR_ACCESS_DENIED);
    DriveMap& drives = dos_.drives();
    DosEntry entry;
    HostPlace place;
    uint16_t err = drives.locate(path, entry, place);
    // A name already taken, by a file or a directory, refuses the call. Only "file not found" lets
    // the creation go on; other errors pass to the caller.
    if (err == DOSERR_NONE)
        return dos_fail(r, DOSERR_ACCESS_DENIED);
    if (err != DOSERR_FILE_NOT_FOUND)
        return dos_fail(r, err);
    DirChain parent;
    if (uint16_t dir_err = drives.open_directory(path.parent(), parent))
        return dos_fail(r, dir_err);
    if (mkdirat(parent.back().fd.get(), path.leaf().c_str(), 0777) != 0)
        return dos_fail(r, dos_error_from_errno(errno));
    drives.changed(parent);
    dos_succeed(r);
}

void DosDirectories::remove_directory(Regs& r)
{
    DosPath path;
    if (uint16_t err = dos_.path_argument(r, r.ds, r.dx, LastPart::NAME, DriveAccess::WRITE, path))
        return dos_fail(r, err);
    DriveMap& drives = dos_.drives();
    const std::vector<std::string>& cwd = drives.current_directory(path.drive);
    // Neither the root nor the drive's current directory (or one above it) can go.
    if (path.parts.empty())
        return dos_fail(r, DOSERR_ACCESS_DENIED);
    // With A\B\C current, removing A\B or A\B\C is refused, while A\X goes on. The size test must
    // come first, as std::equal reads as many parts of cwd as the path has.
    if (cwd.size() >= path.parts.size() && std::equal(path.parts.begin(), path.parts.end(), cwd.begin()))
        return dos_fail(r, DOSERR_REMOVE_CURRENT_DIRECTORY);
    DosEntry entry;
    HostPlace place;
    uint16_t err = drives.locate(path, entry, place);
    if (err != DOSERR_NONE || !entry.is_directory())
        return dos_fail(r, DOSERR_PATH_NOT_FOUND);
    // AT_REMOVEDIR removes empty directories only, so one that still has entries ends as access
    // denied.
    if (unlinkat(place.dir(), place.name.c_str(), AT_REMOVEDIR) != 0)
        return dos_fail(r, errno == ENOENT ? DOSERR_PATH_NOT_FOUND : DOSERR_ACCESS_DENIED);
    drives.changed(place.chain);
    dos_succeed(r);
}

void DosDirectories::change_directory(Regs& r)
{
    DosPath path;
    if (uint16_t err = dos_.path_argument(r, r.ds, r.dx, LastPart::NAME, DriveAccess::READ, path))
        return dos_fail(r, err);
    DirChain dir;
    // Opened only to test that the directory can be reached; the chain is dropped on return and
    // just the names are stored.
    if (uint16_t err = dos_.drives().open_directory(path, dir))
        return dos_fail(r, err);
    // Counts the text current_directory would build, with its zero: GAMES and DOOM give 6 + 5 =
    // 11, the length of GAMES\DOOM plus one.
    size_t length = 0;
    for (const std::string& part : path.parts)
        length += part.size() + 1;
    if (length >= DOS_MAX_DIRECTORY)
        return dos_fail(r, DOSERR_PATH_NOT_FOUND);
    dos_.drives().set_current_directory(path.drive, path.parts);
    dos_succeed(r);
}

void DosDirectories::current_directory(Regs& r)
{
    int drive = drive_number(dos_, r.dl());
    // The drive is not reached, only checked, so this query does not raise the critical error for
    // a missing diskette.
    if (!dos_.drives().is_valid(drive))
        return dos_fail(r, DOSERR_INVALID_DRIVE);
    // The text has no drive letter and no leading backslash, so the root gives just the
    // terminating zero.
    std::string text;
    for (const std::string& part : dos_.drives().current_directory(drive)) {
        if (!text.empty())
            text += '\\';
        text += part;
    }
    copy_to_caller(r, r.ds, r.si, text.c_str(), text.size() + 1);
    r.ax = 0x0100;
    dos_succeed(r);
}

void DosDirectories::find_first(Regs& r)
{
    DosPath path;
    if (uint16_t err = dos_.path_argument(r, r.ds, r.dx, LastPart::PATTERN, DriveAccess::READ, path))
        return dos_fail(r, err);
    if (path.parts.empty())
        return dos_fail(r, DOSERR_PATH_NOT_FOUND);
    std::vector<DosEntry> entries;
    if (uint16_t err = dos_.drives().list(path.parent(), entries))
        return dos_fail(r, err);

    uint8_t mask = r.cl();
    std::string pattern = search_template(path.leaf());
    Search search;
    search.id = next_search_id_++;
    // The volume label alone is asked for: these drives have none.
    if (mask != DOSATTR_VOLUME) {
        // Matches are picked once, so later changes to the directory do not shift the indexes that
        // find next goes by.
        for (DosEntry& entry : entries) {
            if (attr_selected(entry.attr, mask) && template_matches(pattern, entry.dos_name))
                search.matches.push_back(std::move(entry));
        }
    }
    uint8_t drive = static_cast<uint8_t>(path.drive + 1);
    dos_.write_dta(DTA_DRIVE, &drive, 1);
    dos_.write_dta(DTA_TEMPLATE, pattern.data(), DOS_PATTERN_LENGTH);
    dos_.write_dta(DTA_SEARCH_ATTR, &mask, 1);
    // The zero keeps a find next after this failure from resuming an older search whose number was
    // still in the area.
    if (search.matches.empty()) {
        uint32_t none = 0;
        dos_.write_dta(DTA_SEARCH_ID, &none, 4);
        return dos_fail(r, DOSERR_NO_MORE_FILES);
    }
    // The 65th search pushes out the first; a find next for that one then reports no more files.
    if (searches_.size() >= MAX_SEARCHES)
        searches_.pop_front();
    searches_.push_back(std::move(search));
    report(searches_.back(), 0);
    r.ax = 0;
    dos_succeed(r);
}

// The position lives in the transfer area, not here, so a program can interleave searches by
// giving each its own area.
void DosDirectories::find_next(Regs& r)
{
    uint8_t raw[8] = {};
    dos_.read_dta(DTA_SEARCH_ID, raw, sizeof raw);
    uint32_t id = raw[0] | (raw[1] << 8) | (raw[2] << 16) | (uint32_t(raw[3]) << 24);
    uint32_t index = raw[4] | (raw[5] << 8) | (raw[6] << 16) | (uint32_t(raw[7]) << 24);
    auto it = std::find_if(searches_.begin(), searches_.end(), [&](const Search& s) { return s.id == id; });
    // With three matches, find first reports index 0 and stores 1. Two calls here report 1 and 2,
    // and the next reads 3 and fails. Failure leaves the area unwritten, so another call fails the
    // same way.
    if (id == 0 || it == searches_.end() || index >= it->matches.size())
        return dos_fail(r, DOSERR_NO_MORE_FILES);
    report(*it, index);
    r.ax = 0;
    dos_succeed(r);
}

void DosDirectories::report(const Search& search, uint32_t index)
{
    const DosEntry& entry = search.matches[index];
    uint8_t record[DTA_RECORD_SIZE - DTA_SEARCH_ID] = {};
    auto put16 = [&](size_t at, uint16_t v) {
        record[at - DTA_SEARCH_ID] = static_cast<uint8_t>(v);
        record[at - DTA_SEARCH_ID + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, static_cast<uint16_t>(v));
        put16(at + 2, static_cast<uint16_t>(v >> 16));
    };
    put32(DTA_SEARCH_ID, search.id);
    // Storing the index after this one is what moves the search on.
    put32(DTA_NEXT_INDEX, index + 1);
    record[DTA_ATTR - DTA_SEARCH_ID] = entry.attr;
    put16(DTA_TIME, entry.stamp.time);
    put16(DTA_DATE, entry.stamp.date);
    put32(DTA_SIZE, entry.size);
    // Twelve characters hold a full 8.3 name with its dot; the record starts zeroed, so a shorter
    // name is followed by zeros.
    std::copy_n(entry.dos_name.begin(), std::min<size_t>(entry.dos_name.size(), 12), record + (DTA_NAME - DTA_SEARCH_ID));
    dos_.write_dta(DTA_SEARCH_ID, record, sizeof record);
}

} // namespace pc
