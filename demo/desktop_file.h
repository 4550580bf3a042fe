// The desktop file: every window of the desktop, front to back, as stream
// objects ended by the null object, written to and read back from
// "CODEMO.DSK" in the current directory. What a window holds is its
// classes' business; this only walks the desktop and tells the user.
#pragma once

#include <cstdint>
#include <string_view>

namespace codemo {

inline constexpr std::string_view DESKTOP_FILE_NAME = "CODEMO.DSK";
// The save is written here first and takes the file's name only once it
// is whole, so a failed save leaves the last good desktop file alone. A
// file the user keeps under that name is never touched: the save then
// takes the first of CODEMO.$01 to CODEMO.$99 that nobody holds.
inline constexpr std::string_view DESKTOP_TEMPORARY_NAME = "CODEMO.$$$";
inline constexpr int DESKTOP_TEMPORARY_NAMES = 100;
inline constexpr uint16_t DESKTOP_BUFFER_SIZE = 1024;

inline constexpr std::string_view DESKTOP_SAVE_FAILED_TEXT = "Could not create CODEMO.DSK.";
inline constexpr std::string_view DESKTOP_OPEN_FAILED_TEXT = "Could not open desktop file";
inline constexpr std::string_view DESKTOP_READ_FAILED_TEXT = "Error reading desktop file";

// Options › Save desktop: every window but the backdrop, front first.
void save_desktop();

// Options › Retrieve desktop: the windows on the desktop close and the
// stored ones take their places in the stored order. A damaged file keeps
// the windows read before the damage and says so.
void retrieve_desktop();

} // namespace codemo
