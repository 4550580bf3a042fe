/*
 * Turns the errno of a failed host call into the DOS error to report. Several host errors share
 * one code, and those without a case of their own, such as EEXIST and ENOTEMPTY, become access
 * denied.
 */
#include "platform/dos_call.h"

#include <cerrno>

#include "platform/dos_errors.h"

namespace pc {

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

} // namespace pc
