// The path operations of the file and directory dialogs, all on DOS through
// interrupt 0x21: splitting and expanding paths, the tests a typed name must
// pass, the current directory, and searching a directory for its entries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// Paths handed to the framework are at most this long.
inline constexpr size_t MAX_PATH_LENGTH = 79;
// The longest current directory DOS reports, with its drive.
inline constexpr size_t MAX_DIRECTORY_LENGTH = 67;

// Attribute bits of a directory entry.
inline constexpr uint8_t FILE_ATTR_READ_ONLY = 0x01;
inline constexpr uint8_t FILE_ATTR_HIDDEN = 0x02;
inline constexpr uint8_t FILE_ATTR_SYSTEM = 0x04;
inline constexpr uint8_t FILE_ATTR_DIRECTORY = 0x10;
inline constexpr uint8_t FILE_ATTR_ARCHIVE = 0x20;

struct PathParts {
    std::string dir;    // with its trailing backslash (or drive colon), may be empty
    std::string name;   // at most 8 characters
    std::string ext;    // with its dot, at most 4 characters
};

PathParts split_path(std::string_view path);

// `path` made absolute against a current drive and directory ("C" and
// "DIR\SUB", no leading backslash), upper-cased, with "." and ".." taken
// out. `current_dir_of` answers the current directory of another drive.
std::string expand_path_with(std::string_view path, char current_drive,
                             std::string (*current_dir_of)(char drive));
// The same against the DOS current drive and directories.
std::string expand_path(std::string_view path);

// The text holds a ? or a *.
bool is_wild(std::string_view text);

// The drive answers the free-space query. A diskette drive without a disk
// asks the user through the critical-error handler first.
bool drive_valid(char letter);

// The path names an existing directory, or the root of a drive that answers.
bool path_valid(std::string_view path);

// A search for the path finds a directory. A root has no entry of its
// own to find, so it is not one here, and its drive is left untouched.
bool is_directory(std::string_view path);

// The letter of the current drive.
char current_drive_letter();

// The current directory of the current drive with its drive letter, and a
// backslash after it unless it is a root.
std::string current_directory();

// The directory part is empty or valid, and neither it nor the name holds
// a character DOS refuses in a name.
bool valid_file_name(std::string_view path);

// `dir` ending in a backslash, never in two.
std::string with_backslash(std::string_view dir);
// `dir` without its final backslash, unless it is no more than a root
// such as C:\.
std::string without_backslash(std::string_view dir);

// Makes the directory the current one of its drive, and its drive the
// current drive. False, with nothing changed, when DOS refuses the path.
bool change_directory(std::string_view path);

// A packed DOS date (high word) and time (low word) taken apart.
struct UnpackedTime {
    int year = 1980;
    int month = 1;    // as stored: 0-15, of which 1-12 name a month
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
UnpackedTime unpack_time(uint32_t packed);

// The entries matching a pattern and an attribute mask, one at a time.
// The search has a transfer area of its own and puts back the program's
// when it ends, so searches may run inside one another.
class DirectorySearch {
public:
    DirectorySearch(std::string_view pattern, uint8_t attr_mask);
    ~DirectorySearch();
    DirectorySearch(const DirectorySearch&) = delete;
    DirectorySearch& operator=(const DirectorySearch&) = delete;

    // An entry is at hand; false once the last one has gone by.
    bool found() const { return found_; }
    // Moves to the next entry; false when none is left.
    bool next();

    uint8_t attr() const;
    uint32_t time() const;   // date in the high word, time in the low one
    uint32_t size() const;
    std::string_view name() const;
    bool is_directory() const { return (attr() & FILE_ATTR_DIRECTORY) != 0; }

private:
    void use_own_area();
    void restore_area();

    static constexpr size_t AREA_SIZE = 43;
    std::array<uint8_t, AREA_SIZE> area_{};
    // The program's transfer area as DOS reported it.
    uint16_t saved_seg_ = 0;
    uint16_t saved_off_ = 0;
    void* saved_host_ = nullptr;
    size_t saved_host_size_ = 0;
    bool found_ = false;
};

} // namespace corvane
