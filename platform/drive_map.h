// The drives DOS shows: A: and B: are diskette drives without a diskette,
// C: and the letters after it are host directories, and Z: is the PC's own
// read-only drive of built-in files. Paths are parsed the
// DOS way; names are looked up in each host directory's listing with 8.3
// names and aliases, and reached below the drive's root, never outside it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/builtin_drive.h"
#include "platform/config.h"
#include "platform/dos_names.h"
#include "platform/drive_root.h"
#include "platform/folder_cache.h"

namespace pc {

inline constexpr int DRIVE_COUNT = 26;
inline constexpr int DRIVE_A = 0;
inline constexpr int DRIVE_B = 1;
inline constexpr int DRIVE_C = 2;
inline constexpr int DOS_MIN_LAST_DRIVE = 5;      // drive letters A: to E: always count
inline constexpr size_t DOS_MAX_PATH = 127;       // longest path string DOS accepts
inline constexpr size_t DOS_MAX_DIRECTORY = 64;   // longest current directory, drive excluded

inline constexpr uint8_t DOSATTR_READ_ONLY = 0x01;
inline constexpr uint8_t DOSATTR_HIDDEN = 0x02;
inline constexpr uint8_t DOSATTR_SYSTEM = 0x04;
inline constexpr uint8_t DOSATTR_VOLUME = 0x08;
inline constexpr uint8_t DOSATTR_DIRECTORY = 0x10;
inline constexpr uint8_t DOSATTR_ARCHIVE = 0x20;

enum class DriveKind { ABSENT, DISKETTE, HOST, BUILT_IN };

// One entry of a directory as DOS sees it.
struct DosEntry {
    std::string dos_name;
    std::string host_name;   // empty for "." and ".."
    uint8_t attr = 0;
    PackedTime stamp;
    uint32_t size = 0;

    bool is_directory() const { return (attr & DOSATTR_DIRECTORY) != 0; }
};

// A normalised absolute DOS path: the drive (0 = A:) and the names below
// its root, each in canonical 8.3 form (the last may be a pattern).
struct DosPath {
    int drive = DRIVE_C;
    std::vector<std::string> parts;

    std::string text() const;   // "C:\WORK\SRC"
    DosPath parent() const;
    const std::string& leaf() const { return parts.back(); }
};

enum class LastPart { NAME, PATTERN };

// An entry of a drive reached below its root: the directories down to the
// one that holds it, each held open, and its host name there (empty for the
// last directory itself). Calls on it use the descriptors, so nothing done
// to the host's paths meanwhile can take them out of the drive.
struct HostPlace {
    int drive = DRIVE_C;
    DirChain chain;
    std::string name;

    int dir() const { return chain.back().fd.get(); }
    std::string path() const;
};

class DriveMap {
public:
    explicit DriveMap(const MachineConfig& config);

    DriveKind kind(int drive) const;
    bool is_valid(int drive) const { return kind(drive) != DriveKind::ABSENT; }
    int last_drive() const;

    int current_drive() const { return current_drive_; }
    bool select_drive(int drive);
    const std::vector<std::string>& current_directory(int drive) const;
    void set_current_directory(int drive, std::vector<std::string> parts);

    // Mounting: false (or -1) when the host directory does not exist, or
    // the letter is the built-in drive's.
    bool mount(int drive, const std::string& host_dir);
    int mount_next_free(const std::string& host_dir);
    const std::string& host_root(int drive) const;

    // Path text -> DosPath, relative to the drive's current directory.
    // Errors: DOSERR_INVALID_DRIVE, DOSERR_PATH_NOT_FOUND.
    uint16_t parse(std::string_view text, LastPart last, DosPath& out) const;

    // The entries of a directory: "." and ".." below the root, then every
    // host entry that DOS can reach. DOSERR_PATH_NOT_FOUND when absent.
    uint16_t list(const DosPath& dir, std::vector<DosEntry>& out) const;
    // The host directory a DOS directory stands for, held open.
    uint16_t open_directory(const DosPath& dir, DirChain& out) const;
    // The entry a path names and its place, the name itself (a link stays a
    // link there, as erase and rename want it). DOSERR_FILE_NOT_FOUND when
    // the last name is missing, DOSERR_PATH_NOT_FOUND when a directory on
    // the way is.
    uint16_t locate(const DosPath& path, DosEntry& entry, HostPlace& place) const;
    // A place's links followed, below the root, to what it stands for.
    // DOSERR_FILE_NOT_FOUND when the link leads nowhere or out of the drive.
    uint16_t follow(HostPlace& place) const;
    // Opens the file a place stands for: only a regular file, its links
    // followed below the root; `flags` as for the host's open, without
    // O_CREAT. 0 or an errno value; ELOOP when a link took the place of a
    // name meanwhile, and the caller may look the path up again.
    int open_file(HostPlace place, int flags, HostFd& out) const;
    // The entry a path names with the host path of what it stands for, for
    // what needs a path (a host program run by DOS).
    uint16_t find(const DosPath& path, std::string& host, DosEntry& entry) const;
    // A DOS call changed the directory the chain ends in.
    void changed(const DirChain& dir) const { folders_.changed(dir); }

    // A host path from the command line as a DOS path; its directory is
    // mounted on the next free letter when no drive holds it. Wildcards in
    // the last name are kept.
    std::string dos_path_for(const std::string& host_path);

    // The running program's own file is shown as NAME.EXE when its host
    // name has no extension, as DOS knows programs.
    void set_program_file(const std::string& host_path);

private:
    struct Drive {
        DriveKind kind = DriveKind::ABSENT;
        DriveRoot root;
        std::vector<std::string> cwd;
    };

    int drive_holding(const std::string& canonical, std::vector<std::string>& below) const;
    bool describe(const DriveRoot& root, const HostPlace& place, DosEntry& entry) const;
    const DriveRoot* root_of(int drive) const;

    std::array<Drive, DRIVE_COUNT> drives_;
    int current_drive_ = DRIVE_C;
    mutable FolderCache folders_;
};

} // namespace pc
