#include "platform/folder_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unordered_set>

#include "platform/dos_names.h"

namespace pc {

namespace {

// A folder changed within this long of being read may change again without
// its modification time showing it (host clocks stamp in steps, up to two
// seconds on some file systems), so such a reading is not trusted later.
constexpr time_t UNSETTLED_SECONDS = 2;

bool same_time(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::string base_name(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An entry as found in the folder, before it has its DOS name.
struct Found {
    std::string host_name;
    std::string naming;   // the name its DOS name is made from
    bool is_directory;
};

} // namespace

const FolderName* FolderNames::by_dos_name(const std::string& dos_name) const
{
    auto it = by_dos_.find(dos_name);
    return it == by_dos_.end() ? nullptr : &names_[it->second];
}

const FolderName* FolderNames::by_host_name(const std::string& host_name) const
{
    auto it = by_host_.find(host_name);
    return it == by_host_.end() ? nullptr : &names_[it->second];
}

const FolderNames* FolderCache::names(const DriveRoot& root, const DirChain& chain)
{
    struct stat st {};
    if (chain.empty() || fstat(chain.back().fd.get(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    Folder& folder = folders_[Key{st.st_dev, st.st_ino}];
    if (!folder.trusted || !same_time(folder.mtime, st.st_mtim))
        read(root, chain, st.st_mtim, folder);
    return &folder.names;
}

void FolderCache::changed(const DirChain& chain)
{
    struct stat st {};
    if (chain.empty() || fstat(chain.back().fd.get(), &st) != 0)
        return;
    auto it = folders_.find(Key{st.st_dev, st.st_ino});
    if (it != folders_.end())
        it->second.trusted = false;
}

void FolderCache::read(const DriveRoot& root, const DirChain& chain, const struct timespec& mtime, Folder& folder)
{
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    folder.mtime = mtime;
    folder.trusted = now.tv_sec - mtime.tv_sec > UNSETTLED_SECONDS;

    std::vector<Found> found;
    int fd = openat(chain.back().fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir && fd >= 0)
        close(fd);
    const std::string program_name = base_name(program_file_);
    while (dir) {
        dirent* e = readdir(dir);
        if (!e)
            break;
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        std::string target_path = join_host_path(chain.back().path, name);
        if (S_ISLNK(st.st_mode)) {
            // A link counts only when it leads to something inside the drive.
            DirChain link_chain = clone_chain(chain);
            std::string leaf;
            if (root.follow(link_chain, name, leaf) != 0)
                continue;
            int holder = link_chain.back().fd.get();
            if (leaf.empty() ? fstat(holder, &st) != 0 : fstatat(holder, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            target_path = leaf.empty() ? link_chain.back().path : join_host_path(link_chain.back().path, leaf);
        }
        // Devices, pipes and sockets are not files DOS could use.
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            continue;
        bool is_program = !program_file_.empty() && S_ISREG(st.st_mode) && name.find('.') == std::string::npos &&
                          name == program_name && target_path == program_file_;
        found.push_back(Found{name, is_program ? name + ".EXE" : name, S_ISDIR(st.st_mode)});
    }
    if (dir)
        closedir(dir);

    // Entries still there keep the names they had; the new ones take what
    // is left, in the order the short names give them.
    FolderNames& old = folder.names;
    FolderNames fresh;
    std::unordered_set<std::string> taken;
    std::vector<size_t> unnamed;
    std::vector<std::string> unnamed_names;
    fresh.names_.resize(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        fresh.names_[i].host_name = found[i].host_name;
        fresh.names_[i].is_directory = found[i].is_directory;
        if (const FolderName* before = old.by_host_name(found[i].host_name); before && taken.insert(before->dos_name).second) {
            fresh.names_[i].dos_name = before->dos_name;
        } else {
            unnamed.push_back(i);
            unnamed_names.push_back(found[i].naming);
        }
    }
    std::vector<std::string> given = assign_short_names(unnamed_names, taken);
    for (size_t k = 0; k < unnamed.size(); ++k)
        fresh.names_[unnamed[k]].dos_name = std::move(given[k]);
    for (size_t i = 0; i < fresh.names_.size(); ++i) {
        fresh.by_dos_.emplace(fresh.names_[i].dos_name, i);
        fresh.by_host_.emplace(fresh.names_[i].host_name, i);
    }
    folder.names = std::move(fresh);
}

} // namespace pc
