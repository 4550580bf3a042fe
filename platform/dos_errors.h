// The error codes DOS returns in AX with the carry flag set, and the codes
// a critical-error handler receives in DI. A failing critical operation
// reports the critical code plus DOSERR_CRITICAL_BASE to its caller.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint16_t DOSERR_NONE = 0;
inline constexpr uint16_t DOSERR_INVALID_FUNCTION = 1;
inline constexpr uint16_t DOSERR_FILE_NOT_FOUND = 2;
inline constexpr uint16_t DOSERR_PATH_NOT_FOUND = 3;
inline constexpr uint16_t DOSERR_TOO_MANY_OPEN_FILES = 4;
inline constexpr uint16_t DOSERR_ACCESS_DENIED = 5;
inline constexpr uint16_t DOSERR_INVALID_HANDLE = 6;
inline constexpr uint16_t DOSERR_MCB_DESTROYED = 7;
inline constexpr uint16_t DOSERR_NOT_ENOUGH_MEMORY = 8;
inline constexpr uint16_t DOSERR_INVALID_BLOCK = 9;
inline constexpr uint16_t DOSERR_INVALID_ENVIRONMENT = 10;
inline constexpr uint16_t DOSERR_INVALID_FORMAT = 11;
inline constexpr uint16_t DOSERR_INVALID_ACCESS = 12;
inline constexpr uint16_t DOSERR_INVALID_DATA = 13;
inline constexpr uint16_t DOSERR_INVALID_DRIVE = 15;
inline constexpr uint16_t DOSERR_REMOVE_CURRENT_DIRECTORY = 16;
inline constexpr uint16_t DOSERR_NOT_SAME_DEVICE = 17;
inline constexpr uint16_t DOSERR_NO_MORE_FILES = 18;
inline constexpr uint16_t DOSERR_DRIVE_NOT_READY = 21;
inline constexpr uint16_t DOSERR_SEEK_ERROR = 25;
inline constexpr uint16_t DOSERR_WRITE_FAULT = 29;
inline constexpr uint16_t DOSERR_READ_FAULT = 30;
inline constexpr uint16_t DOSERR_GENERAL_FAILURE = 31;
inline constexpr uint16_t DOSERR_FILE_EXISTS = 80;

// Critical-error codes (DI of the 0x24 call).
inline constexpr uint16_t CRITERR_WRITE_PROTECTED = 0;
inline constexpr uint16_t CRITERR_DRIVE_NOT_READY = 2;
inline constexpr uint16_t CRITERR_GENERAL_FAILURE = 12;
inline constexpr uint16_t DOSERR_CRITICAL_BASE = 19;

} // namespace pc
