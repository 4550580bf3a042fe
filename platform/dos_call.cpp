#include "platform/dos_call.h"

#include <cerrno>
#include <cstring>

#include "platform/dos_errors.h"
#include "platform/memory.h"

namespace pc {

bool read_asciiz(const Regs& r, uint16_t seg, uint16_t off, std::string& out, size_t limit)
{
    out.clear();
    if (r.host_buffer) {
        const char* text = static_cast<const char*>(r.host_buffer);
        size_t n = strnlen(text, limit + 1);
        if (n > limit)
            return false;
        out.assign(text, n);
        return true;
    }
    uint32_t at = linear(seg, off);
    for (size_t i = 0; i <= limit; ++i) {
        char c = static_cast<char>(peek8(static_cast<uint32_t>(at + i)));
        if (c == 0)
            return true;
        out += c;
    }
    return false;
}

std::string read_asciiz_at(uint32_t linear_address, size_t limit)
{
    std::string out;
    for (size_t i = 0; i < limit; ++i) {
        char c = static_cast<char>(peek8(static_cast<uint32_t>(linear_address + i)));
        if (c == 0)
            break;
        out += c;
    }
    return out;
}

uint16_t dos_error_from_errno(int error)
{
    switch (error) {
    case ENOENT:
        return DOSERR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DOSERR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return DOSERR_TOO_MANY_OPEN_FILES;
    case EBADF:
        return DOSERR_INVALID_HANDLE;
    case ENOMEM:
        return DOSERR_NOT_ENOUGH_MEMORY;
    case EXDEV:
        return DOSERR_NOT_SAME_DEVICE;
    case EIO:
        return DOSERR_GENERAL_FAILURE;
    default:
        return DOSERR_ACCESS_DENIED;
    }
}

void copy_to_caller(const Regs& r, uint16_t seg, uint16_t off, const void* data, size_t count)
{
    if (count == 0)
        return;
    if (r.host_buffer)
        std::memcpy(r.host_buffer, data, count);
    else
        copy_to_image(linear(seg, off), data, count);
}

void copy_from_caller(const Regs& r, uint16_t seg, uint16_t off, void* data, size_t count)
{
    if (count == 0)
        return;
    if (r.host_buffer)
        std::memcpy(data, r.host_buffer, count);
    else
        copy_from_image(data, linear(seg, off), count);
}

} // namespace pc
