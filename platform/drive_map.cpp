/*
 * Turns DOS paths into host entries and back for the drive letters a program sees. Text goes
 * through parse into a DosPath; open_directory then matches its names one by one against each
 * folder's listing and builds a chain of open directories, which list and locate use to describe
 * entries and open_file uses to open them. In the other direction dos_path_for takes a host path,
 * finds or mounts a drive that holds it and spells it in DOS names. All of this shares the drive
 * table filled by the constructor and the folder cache, which must be told through changed when a
 * directory is altered.
 */
#include "platform/drive_map.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/dos_errors.h"

namespace pc {

namespace {

bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

bool has_wildcard(std::string_view s)
{
    return s.find_first_of("*?") != std::string_view::npos;
}

// The deepest folder of the absolute host path `path` that the host has,
// in canonical form, and the names below it that it lacks, first to last
// ("." and empty names dropped). Empty when not even the top is there.
std::string deepest_host_folder(std::string path, std::vector<std::string>& missing)
{
    missing.clear();
    // With only /home/u present, "/home/u/NEW/SUB" fails twice, leaving missing as NEW, SUB, and
    // the third round returns the canonical /home/u.
    for (;;) {
        std::string canonical = canonical_host_path(path);
        struct stat st {};
        if (!canonical.empty() && stat(canonical.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return canonical;
        size_t slash = path.rfind('/');
        // The test for "/" ends the loop, because cutting "/" gives "/" again.
        if (slash == std::string::npos || path == "/")
            return {};
        std::string name = path.substr(slash + 1);
        // A ".." is kept in the list, since dos_path_for has to climb for it.
        if (!name.empty() && name != ".")
            missing.insert(missing.begin(), std::move(name));
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
}

std::string host_working_directory()
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        return {};
    return buffer;
}

// The host name and time stamp keep their defaults, as no host file lies behind the entry.
DosEntry built_in_entry(const BuiltInFile& file)
{
    DosEntry entry;
    entry.dos_name = file.dos_name;
    entry.attr = DOSATTR_READ_ONLY | DOSATTR_ARCHIVE;
    entry.size = static_cast<uint32_t>(file.content.size());
    return entry;
}

// The chain must not be empty. If fstat fails the entry is still returned, with a default stamp.
DosEntry dot_entry(const char* name, const DirChain& dir)
{
    DosEntry entry;
    entry.dos_name = name;
    entry.attr = DOSATTR_DIRECTORY;
    struct stat st {};
    if (fstat(dir.back().fd.get(), &st) == 0)
        entry.stamp = pack_dos_time(st.st_mtime);
    return entry;
}

// The host's stat of what a chain and leaf stand for: the leaf in the
// chain's last directory, or that directory itself.
int stat_leaf(const DirChain& chain, const std::string& leaf, struct stat& st)
{
    int dir = chain.back().fd.get();
    // Callers have already resolved links, so a link met here appeared afterwards. Not following
    // it lets describe see it as neither folder nor file and drop it.
    return leaf.empty() ? fstat(dir, &st) : fstatat(dir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW);
}

} // namespace

// Needs a chain with at least one directory. Places on the built-in drive have none, which is why
// find turns them away before asking for a path.
std::string HostPlace::path() const
{
    return name.empty() ? chain.back().path : join_host_path(chain.back().path, name);
}

std::string DosPath::text() const
{
    // The root comes out as "C:\" with its backslash, deeper folders without one; dos_path_for
    // relies on this difference when it appends a name.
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

// The parent of a root is the root itself.
DosPath DosPath::parent() const
{
    DosPath up = *this;
    if (!up.parts.empty())
        up.parts.pop_back();
    return up;
}

DriveMap::DriveMap(const MachineConfig& config)
{
    // One configured diskette drive is enough to make both A: and B: present.
    if (config.floppy_drives > 0) {
        drives_[DRIVE_A].kind = DriveKind::DISKETTE;
        drives_[DRIVE_B].kind = DriveKind::DISKETTE;
    }
    for (const Mount& m : config.mounts) {
        char letter = dos_upper(m.drive);
        if (letter >= 'C' && letter <= 'Z')
            mount(letter - 'A', m.host_dir);
    }
    // Runs after the configured mounts, so the working directory serves as C: both when none was
    // given for it and when the given one failed to mount.
    if (drives_[DRIVE_C].kind == DriveKind::ABSENT)
        mount(DRIVE_C, host_working_directory());
    drives_[DRIVE_BUILT_IN].kind = DriveKind::BUILT_IN;
}

// Accepts numbers outside the table and calls them absent. The other methods test a drive through
// this before they index drives_.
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
        // The result is a count, not an index: drive C: (2) contributes 3.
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

// The reference is to the live list, so a later set_current_directory or mount on that drive
// changes what the caller sees.
const std::vector<std::string>& DriveMap::current_directory(int drive) const
{
    static const std::vector<std::string> root;
    return is_valid(drive) ? drives_[static_cast<size_t>(drive)].cwd : root;
}

// The parts are stored without checking that the folder exists, so the caller has to have done
// that. An absent drive is ignored.
void DriveMap::set_current_directory(int drive, std::vector<std::string> parts)
{
    if (is_valid(drive))
        drives_[static_cast<size_t>(drive)].cwd = std::move(parts);
}

bool DriveMap::mount(int drive, const std::string& host_dir)
{
    if (drive < DRIVE_C || drive >= DRIVE_COUNT || drive == DRIVE_BUILT_IN)
        return false;
    // The new root is opened before the table is touched, so a failed mount leaves the letter's
    // earlier state intact.
    std::string root = canonical_host_path(host_dir);
    DriveRoot opened;
    if (root.empty() || !opened.open(root))
        return false;
    Drive& d = drives_[static_cast<size_t>(drive)];
    d.kind = DriveKind::HOST;
    d.root = std::move(opened);
    // The old current directory named folders below the previous root and means nothing below the
    // new one.
    d.cwd.clear();
    return true;
}

int DriveMap::mount_next_free(const std::string& host_dir)
{
    for (int d = DRIVE_C; d < DRIVE_COUNT; ++d) {
        // Only the first free letter is tried, since a folder that cannot be opened there would
        // fail on the others too.
        if (kind(d) == DriveKind::ABSENT)
            return mount(d, host_dir) ? d : -1;
    }
    return -1;
}

const std::string& DriveMap::host_root(int drive) const
{
    static const std::string none;
    const DriveRoot* root = root_of(drive);
    return root ? root->path() : none;
}

const DriveRoot* DriveMap::root_of(int drive) const
{
    return kind(drive) == DriveKind::HOST ? &drives_[static_cast<size_t>(drive)].root : nullptr;
}

void DriveMap::set_program_file(const std::string& host_path)
{
    folders_.set_program_file(canonical_host_path(host_path));
}

// Works on text alone and never looks at the host. With WORK\SRC current, "..\LIB\A.TXT" starts
// from WORK, SRC, drops SRC and ends as WORK, LIB, A.TXT. After an error, out may be partly
// filled.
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
    // "D:X" continues from the current directory of D:, not of the current drive, and "D:" alone
    // means that directory itself.
    if (text.empty() || !is_separator(text.front()))
        out.parts = current_directory(drive);

    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !is_separator(text[end]))
            ++end;
        std::string_view token = text.substr(start, end - start);
        // A token followed by a separator is not the last, so a pattern is refused in "*\" even
        // when patterns are allowed.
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
    // Each name counts with the backslash before it, so WORK, SRC measures 9. The names taken from
    // the current directory count as well, which the check on the raw text cannot cover.
    for (const std::string& part : out.parts)
        length += part.size() + 1;
    return length > DOS_MAX_DIRECTORY + 1 + DOS_PATTERN_LENGTH + 1 ? DOSERR_PATH_NOT_FOUND : DOSERR_NONE;
}

bool DriveMap::describe(const DriveRoot& root, const HostPlace& place, DosEntry& entry) const
{
    // Following links moves the chain, so a copy is used; list passes the same place again for the
    // next name.
    DirChain chain = clone_chain(place.chain);
    std::string leaf;
    struct stat st {};
    if (root.follow(chain, place.name, leaf) != 0 || stat_leaf(chain, leaf, st) != 0)
        return false;
    if (S_ISDIR(st.st_mode)) {
        entry.attr = DOSATTR_DIRECTORY;
        entry.size = 0;
    } else if (S_ISREG(st.st_mode)) {
        entry.attr = DOSATTR_ARCHIVE;
        // Both tests are needed: for the superuser the access check succeeds even on a file with
        // no write bits, and for others a write bit may belong to someone else.
        bool writable = (st.st_mode & 0222) != 0 &&
                        faccessat(chain.back().fd.get(), leaf.empty() ? "." : leaf.c_str(), W_OK, 0) == 0;
        if (!writable)
            entry.attr |= DOSATTR_READ_ONLY;
        // Sizes beyond 32 bits are capped, so a 5 GiB file shows as 0xFFFFFFFF instead of wrapping
        // round to 1 GiB.
        entry.size = static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
    } else {
        return false;   // a device, pipe or socket took the name since the listing
    }
    // Judged by the name in the listing, not by a link's target. The name must not be empty.
    if (place.name.front() == '.')
        entry.attr |= DOSATTR_HIDDEN;
    entry.host_name = place.name;
    entry.stamp = pack_dos_time(st.st_mtime);
    return true;
}

uint16_t DriveMap::open_directory(const DosPath& dir, DirChain& out) const
{
    // The built-in drive has its root and nothing below it; no host folder
    // stands for it, so the chain stays empty.
    if (kind(dir.drive) == DriveKind::BUILT_IN) {
        out.clear();
        return dir.parts.empty() ? DOSERR_NONE : DOSERR_PATH_NOT_FOUND;
    }
    const DriveRoot* root = root_of(dir.drive);
    if (!root)
        return DOSERR_PATH_NOT_FOUND;
    out = root->chain();
    // Each step reads the listing of the folder reached so far, then extends the chain by one
    // directory. A file in the middle of the path counts as a missing path.
    for (const std::string& part : dir.parts) {
        const FolderNames* names = folders_.names(*root, out);
        const FolderName* found = names ? names->by_dos_name(part) : nullptr;
        if (!found || !found->is_directory)
            return DOSERR_PATH_NOT_FOUND;
        std::string host_name = found->host_name;
        std::string leaf;
        if (root->walk(out, {host_name}, WalkEnd::DIRECTORY, leaf) != 0)
            return DOSERR_PATH_NOT_FOUND;
    }
    return DOSERR_NONE;
}

uint16_t DriveMap::list(const DosPath& dir, std::vector<DosEntry>& out) const
{
    if (kind(dir.drive) == DriveKind::BUILT_IN) {
        if (!dir.parts.empty())
            return DOSERR_PATH_NOT_FOUND;
        out.clear();
        for (const BuiltInFile& file : built_in_files())
            out.push_back(built_in_entry(file));
        return DOSERR_NONE;
    }
    DirChain chain;
    if (uint16_t err = open_directory(dir, chain))
        return err;
    out.clear();
    if (!dir.parts.empty()) {
        out.push_back(dot_entry(".", chain));
        out.push_back(dot_entry("..", chain));
    }
    const DriveRoot& root = *root_of(dir.drive);
    const FolderNames* names = folders_.names(root, chain);
    // A folder that opens but gives no listing is reported as successful, with at most the dot
    // entries.
    if (!names)
        return DOSERR_NONE;
    // A separate copy, because the loop below moves the names out of it and the cache's own
    // listing must stay whole.
    std::vector<FolderName> all = names->all();
    HostPlace place{dir.drive, std::move(chain), {}};
    for (FolderName& name : all) {
        DosEntry entry;
        place.name = std::move(name.host_name);
        // Entries that vanished, are special files or have links that cannot be followed are left
        // out without failing the whole listing.
        if (!describe(root, place, entry))
            continue;
        entry.dos_name = std::move(name.dos_name);
        out.push_back(std::move(entry));
    }
    return DOSERR_NONE;
}

uint16_t DriveMap::locate(const DosPath& path, DosEntry& entry, HostPlace& place) const
{
    // A root has no entry of its own to describe, and leaf needs at least one part.
    if (path.parts.empty())
        return DOSERR_PATH_NOT_FOUND;
    if (kind(path.drive) == DriveKind::BUILT_IN) {
        if (path.parts.size() > 1)
            return DOSERR_PATH_NOT_FOUND;
        const BuiltInFile* file = built_in_file(path.leaf());
        if (!file)
            return DOSERR_FILE_NOT_FOUND;
        entry = built_in_entry(*file);
        // A built-in place carries the DOS name and an empty chain; follow and open_file look the
        // file up again by that name.
        place = HostPlace{path.drive, {}, entry.dos_name};
        return DOSERR_NONE;
    }
    DirChain chain;
    if (uint16_t err = open_directory(path.parent(), chain))
        return err;
    const DriveRoot& root = *root_of(path.drive);
    const FolderNames* names = folders_.names(root, chain);
    const FolderName* found = names ? names->by_dos_name(path.leaf()) : nullptr;
    if (!found)
        return DOSERR_FILE_NOT_FOUND;
    // The place has to be complete before describe reads it. Both outputs may therefore be changed
    // even when the call fails.
    place.drive = path.drive;
    place.chain = std::move(chain);
    place.name = found->host_name;
    entry.dos_name = found->dos_name;
    return describe(root, place, entry) ? DOSERR_NONE : DOSERR_FILE_NOT_FOUND;
}

uint16_t DriveMap::follow(HostPlace& place) const
{
    if (kind(place.drive) == DriveKind::BUILT_IN)
        return built_in_file(place.name) ? DOSERR_NONE : DOSERR_FILE_NOT_FOUND;
    const DriveRoot* root = root_of(place.drive);
    std::string leaf;
    // The chain may now end in another directory, and the name becomes empty when the link leads
    // to a directory.
    if (!root || place.chain.empty() || root->follow(place.chain, place.name, leaf) != 0)
        return DOSERR_FILE_NOT_FOUND;
    place.name = std::move(leaf);
    return DOSERR_NONE;
}

// The place is taken by value, so following its links leaves the caller's chain and name alone.
int DriveMap::open_file(HostPlace place, int flags, HostFd& out) const
{
    if (kind(place.drive) == DriveKind::BUILT_IN) {
        const BuiltInFile* file = built_in_file(place.name);
        if (!file)
            return ENOENT;
        if ((flags & O_ACCMODE) != O_RDONLY)
            return EROFS;
        int fd = open_built_in_content(*file);
        if (fd < 0)
            return errno;
        out = HostFd(fd);
        return 0;
    }
    if (follow(place) != DOSERR_NONE)
        return ENOENT;
    if (place.name.empty())
        return EISDIR;
    // Not blocking, so a pipe put in the file's place cannot hold DOS up
    // before it is seen to be no file.
    int fd;
    do {
        // Links were resolved just above, so O_NOFOLLOW fails only if one has since taken the
        // name.
        fd = openat(place.dir(), place.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    HostFd file(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EACCES;
    // Non-blocking mode was wanted only for the open; it is cleared here while the other status
    // flags are kept.
    int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
        return errno;
    out = std::move(file);
    return 0;
}

uint16_t DriveMap::find(const DosPath& path, std::string& host, DosEntry& entry) const
{
    HostPlace place;
    if (uint16_t err = locate(path, entry, place))
        return err;
    // Checked after locate, so a name missing from the built-in drive still reports file not
    // found.
    if (kind(path.drive) == DriveKind::BUILT_IN)
        return DOSERR_ACCESS_DENIED;   // no host file stands for it
    if (uint16_t err = follow(place))
        return err;
    host = place.path();
    return DOSERR_NONE;
}

int DriveMap::drive_holding(const std::string& canonical, std::vector<std::string>& below) const
{
    int best = -1;
    for (int d = DRIVE_C; d < DRIVE_COUNT; ++d) {
        if (kind(d) != DriveKind::HOST || !is_inside_root(canonical, host_root(d)))
            continue;
        // The deepest root wins: with C: on /srv and D: on /srv/games, /srv/games/doom belongs to
        // D: with "doom" below. For equal roots the lower letter stays.
        if (best < 0 || host_root(d).size() > host_root(best).size())
            best = d;
    }
    below.clear();
    if (best < 0)
        return -1;
    const std::string& root = host_root(best);
    below = split_host_path(std::string_view(canonical).substr(root == "/" ? 0 : root.size()));
    return best;
}

// With C: on /srv and no folder New there, "/srv/New/Read.me" becomes "C:\NEW\READ.ME". May mount
// a drive as a side effect; when no drive can be had, the bare last name is returned.
std::string DriveMap::dos_path_for(const std::string& host_path)
{
    std::string path = host_path;
    if (path.empty() || path.front() != '/')
        path = join_host_path(host_working_directory(), path);
    // A trailing slash marks the whole path as a folder, so no last name is split off. The slashes
    // are then stripped, but "/" itself is kept.
    bool trailing = path.back() == '/';
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::string dir = path;
    std::string name;
    if (!trailing) {
        size_t slash = path.rfind('/');
        dir = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
        // These name a folder, not an entry in one, so the full path is resolved as the directory.
        if (name == "." || name == "..") {
            dir = path;
            name.clear();
        }
    }

    std::string leaf;
    // A provisional name: the alias number 1 is an assumption, replaced near the end if the
    // folder's listing has the real one.
    if (!name.empty() && !canonical_component(name, has_wildcard(name), leaf))
        leaf = has_wildcard(name) ? name : short_alias(name, 1);

    // Folders the host lacks by the names given are carried over as DOS
    // names below the deepest folder it has: DOS then finds them whatever
    // their case on the host, as it finds files, and when they are not
    // there at all the name the program reports is still the one asked for.
    std::vector<std::string> missing;
    std::string canonical = deepest_host_folder(dir, missing);
    if (canonical.empty())
        return leaf;   // nowhere to look: the program will fail to find it
    std::vector<std::string> below;
    int drive = drive_holding(canonical, below);
    DosPath dos{drive, {}};
    DirChain chain;
    if (drive >= 0) {
        const DriveRoot& root = *root_of(drive);
        chain = root.chain();
        for (const std::string& component : below) {
            const FolderNames* names = folders_.names(root, chain);
            const FolderName* found = names ? names->by_host_name(component) : nullptr;
            if (!found || !found->is_directory) {
                drive = -1;   // hidden from the drive that holds it
                break;
            }
            dos.parts.push_back(found->dos_name);
            std::string none;
            if (root.walk(chain, {component}, WalkEnd::DIRECTORY, none) != 0) {
                drive = -1;
                break;
            }
        }
    }
    if (drive < 0) {
        drive = mount_next_free(canonical);
        if (drive < 0)
            return leaf;
        // The new drive's root is the canonical folder itself, so the DOS path starts again with
        // no parts.
        dos = DosPath{drive, {}};
        chain = root_of(drive)->chain();
    }

    for (const std::string& folder : missing) {
        // "nope/.." adds a part and takes it off again; at the root there is nothing to remove.
        if (folder == "..") {
            if (!dos.parts.empty())
                dos.parts.pop_back();
            continue;
        }
        std::string part;
        if (!canonical_component(folder, false, part))
            part = short_alias(folder, 1);
        dos.parts.push_back(std::move(part));
    }

    std::string text = dos.text();
    if (name.empty())
        return trailing && !dos.parts.empty() ? text + "\\" : text;
    // Only with nothing missing is the chain's last directory the one that should hold the name.
    // Otherwise a like-named entry higher up could lend its alias.
    if (!has_wildcard(name) && missing.empty()) {
        const FolderNames* names = folders_.names(*root_of(drive), chain);
        if (const FolderName* found = names ? names->by_host_name(name) : nullptr)
            leaf = found->dos_name;
    }
    return text.back() == '\\' ? text + leaf : text + "\\" + leaf;
}

} // namespace pc
