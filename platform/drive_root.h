// A drive's host folder held open, and every name below it reached from
// there one component at a time, relative to directories already open and
// never through a path: a link is read and followed by hand, and only as
// long as it stays below the root, so no link swapped in at any moment can
// lead a DOS call out of the drive.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pc {

// A host file descriptor that closes itself.
class HostFd {
public:
    HostFd() = default;
    explicit HostFd(int fd) : fd_(fd) {}
    HostFd(HostFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    HostFd& operator=(HostFd&& other) noexcept;
    HostFd(const HostFd&) = delete;
    HostFd& operator=(const HostFd&) = delete;
    ~HostFd() { reset(); }

    int get() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void reset();

private:
    int fd_ = -1;
};

// A directory below a drive's root, held open. Names in it are reached
// through the descriptor; the path is what it was reached by, for what
// needs text (a host program run by its path).
struct HostDir {
    HostFd fd;
    std::string path;
};

// The directories from a drive's root down to one of its folders, each
// held open, so ".." goes back to the folder the walk came from.
using DirChain = std::vector<HostDir>;

// Where a walk stops with its last name.
enum class WalkEnd {
    ENTRY,       // at the name as it stands: a link stays a link
    TARGET,      // at what the name finally stands for, never a link
    DIRECTORY,   // inside the directory the name stands for
};

class DriveRoot {
public:
    // False when `canonical_root` is not a directory that can be opened.
    bool open(const std::string& canonical_root);
    bool is_open() const { return root_.fd.is_open(); }
    const std::string& path() const { return root_.path; }

    // A chain holding the root alone.
    DirChain chain() const;

    // Walks the host names from the end of `chain`. On success the chain
    // ends in the directory that holds `leaf` (an empty leaf when the names
    // end in a directory, and with DIRECTORY), and 0 is returned; else an
    // errno value: ENOENT, ENOTDIR, ELOOP, and EXDEV for a name or a link
    // that leads above the root.
    int walk(DirChain& chain, const std::vector<std::string>& names, WalkEnd end, std::string& leaf) const;

    // `name` in the chain's last directory, followed to what it stands for.
    int follow(DirChain& chain, const std::string& name, std::string& leaf) const
    {
        return walk(chain, {name}, WalkEnd::TARGET, leaf);
    }

    // A path of this host as names below the root, or false when it is not
    // below it. A path that does not start with the root's own text is first
    // made canonical by the host; the walk of the names keeps it below the
    // root whatever happens meanwhile.
    bool names_below(const std::string& host_path, std::vector<std::string>& names) const;

private:
    HostDir root_;
};

// The host's canonical form of an existing path, or an empty string.
std::string canonical_host_path(const std::string& path);
// `name` inside the host directory `dir`.
std::string join_host_path(const std::string& dir, const std::string& name);
// Whether a canonical path is `root` or below it.
bool is_inside_root(const std::string& canonical, const std::string& root);

// A copy of a chain, every directory opened once more.
DirChain clone_chain(const DirChain& chain);

// Names of a host path, split at slashes (empty names and "." dropped).
std::vector<std::string> split_host_path(std::string_view path);

} // namespace pc
