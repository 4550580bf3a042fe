#include "platform/drive_map.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/dos_errors.h"

namespace pc {

namespace {

bool is_inside(const std::string& canonical, const std::string& root)
{
    if (root == "/")
        return true;
    return canonical == root ||
           (canonical.size() > root.size() && canonical.compare(0, root.size(), root) == 0 &&
            canonical[root.size()] == '/');
}

bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

bool has_wildcard(std::string_view s)
{
    return s.find_first_of("*?") != std::string_view::npos;
}

std::string host_working_directory()
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        return {};
    return buffer;
}

std::string base_name(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

DosEntry dot_entry(const char* name, const std::string& host_dir)
{
    DosEntry entry;
    entry.dos_name = name;
    entry.attr = DOSATTR_DIRECTORY;
    struct stat st {};
    if (stat(host_dir.c_str(), &st) == 0)
        entry.stamp = pack_dos_time(st.st_mtime);
    return entry;
}

} // namespace

std::string join_host_path(const std::string& dir, const std::string& name)
{
    return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string canonical_host_path(const std::string& path)
{
    char buffer[PATH_MAX];
    if (path.empty() || !realpath(path.c_str(), buffer))
        return {};
    return buffer;
}

std::string DosPath::text() const
{
    std::string out;
    out += static_cast<char>('A' + drive);
    out += ":\\";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '\\';
        out += parts[i];
    }
    return out;
}

DosPath DosPath::parent() const
{
    DosPath up = *this;
    if (!up.parts.empty())
        up.parts.pop_back();
    return up;
}

DriveMap::DriveMap(const MachineConfig& config)
{
    if (config.floppy_drives > 0) {
        drives_[DRIVE_A].kind = DriveKind::DISKETTE;
        drives_[DRIVE_B].kind = DriveKind::DISKETTE;
    }
    for (const Mount& m : config.mounts) {
        char letter = dos_upper(m.drive);
        if (letter >= 'C' && letter <= 'Z')
            mount(letter - 'A', m.host_dir);
    }
    if (drives_[DRIVE_C].kind == DriveKind::ABSENT)
        mount(DRIVE_C, host_working_directory());
}

DriveKind DriveMap::kind(int drive) const
{
    if (drive < 0 || drive >= DRIVE_COUNT)
        return DriveKind::ABSENT;
    return drives_[static_cast<size_t>(drive)].kind;
}

int DriveMap::last_drive() const
{
    int last = DOS_MIN_LAST_DRIVE;
    for (int d = 0; d < DRIVE_COUNT; ++d) {
        if (is_valid(d))
            last = std::max(last, d + 1);
    }
    return last;
}

bool DriveMap::select_drive(int drive)
{
    if (!is_valid(drive))
        return false;
    current_drive_ = drive;
    return true;
}

const std::vector<std::string>& DriveMap::current_directory(int drive) const
{
    static const std::vector<std::string> root;
    return is_valid(drive) ? drives_[static_cast<size_t>(drive)].cwd : root;
}

void DriveMap::set_current_directory(int drive, std::vector<std::string> parts)
{
    if (is_valid(drive))
        drives_[static_cast<size_t>(drive)].cwd = std::move(parts);
}

bool DriveMap::mount(int drive, const std::string& host_dir)
{
    if (drive < DRIVE_C || drive >= DRIVE_COUNT)
        return false;
    std::string root = canonical_host_path(host_dir);
    struct stat st {};
    if (root.empty() || stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    Drive& d = drives_[static_cast<size_t>(drive)];
    d.kind = DriveKind::HOST;
    d.root = root;
    d.cwd.clear();
    return true;
}

int DriveMap::mount_next_free(const std::string& host_dir)
{
    for (int d = DRIVE_C; d < DRIVE_COUNT; ++d) {
        if (kind(d) == DriveKind::ABSENT)
            return mount(d, host_dir) ? d : -1;
    }
    return -1;
}

const std::string& DriveMap::host_root(int drive) const
{
    static const std::string none;
    return kind(drive) == DriveKind::HOST ? drives_[static_cast<size_t>(drive)].root : none;
}

void DriveMap::set_program_file(const std::string& host_path)
{
    program_file_ = canonical_host_path(host_path);
}

uint16_t DriveMap::parse(std::string_view text, LastPart last, DosPath& out) const
{
    if (text.empty() || text.size() > DOS_MAX_PATH)
        return DOSERR_PATH_NOT_FOUND;
    int drive = current_drive_;
    if (text.size() >= 2 && text[1] == ':') {
        char letter = dos_upper(text[0]);
        if (letter < 'A' || letter > 'Z')
            return DOSERR_INVALID_DRIVE;
        drive = letter - 'A';
        text.remove_prefix(2);
    }
    if (!is_valid(drive))
        return DOSERR_INVALID_DRIVE;
    out.drive = drive;
    out.parts.clear();
    if (text.empty() || !is_separator(text.front()))
        out.parts = current_directory(drive);

    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !is_separator(text[end]))
            ++end;
        std::string_view token = text.substr(start, end - start);
        bool is_last = end >= text.size();
        start = end + 1;
        if (token.empty() || token == ".")
            continue;
        if (token == "..") {
            // The root of a drive is as high as a path can climb.
            if (!out.parts.empty())
                out.parts.pop_back();
            continue;
        }
        std::string name;
        if (!canonical_component(token, is_last && last == LastPart::PATTERN, name))
            return DOSERR_PATH_NOT_FOUND;
        out.parts.push_back(std::move(name));
    }
    // "\DIR\...\NAME.EXT": a directory of at most 64 characters and a name.
    size_t length = 0;
    for (const std::string& part : out.parts)
        length += part.size() + 1;
    return length > DOS_MAX_DIRECTORY + 1 + DOS_PATTERN_LENGTH + 1 ? DOSERR_PATH_NOT_FOUND : DOSERR_NONE;
}

