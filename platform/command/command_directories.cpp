// The commands on drives and directories: a drive change, DIR with its
// wide and paged forms, CD, MD and RD.
#include "platform/command/command_interpreter.h"

#include "platform/bios_data.h"
#include "platform/command/messages.h"
#include "platform/dos_errors.h"
#include "platform/drive_map.h"
#include "platform/memory.h"

namespace pc::command {

namespace {

constexpr size_t WIDE_COLUMNS = 5;
// COUNT_WIDTH and BYTES_WIDTH must be used together: the free-space line is padded to COUNT_WIDTH
// plus the length of MSG_FILES plus BYTES_WIDTH, so its number ends in the same column as the byte
// total above it.
constexpr size_t COUNT_WIDTH = 9;
constexpr size_t BYTES_WIDTH = 14;
constexpr int DEFAULT_ROWS = 25;

} // namespace

void CommandInterpreter::change_drive(int drive)
{
    int before = dos_.current_drive();
    if (dos_.select_drive(drive) != DOSERR_NONE) {
        say(MSG_INVALID_DRIVE);
        return;
    }
    // The drive is looked at now, so a diskette drive without a diskette
    // asks its question here; answered Fail or Abort, the old drive stays.
    std::string here = std::string(1, static_cast<char>('A' + drive)) + ":.";
    // Only codes from DOSERR_CRITICAL_BASE up bring the old drive back. An ordinary error from
    // changing to, say, "C:." leaves the new drive selected.
    if (dos_.change_directory(here) >= DOSERR_CRITICAL_BASE)
        dos_.select_drive(before);
    blank_after_ = false;
}

// Works in three stages: settle the pattern, start the search, then print heading, entries and
// totals. Nearly all output goes through the local `line`, whose false result ends the command at
// once, so a new line of output should go through it too.
void CommandInterpreter::dir(const Arguments& args)
{
    bool wide = false;
    bool paged = false;
    for (const std::string& s : args.switches) {
        if (s == "W") {
            wide = true;
        } else if (s == "P") {
            paged = true;
        } else {
            say(std::string(MSG_INVALID_SWITCH) + " - /" + s);
            return;
        }
    }
    if (too_many(args, 1))
        return;

    // With no word the pattern starts empty, and a directory name is widened to the files in it.
    // Only a plain name without a dot gets the added extension.
    std::string pattern = args.words.empty() ? std::string() : args.words.front();
    if (pattern.empty() || is_directory(pattern))
        pattern = every_file_in(pattern);
    else if (name_part(pattern).find('.') == std::string_view::npos) {
        pattern += ".*";   // "DIR README" lists README.* as well
    }
    // Tested once the lookups above are done, so an abort during them asks nothing more of DOS.
    if (abort_)
        return;
    int drive = drive_of(pattern);
    std::string unused;
    // The directory itself is not wanted, only whether the drive exists. Other errors pass on to
    // the search below, which deals with them.
    if (drive >= 0 && dos_.current_directory(drive, unused) == DOSERR_INVALID_DRIVE) {
        say(MSG_INVALID_DRIVE);
        return;
    }
    // A negative drive means the pattern named none. The heading and the free-space figure need a
    // real one.
    if (drive < 0)
        drive = dos_.current_drive();
    std::string folder = full_path(directory_part(pattern));

    FoundEntry entry;
    // The search starts before anything is printed, so a critical error leaves no heading behind.
    // A plain "not found" stays in `err` until the heading is out.
    uint16_t err = dos_.find_first(pattern, DOSATTR_DIRECTORY, entry);
    if (err >= DOSERR_CRITICAL_BASE || abort_)
        return;   // the user has been asked about the drive already
    // The BIOS byte holds rows - 1: 24 gives 25 rows, while an unset 0 gives 1 and falls back to
    // DEFAULT_ROWS.
    int rows = peek8(BDA_VIDEO_ROWS) + 1;
    if (rows <= 1)
        rows = DEFAULT_ROWS;
    int lines = 0;
    // One line out; with /P a full screen waits for a key first. False
    // once the listing is to stop.
    auto line = [&](std::string_view text) {
        if (paged && lines >= rows - 1) {
            dos_.write(MSG_PRESS_ANY_KEY);
            uint8_t key = 0;
            if (!wait_key(key))
                return false;
            // An extended key arrives as a zero and then a second byte. Both are taken, or the
            // second would be read later as a key of its own.
            if (key == 0 && !wait_key(key))
                return false;
            dos_.write("\r\n");
            say(std::string(MSG_CONTINUING) + folder + ")");
            lines = 1;
        }
        say(text);
        ++lines;
        return !stopped();
    };

    std::string letter(1, static_cast<char>('A' + drive));
    dos_.write("\r\n");
    if (!line(std::string(MSG_VOLUME) + letter + std::string(MSG_NO_LABEL)) ||
        !line(std::string(MSG_DIRECTORY_OF) + folder) || !line(""))
        return;
    if (err != DOSERR_NONE) {
        say(err == DOSERR_PATH_NOT_FOUND ? MSG_PATH_NOT_FOUND : MSG_FILE_NOT_FOUND);
        return;
    }

    size_t count = 0;
    uint64_t bytes = 0;
    std::string row;
    for (; err == DOSERR_NONE; err = dos_.find_next(entry)) {
        ++count;
        // Directories count as entries in the total but add no bytes.
        if (!entry.is_directory())
            bytes += entry.size;
        if (wide) {
            row += wide_listing_cell(entry.name, entry.is_directory());
            // `count` already includes this entry, so the fifth, tenth and so on complete a row.
            if (count % WIDE_COLUMNS == 0) {
                // A full row would reach the last column and move the
                // cursor to the next row by itself.
                row.erase(row.find_last_not_of(' ') + 1);
                if (!line(row))
                    return;
                row.clear();
            }
        } else if (!line(listing_line(entry.name, entry.is_directory(), entry.size, entry.date, entry.time))) {
            return;
        }
    }
    // Names left over from an unfinished row: 7 entries give one full row above and a row of 2
    // here.
    if (!row.empty() && !line(row))
        return;
    if (stopped())
        return;
    if (!line(right_aligned(std::to_string(count), COUNT_WIDTH) + std::string(MSG_FILES) +
              right_aligned(with_thousands(bytes), BYTES_WIDTH) + std::string(MSG_BYTES)))
        return;
    FreeSpace space = dos_.free_space(drive);
    // When DOS cannot tell the free space, the line is left out rather than shown as zero.
    if (space.valid)
        line(right_aligned(with_thousands(space.free_bytes), COUNT_WIDTH + MSG_FILES.size() + BYTES_WIDTH) +
             std::string(MSG_BYTES_FREE));
}

void CommandInterpreter::cd(const Arguments& args)
{
    if (!no_switches(args) || too_many(args, 1))
        return;
    std::string target = args.words.empty() ? std::string() : args.words.front();
    int drive = drive_of(target);
    // A bare CD, or a drive alone such as "C:", shows the directory instead of changing it. "C:\"
    // has three characters, so it goes on to the change below.
    if (target.empty() || (drive >= 0 && target.size() == 2)) {
        if (drive < 0)
            drive = dos_.current_drive();
        std::string directory;
        uint16_t err = dos_.current_directory(drive, directory);
        // `report` answers true once it has told the user of an error, so the path is shown only
        // on success.
        if (err == DOSERR_INVALID_DRIVE)
            say(MSG_INVALID_DRIVE);
        else if (!report(err, MSG_INVALID_DRIVE))
            say(std::string(1, static_cast<char>('A' + drive)) + ":\\" + directory);
        return;
    }
    report(dos_.change_directory(target), MSG_INVALID_DIRECTORY);
}

void CommandInterpreter::md(const Arguments& args)
{
    if (!takes(args, 1))
        return;
    report(dos_.make_directory(args.words.front()), MSG_UNABLE_TO_CREATE_DIRECTORY);
}

void CommandInterpreter::rd(const Arguments& args)
{
    if (!takes(args, 1))
        return;
    const std::string& target = args.words.front();
    uint16_t err = dos_.remove_directory(target);
    // This one error names the directory in its message, so it is taken out before the general
    // report.
    if (err == DOSERR_REMOVE_CURRENT_DIRECTORY)
        say(std::string(MSG_REMOVE_CURRENT_DIRECTORY) + " - " + upper_case(target));
    else
        report(err, MSG_CANNOT_REMOVE_DIRECTORY);
}

} // namespace pc::command
