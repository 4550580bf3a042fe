#include "dialogs/format_text_view.h"

#include "core/format_text.h"
#include "objects/stream.h"

namespace corvane {

FormatText::FormatText(const Rect& bounds, std::string_view text_, int16_t param_count_)
    : FixedText(bounds, text_), param_count(param_count_)
{
}

FormatText::FormatText(Stream& s) : FixedText(s)
{
    param_count = s.read_int16();
}

void FormatText::store(Stream& s) const
{
    FixedText::store(s);
    s.write_int16(param_count);
}

uint16_t FormatText::data_size()
{
    // A negative count from a damaged stream takes no room in the record.
    return param_count > 0 ? static_cast<uint16_t>(param_count * FORMAT_SLOT_SIZE) : 0;
}

void FormatText::set_data(const void* record)
{
    params = record;
}

std::string FormatText::display_text()
{
    if (!text)
        return {};
    // Without a record the formatter reads zeros, so an early redraw shows
    // empty values instead of reading memory that is not there.
    return format_text(text->text(), params);
}

} // namespace corvane