std::vector<DosEntry> DriveMap::list_host(const std::string& host_dir, const std::string& root) const
{
    struct Found {
        std::string name;
        struct stat st;
        bool writable;
    };
    std::vector<Found> found;
    DIR* dir = opendir(host_dir.c_str());
    if (!dir)
        return {};
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string full = join_host_path(host_dir, name);
        struct stat st {};
        if (lstat(full.c_str(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            // A link is followed only when it stays inside the drive.
            std::string target = canonical_host_path(full);
            if (target.empty() || !is_inside(target, root) || stat(full.c_str(), &st) != 0)
                continue;
        }
        // Devices, pipes and sockets are not files DOS could use.
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            continue;
        bool writable = (st.st_mode & 0222) != 0 && access(full.c_str(), W_OK) == 0;
        found.push_back(Found{std::move(name), st, writable});
    }
    closedir(dir);

    std::vector<std::string> names;
    names.reserve(found.size());
    for (const Found& f : found) {
        bool is_program = !program_file_.empty() && S_ISREG(f.st.st_mode) && f.name.find('.') == std::string::npos &&
                          f.name == base_name(program_file_) &&
                          canonical_host_path(join_host_path(host_dir, f.name)) == program_file_;
        names.push_back(is_program ? f.name + ".EXE" : f.name);
    }
    std::vector<std::string> dos_names = assign_short_names(names);

    std::vector<DosEntry> entries;
    entries.reserve(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        const Found& f = found[i];
        DosEntry entry;
        entry.dos_name = std::move(dos_names[i]);
        entry.host_name = f.name;
        entry.stamp = pack_dos_time(f.st.st_mtime);
        if (S_ISDIR(f.st.st_mode)) {
            entry.attr = DOSATTR_DIRECTORY;
        } else {
            entry.attr = DOSATTR_ARCHIVE;
            if (!f.writable)
                entry.attr |= DOSATTR_READ_ONLY;
            entry.size = static_cast<uint32_t>(std::min<off_t>(f.st.st_size, 0xFFFFFFFF));
        }
        if (f.name.front() == '.')
            entry.attr |= DOSATTR_HIDDEN;
        entries.push_back(std::move(entry));
    }
    return entries;
}

uint16_t DriveMap::host_directory(const DosPath& dir, std::string& host) const
{
    if (kind(dir.drive) != DriveKind::HOST)
        return DOSERR_PATH_NOT_FOUND;
    const std::string& root = host_root(dir.drive);
    host = root;
    for (const std::string& part : dir.parts) {
        std::vector<DosEntry> entries = list_host(host, root);
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const DosEntry& e) { return e.is_directory() && e.dos_name == part; });
        if (it == entries.end())
            return DOSERR_PATH_NOT_FOUND;
        host = join_host_path(host, it->host_name);
    }
    return DOSERR_NONE;
}

