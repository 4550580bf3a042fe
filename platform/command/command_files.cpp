// The commands on files: TYPE, COPY (wildcards, to a directory or under
// names made from a wildcard name, several files joined into one), DEL
// (asking first before a whole directory) and REN.
#include "platform/command/command_interpreter.h"

#include <array>

#include "platform/command/messages.h"
#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/drive_map.h"

namespace pc::command {

namespace {

// Buffer size for TYPE and COPY, 16 bits wide like the counts that DOS read and write take.
constexpr uint16_t CHUNK_BYTES = 4096;
constexpr char END_OF_TEXT = 0x1A;
constexpr size_t COUNT_WIDTH = 9;
constexpr uint8_t PLAIN_FILES = 0;   // no directories, hidden or system files

} // namespace

void CommandInterpreter::type(const Arguments& args)
{
    if (!takes(args, 1))
        return;
    const std::string& name = args.words.front();
    if (has_wildcard(name)) {
        say(MSG_INVALID_FILE_NAME);
        return;
    }
    uint16_t handle = 0;
    uint16_t err = dos_.open(name, ACCESS_READ, handle);
    if (err == DOSERR_ACCESS_DENIED) {
        say(MSG_ACCESS_DENIED);
        return;
    }
    if (report(err, err == DOSERR_PATH_NOT_FOUND ? MSG_PATH_NOT_FOUND : MSG_FILE_NOT_FOUND))
        return;
    // Text ends at the first Ctrl-Z, as DOS's text files do.
    std::array<char, CHUNK_BYTES> chunk{};
    bool ended = false;
    // A stop is noticed between chunks, so at most the current 4096 bytes still come out. A read
    // error ends the loop just as the end of the file does, and both reach the close below.
    while (!ended && !stopped()) {
        uint16_t got = 0;
        if (dos_.read(handle, chunk.data(), CHUNK_BYTES, got) != DOSERR_NONE || got == 0)
            break;
        std::string_view text(chunk.data(), got);
        size_t end = text.find(END_OF_TEXT);
        if (end != std::string_view::npos) {
            // Cut before writing, so the mark itself is not shown: "AB", Ctrl-Z, "CD" prints "AB".
            text = text.substr(0, end);
            ended = true;
        }
        dos_.write(text);
    }
    dos_.close(handle);
}

void CommandInterpreter::copy(const Arguments& args)
{
    for (const std::string& s : args.switches) {
        // These four switches are accepted but change nothing in the copy; any other ends the
        // command before a file is touched.
        if (s != "A" && s != "B" && s != "V" && s != "Y") {
            say(std::string(MSG_INVALID_SWITCH) + " - /" + s);
            return;
        }
    }
    if (too_many(args, 2))
        return;
    if (args.words.empty()) {
        say(MSG_REQUIRED_PARAMETER);
        return;
    }
    std::string source = args.words[0];
    if (is_directory(source))
        source = every_file_in(source);
    // Without a second word the files go to the current directory.
    std::string target = args.words.size() > 1 ? args.words[1] : std::string(".");
    // Taken after a directory has been widened, and from the pattern rather than the number of
    // matches: a wildcard that finds one file still lists its name and can still join.
    bool many = has_wildcard(source);
    // The whole list is gathered before the first file is created, so copies made in the same
    // directory are not picked up as new sources.
    std::vector<FoundEntry> found = find_all(source, PLAIN_FILES);
    auto copied = [&](size_t n) { say(right_aligned(std::to_string(n), COUNT_WIDTH) + std::string(MSG_FILES_COPIED)); };
    if (stopped())
        return;
    if (found.empty()) {
        say(std::string(MSG_FILE_NOT_FOUND) + " - " + upper_case(args.words[0]));
        copied(0);
        return;
    }

    bool into_directory = !has_wildcard(target) && is_directory(target);
    std::string source_folder(directory_part(source));
    // Several files to one plain name are joined into it, one after another.
    bool joining = many && !into_directory && !has_wildcard(target);
    size_t count = 0;
    uint16_t out = 0;
    bool out_open = false;
    for (const FoundEntry& file : found) {
        std::string from = source_folder + file.name;
        std::string to;
        if (into_directory) {
            to = target;
            // "SUB" needs a separator to give "SUB\A.TXT". "B:" must not get one, since "B:A.TXT"
            // means the current directory of B: and "B:\A.TXT" its root.
            if (to.back() != '\\' && to.back() != '/' && to.back() != ':')
                to += '\\';
            to += file.name;
        } else if (has_wildcard(target)) {
            to = std::string(directory_part(target)) + apply_name_template(name_part(target), file.name);
        } else {
            to = target;
        }
        if (many)
            say(upper_case(from));
        // Must come before the create, which would empty the file before it is read. Full paths
        // are compared because one file can be named in several ways. A match ends the whole
        // command, not just this file.
        if (full_path(from) == full_path(to)) {
            say(MSG_COPIED_ONTO_ITSELF);
            break;
        }

        uint16_t in = 0;
        if (report(dos_.open(from, ACCESS_READ, in), MSG_FILE_NOT_FOUND))
            break;
        // When joining, only the first file gets here with `out` closed; otherwise each file
        // creates its own target.
        if (!out_open) {
            uint16_t err = dos_.create(to, out);
            if (err != DOSERR_NONE) {
                // The source is already open at this point and the break skips the usual close.
                dos_.close(in);
                report(err, err == DOSERR_PATH_NOT_FOUND ? MSG_PATH_NOT_FOUND : MSG_FILE_CREATION_ERROR);
                break;
            }
            out_open = true;
        }
        std::array<char, CHUNK_BYTES> chunk{};
        bool failed = false;
        for (;;) {
            uint16_t got = 0;
            if (dos_.read(in, chunk.data(), CHUNK_BYTES, got) != DOSERR_NONE) {
                failed = true;
                break;
            }
            if (got == 0)
                break;
            uint16_t put = 0;
            // DOS reports a full disk as a successful write of fewer bytes, so the count must be
            // checked as well as the error.
            if (dos_.write(out, chunk.data(), got, put) != DOSERR_NONE || put < got) {
                say(MSG_INSUFFICIENT_SPACE);
                failed = true;
                break;
            }
        }
        uint16_t time = 0;
        uint16_t date = 0;
        // The copy takes over its source's date and time while both handles are open. A joined
        // file has no single source and keeps its own.
        if (!joining && dos_.file_time(in, time, date) == DOSERR_NONE)
            dos_.set_file_time(out, time, date);
        dos_.close(in);
        if (failed) {
            // What was written is not the file; it goes rather than mislead.
            dos_.close(out);
            dos_.erase(to);
            out_open = false;
            break;
        }
        if (!joining) {
            dos_.close(out);
            out_open = false;
        }
        ++count;
        if (stopped())
            break;
    }
    // Only a joined file can still be open here; separate copies are closed inside the loop.
    if (out_open)
        dos_.close(out);
    // Joined files count as the one they became: three sources report 1, and none done reports 0.
    copied(joining && count > 0 ? 1 : count);
}

void CommandInterpreter::del(const Arguments& args)
{
    if (!takes(args, 1))
        return;
    std::string pattern = args.words.front();
    if (is_directory(pattern))
        pattern = every_file_in(pattern);
    if (abort_)
        return;
    // A name that matches every name ("*.*", "????????.???") empties the directory.
    bool everything = apply_name_template(name_part(pattern), "????????.???") == "????????.???";
    if (everything) {
        say(MSG_ALL_FILES);
        dos_.write(MSG_ARE_YOU_SURE);
        uint8_t key = 0;
        // Keys other than Y and N are ignored without echo. If the wait itself fails, the command
        // ends with nothing erased.
        for (;;) {
            if (!wait_key(key))
                return;
            if (key == 'y' || key == 'Y' || key == 'n' || key == 'N')
                break;
        }
        dos_.write_char(static_cast<char>(key));
        dos_.write("\r\n");
        if (key == 'n' || key == 'N')
            return;
    }
    // Searched only after the answer, and in full before the first erase, so removing files cannot
    // disturb the search.
    std::vector<FoundEntry> found = find_all(pattern, PLAIN_FILES);
    if (stopped())
        return;
    if (found.empty()) {
        say(MSG_FILE_NOT_FOUND);
        return;
    }
    std::string folder(directory_part(pattern));
    for (const FoundEntry& file : found) {
        uint16_t err = dos_.erase(folder + file.name);
        // A file that may not be erased is named and passed over, and the rest still go. Any other
        // error ends the command, with the files erased so far staying erased.
        if (err == DOSERR_ACCESS_DENIED)
            say(std::string(MSG_ACCESS_DENIED) + " - " + file.name);
        else if (report(err, MSG_FILE_NOT_FOUND) || stopped())
            return;
    }
}

void CommandInterpreter::ren(const Arguments& args)
{
    if (!takes(args, 2))
        return;
    const std::string& from = args.words[0];
    const std::string& to = args.words[1];
    // The new name is a name only: REN renames where the file is.
    if (!directory_part(to).empty()) {
        say(MSG_INVALID_PARAMETER);
        return;
    }
    std::vector<FoundEntry> found = find_all(from, PLAIN_FILES);
    if (stopped())
        return;
    if (found.empty()) {
        say(MSG_DUPLICATE_OR_NOT_FOUND);
        return;
    }
    std::string folder(directory_part(from));
    for (const FoundEntry& file : found) {
        // The template is applied to each name in turn: with "*.BAK", A.TXT becomes A.BAK. The
        // folder is put before both names, so the file stays where it is.
        std::string new_name = apply_name_template(to, file.name);
        // The first failure, such as a new name already in use, ends the command; renames already
        // made stand.
        if (report(dos_.rename(folder + file.name, folder + new_name), MSG_DUPLICATE_OR_NOT_FOUND) || stopped())
            return;
    }
}

} // namespace pc::command
