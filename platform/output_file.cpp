#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace pc {

namespace {

constexpr int NAME_ATTEMPTS = 100;

// A file of its own beside `path`, created by this call and by no one else
// (the host refuses a name that is there, whatever it is), with the
// permissions an ordinary new file gets.
int create_beside(const std::string& path, std::string& name)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        struct timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%x%x.tmp", static_cast<unsigned>(getpid()),
                      static_cast<unsigned>(now.tv_nsec) ^ (++counter * 0x9E3779B9u));
        name = path + suffix;
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

int write_whole_file(const std::string& path, const std::function<bool(std::FILE*)>& fill)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (!S_ISREG(st.st_mode))
            return ENOTSUP;
    } else if (errno != ENOENT) {
        return errno;
    }

    std::string temporary;
    int fd = create_beside(path, temporary);
    if (fd < 0)
        return errno;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        int err = errno;
        close(fd);
        unlink(temporary.c_str());
        return err;
    }
    errno = 0;
    bool ok = fill(file);
    int err = errno;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        return err != 0 ? err : EIO;
    }
    return 0;
}

} // namespace pc
