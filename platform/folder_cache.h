// The names of the host folders DOS has looked into, with their DOS names.
// A folder is read once and read again only when it has changed since (its
// modification time moved, or a DOS call changed it), so a lookup costs a
// few host calls however large the folder. A DOS name once given keeps
// naming the same host entry for the rest of the run, as long as the entry
// is there: entries that appear later never take an alias already given.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/drive_root.h"

namespace pc {

// One entry of a folder that DOS can reach: a file or a directory, or a
// link to one that stays inside its drive.
struct FolderName {
    std::string host_name;
    std::string dos_name;
    bool is_directory = false;   // what the name stands for, links followed
};

class FolderNames {
public:
    const std::vector<FolderName>& all() const { return names_; }
    const FolderName* by_dos_name(const std::string& dos_name) const;
    const FolderName* by_host_name(const std::string& host_name) const;

private:
    friend class FolderCache;
    std::vector<FolderName> names_;
    std::unordered_map<std::string, size_t> by_dos_;
    std::unordered_map<std::string, size_t> by_host_;
};

class FolderCache {
public:
    // The names of the folder the chain ends in (walked from `root`), read
    // again first when it changed; null when the folder cannot be read.
    // The answer stays valid until the next call.
    const FolderNames* names(const DriveRoot& root, const DirChain& chain);

    // A DOS call changed the folder the chain ends in.
    void changed(const DirChain& chain);

    // The running program's own file, canonical, shown as NAME.EXE when its
    // host name has no extension.
    void set_program_file(std::string canonical) { program_file_ = std::move(canonical); }

private:
    struct Folder {
        struct timespec mtime {};
        bool trusted = false;   // the modification time tells of every change since the reading
        FolderNames names;
    };
    using Key = std::pair<dev_t, ino_t>;

    void read(const DriveRoot& root, const DirChain& chain, const struct timespec& mtime, Folder& folder);

    std::map<Key, Folder> folders_;
    std::string program_file_;
};

} // namespace pc
