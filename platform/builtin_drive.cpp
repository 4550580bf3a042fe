#include "platform/builtin_drive.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include "platform/command/command_interpreter.h"

namespace pc {

namespace {

// The interpreter's file is a small real-mode program that only says what
// it is, for a machine that would load its bytes; this one runs the
// interpreter itself.
constexpr char SHELL_STUB[] =
    "\xB4\x09"          // mov ah, 9
    "\xBA\x0C\x01"      // mov dx, message (at 10Ch)
    "\xCD\x21"          // int 21h
    "\xB8\x01\x4C"      // mov ax, 4C01h
    "\xCD\x21"          // int 21h
    "The command interpreter of this PC runs only from its drive Z:.\r\n$";

} // namespace

const std::vector<BuiltInFile>& built_in_files()
{
    static const std::vector<BuiltInFile> files = {
        {"COMMAND.COM", std::string_view(SHELL_STUB, sizeof SHELL_STUB - 1), command::run_command_interpreter},
    };
    return files;
}

const BuiltInFile* built_in_file(std::string_view dos_name)
{
    for (const BuiltInFile& file : built_in_files()) {
        if (file.dos_name == dos_name)
            return &file;
    }
    return nullptr;
}

int open_built_in_content(const BuiltInFile& file)
{
    int fd = memfd_create("built-in", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    size_t put = 0;
    while (put < file.content.size()) {
        ssize_t n = ::write(fd, file.content.data() + put, file.content.size() - put);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            int saved = errno;
            ::close(fd);
            errno = saved ? saved : ENOSPC;
            return -1;
        }
        put += static_cast<size_t>(n);
    }
    // Sealed, so that nothing can change the drive's file through this one.
    fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL);
    lseek(fd, 0, SEEK_SET);
    return fd;
}

} // namespace pc
