// Screenshots: the visible picture of the machine's display written as an
// 8-bit RGB PNG file (640 x 480, 640 x 350, or 640 x 400 in text modes).
#pragma once

#include <string>

namespace pc {

class Machine;

// False when the file cannot be written, with the reason in errno; nothing
// is left half-written then, and only a regular file is ever replaced.
bool write_png(Machine& machine, const std::string& path);

} // namespace pc
