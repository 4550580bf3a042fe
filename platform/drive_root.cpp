/*
 * Turns host names into open directory descriptors without ever climbing above a drive's root. A
 * DriveRoot must be opened first; chain() then hands out a fresh chain holding a duplicate of the
 * root, and walk() extends or shortens that chain name by name. Links met on the way are read as
 * text and their names put back into the same queue, absolute ones after names_below() has made
 * them relative to the root. Descriptors close when their HostFd goes away, so shortening a chain
 * also releases what it held.
 */
#include "platform/drive_root.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>

namespace pc {

namespace {

// As many links as the host itself follows in one path.
constexpr int MAX_LINKS = 40;
// With O_DIRECTORY and O_NOFOLLOW together, a link in the name's place fails to open instead of
// being followed; walk() relies on that failure to notice a swap.
constexpr int DIRECTORY_FLAGS = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

int read_link(const HostDir& dir, const std::string& name, std::string& target)
{
    char buffer[PATH_MAX];
    ssize_t n = readlinkat(dir.fd.get(), name.c_str(), buffer, sizeof buffer);
    if (n < 0)
        return errno;
    // A result that fills the buffer may be cut short, so it counts as unusable. Refusing an empty
    // one lets walk() look at the target's first character.
    if (n == 0 || static_cast<size_t>(n) >= sizeof buffer)
        return ENOENT;
    target.assign(buffer, static_cast<size_t>(n));
    return 0;
}

} // namespace

HostFd& HostFd::operator=(HostFd&& other) noexcept
{
    // Without this test, assigning an object to itself would close the descriptor it is meant to
    // keep.
    if (this != &other) {
        reset();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void HostFd::reset()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::string canonical_host_path(const std::string& path)
{
    char buffer[PATH_MAX];
    if (path.empty() || !realpath(path.c_str(), buffer))
        return {};
    return buffer;
}

std::string join_host_path(const std::string& dir, const std::string& name)
{
    return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool is_inside_root(const std::string& canonical, const std::string& root)
{
    if (root == "/")
        return !canonical.empty() && canonical.front() == '/';
    // The slash test keeps siblings out: with root "/srv/dos", "/srv/dos/a" is inside, but
    // "/srv/dosbox" has 'b' at that position and is not.
    return canonical == root ||
           (canonical.size() > root.size() && canonical.compare(0, root.size(), root) == 0 &&
            canonical[root.size()] == '/');
}

// ".." is kept, for walk() to resolve against its chain. "a//b/" gives "a" and "b".
std::vector<std::string> split_host_path(std::string_view path)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos)
            slash = path.size();
        std::string_view name = path.substr(start, slash - start);
        if (!name.empty() && name != ".")
            names.emplace_back(name);
        start = slash + 1;
    }
    return names;
}

// walk() changes the chain it is given, so a caller that still needs its own walks a copy.
DirChain clone_chain(const DirChain& chain)
{
    DirChain copy;
    copy.reserve(chain.size());
    for (const HostDir& dir : chain)
        copy.push_back(HostDir{HostFd(fcntl(dir.fd.get(), F_DUPFD_CLOEXEC, 0)), dir.path});
    return copy;
}

bool DriveRoot::open(const std::string& canonical_root)
{
    HostFd fd(::open(canonical_root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd.is_open())
        return false;
    root_ = HostDir{std::move(fd), canonical_root};
    return true;
}

DirChain DriveRoot::chain() const
{
    DirChain chain;
    chain.push_back(HostDir{HostFd(fcntl(root_.fd.get(), F_DUPFD_CLOEXEC, 0)), root_.path});
    return chain;
}

bool DriveRoot::names_below(const std::string& host_path, std::vector<std::string>& names) const
{
    const std::string& root = root_.path;
    std::string rest;
    // This compares text only, so the rest may still hold ".." or links; walk() deals with those.
    if (is_inside_root(host_path, root)) {
        rest = host_path.substr(root == "/" ? 0 : root.size());
    } else {
        std::string canonical = canonical_host_path(host_path);
        if (canonical.empty() || !is_inside_root(canonical, root))
            return false;
        rest = canonical.substr(root == "/" ? 0 : root.size());
    }
    names = split_host_path(rest);
    return true;
}

int DriveRoot::walk(DirChain& chain, const std::vector<std::string>& names, WalkEnd end, std::string& leaf) const
{
    std::deque<std::string> pending(names.begin(), names.end());
    int links = 0;
    leaf.clear();
    while (!pending.empty()) {
        std::string name = std::move(pending.front());
        pending.pop_front();
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            // The root is as high as any walk goes: above it lies the host.
            if (chain.size() <= 1)
                return EXDEV;
            chain.pop_back();
            continue;
        }
        bool last = pending.empty();
        // The last name is not looked up here, so success does not mean that it exists.
        if (last && end == WalkEnd::ENTRY) {
            leaf = std::move(name);
            return 0;
        }
        int dir = chain.back().fd.get();
        struct stat st {};
        if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        if (S_ISLNK(st.st_mode)) {
            // The count covers the whole walk, so links that point at each other end in ELOOP at
            // the 41st.
            if (++links > MAX_LINKS)
                return ELOOP;
            std::string target;
            if (int err = read_link(chain.back(), name, target))
                return err;
            std::vector<std::string> parts;
            if (target.front() == '/') {
                if (!names_below(target, parts))
                    return EXDEV;
                // An absolute target starts again from the root, which stays open as the chain's
                // first element; a relative one goes on from the directory holding the link.
                chain.erase(chain.begin() + 1, chain.end());
            } else {
                parts = split_host_path(target);
            }
            // The target's names go before those still waiting: with "l/f" and l pointing to
            // "x/y", the queue becomes x, y, f.
            pending.insert(pending.begin(), parts.begin(), parts.end());
            continue;
        }
        if (last && end == WalkEnd::TARGET) {
            leaf = std::move(name);
            return 0;
        }
        if (!S_ISDIR(st.st_mode))
            return ENOTDIR;
        HostFd fd(openat(dir, name.c_str(), DIRECTORY_FLAGS));
        if (!fd.is_open()) {
            // Replaced by a link since it was looked at: look again.
            if ((errno == ENOTDIR || errno == ELOOP) && ++links <= MAX_LINKS) {
                pending.push_front(std::move(name));
                continue;
            }
            return errno;
        }
        chain.push_back(HostDir{std::move(fd), join_host_path(chain.back().path, name)});
    }
    // Names that run out inside a directory, as when a link's target is "..", leave the leaf empty
    // for every kind of end.
    return 0;
}

} // namespace pc