uint16_t DriveMap::list(const DosPath& dir, std::vector<DosEntry>& out) const
{
    std::string host;
    if (uint16_t err = host_directory(dir, host))
        return err;
    out.clear();
    if (!dir.parts.empty()) {
        out.push_back(dot_entry(".", host));
        out.push_back(dot_entry("..", host));
    }
    std::vector<DosEntry> entries = list_host(host, host_root(dir.drive));
    out.insert(out.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    return DOSERR_NONE;
}

uint16_t DriveMap::find(const DosPath& path, std::string& host, DosEntry& entry) const
{
    if (path.parts.empty())
        return DOSERR_PATH_NOT_FOUND;
    std::string dir;
    if (uint16_t err = host_directory(path.parent(), dir))
        return err;
    std::vector<DosEntry> entries = list_host(dir, host_root(path.drive));
    auto it = std::find_if(entries.begin(), entries.end(), [&](const DosEntry& e) { return e.dos_name == path.leaf(); });
    if (it == entries.end())
        return DOSERR_FILE_NOT_FOUND;
    host = join_host_path(dir, it->host_name);
    entry = *it;
    return DOSERR_NONE;
}

int DriveMap::drive_holding(const std::string& canonical, std::vector<std::string>& below) const
{
    int best = -1;
    for (int d = DRIVE_C; d < DRIVE_COUNT; ++d) {
        if (kind(d) != DriveKind::HOST || !is_inside(canonical, host_root(d)))
            continue;
        if (best < 0 || host_root(d).size() > host_root(best).size())
            best = d;
    }
    below.clear();
    if (best < 0)
        return -1;
    const std::string& root = host_root(best);
    std::string rest = canonical.substr(root == "/" ? 1 : root.size());
    size_t start = 0;
    while (start < rest.size()) {
        size_t slash = rest.find('/', start);
        if (slash == std::string::npos)
            slash = rest.size();
        if (slash > start)
            below.push_back(rest.substr(start, slash - start));
        start = slash + 1;
    }
    return best;
}

std::string DriveMap::dos_path_for(const std::string& host_path)
{
    std::string path = host_path;
    if (path.empty() || path.front() != '/')
        path = join_host_path(host_working_directory(), path);
    bool trailing = path.back() == '/';
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::string dir = path;
    std::string name;
    if (!trailing) {
        size_t slash = path.rfind('/');
        dir = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
        if (name == "." || name == "..") {
            dir = path;
            name.clear();
        }
    }

    std::string leaf;
    if (!name.empty() && !canonical_component(name, has_wildcard(name), leaf))
        leaf = has_wildcard(name) ? name : short_alias(name, 1);

    std::string canonical = canonical_host_path(dir);
    if (canonical.empty())
        return leaf;   // nowhere to look: the program will fail to find it
    std::vector<std::string> below;
    int drive = drive_holding(canonical, below);
    DosPath dos{drive, {}};
    std::string host = host_root(drive);
    for (const std::string& component : below) {
        std::vector<DosEntry> entries = list_host(host, host_root(drive));
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const DosEntry& e) { return e.is_directory() && e.host_name == component; });
        if (it == entries.end()) {
            drive = -1;   // hidden from the drive that holds it (a link leading out)
            break;
        }
        dos.parts.push_back(it->dos_name);
        host = join_host_path(host, it->host_name);
    }
    if (drive < 0) {
        drive = mount_next_free(canonical);
        if (drive < 0)
            return leaf;
        dos = DosPath{drive, {}};
        host = host_root(drive);
    }

    std::string text = dos.text();
    if (name.empty())
        return trailing && !dos.parts.empty() ? text + "\\" : text;
    if (!has_wildcard(name)) {
        std::vector<DosEntry> entries = list_host(host, host_root(drive));
        auto it = std::find_if(entries.begin(), entries.end(), [&](const DosEntry& e) { return e.host_name == name; });
        if (it != entries.end())
            leaf = it->dos_name;
    }
    return text.back() == '\\' ? text + leaf : text + "\\" + leaf;
}

} // namespace pc
