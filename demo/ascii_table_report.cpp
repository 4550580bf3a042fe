#include "demo/ascii_table_report.h"

#include <array>
#include <string>

#include "core/format_text.h"
#include "demo/ascii_table.h"
#include "objects/stream.h"

namespace codemo {

using namespace corvane;

namespace {

// The window's "Text" entry.
constexpr uint16_t COLOR_TEXT = 6;

// The character, then the same parameter again as a decimal and as a hexadecimal number.
constexpr std::string_view REPORT_FORMAT = "  Char: %c Decimal: %0#%3d Hex: %0#%02x  ";

} // namespace

AsciiReport::AsciiReport(const Rect& bounds) : View(bounds) {}

AsciiReport::AsciiReport(Stream& s) : View(s)
{
    ascii_char = s.read32();
}

void AsciiReport::store(Stream& s) const
{
    View::store(s);
    s.write32(ascii_char);
}

void AsciiReport::draw()
{
    // Only the code is shown, whatever a stream left in the upper bytes.
    const std::array<FormatSlot, 1> params = {format_uint(ascii_char & 0xFF)};
    write_text(0, 0, format_text(REPORT_FORMAT, params), COLOR_TEXT);
}

void AsciiReport::handle_event(Event& event)
{
    View::handle_event(event);
    if (event.what == EVT_BROADCAST && event.message.command == CMD_ASCII_CHAR_FOCUSED) {
        ascii_char = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(event.message.info));
        refresh();
    }
}

} // namespace codemo
