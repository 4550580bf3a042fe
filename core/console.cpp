#include "core/console.h"

#include <algorithm>

#include "core/format_text.h"
#include "platform/pc.h"

namespace corvane {

namespace {
constexpr uint16_t DOS_WRITE_HANDLE = 0x4000;
constexpr uint16_t STDOUT_HANDLE = 1;
}

void print_to_stdout(std::string_view text)
{
    text = text.substr(0, std::min(text.size(), FORMAT_MAX_LENGTH));
    if (text.empty())
        return;
    pc::Regs r;
    r.ax = DOS_WRITE_HANDLE;
    r.bx = STDOUT_HANDLE;
    r.cx = static_cast<uint16_t>(text.size());
    // The text lives in host memory; DOS reads it through the host buffer.
    r.host_buffer = const_cast<char*>(text.data());
    pc::int86(0x21, r);
}

} // namespace corvane
