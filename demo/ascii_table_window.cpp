#include "demo/ascii_table_window.h"

#include "app/app_types.h"
#include "demo/ascii_table.h"
#include "demo/ascii_table_report.h"

namespace codemo {

using namespace corvane;

namespace {

constexpr Rect WINDOW_BOUNDS{0, 0, 34, 12};
constexpr std::string_view WINDOW_TITLE = "ASCII Chart";

const TypeRecord ASCII_TABLE_RECORD = record_of<AsciiTable>(TYPE_ID_ASCII_TABLE);
const TypeRecord ASCII_REPORT_RECORD = record_of<AsciiReport>(TYPE_ID_ASCII_REPORT);
const TypeRecord ASCII_TABLE_WINDOW_RECORD = record_of<AsciiTableWindow>(TYPE_ID_ASCII_TABLE_WINDOW);

} // namespace

AsciiTableWindow::AsciiTableWindow() : Window(WINDOW_BOUNDS, WINDOW_TITLE, 0)
{
    flags = static_cast<uint8_t>(flags & ~(WINDOW_GROW | WINDOW_ZOOM));
    window_palette = WINDOW_GRAY;

    Rect inside = extent();
    inside.grow(-1, -1);

    Rect r = inside;
    r.a.y = static_cast<int16_t>(r.b.y - 1);
    if (auto* report = new AsciiReport(r)) {
        report->options |= OPT_FRAMED;
        report->event_mask |= EVT_BROADCAST;
        insert(report);
    }

    // The grid leaves one row for the frame's line above the report.
    r = inside;
    r.b.y = static_cast<int16_t>(r.b.y - 2);
    if (auto* table = new AsciiTable(r)) {
        table->options |= OPT_FRAMED;
        table->use_block_cursor();
        insert(table);
        table->select();
    }
}

AsciiTableWindow::AsciiTableWindow(Stream& s) : Window(s) {}

void register_ascii_table_types()
{
    register_type_record(ASCII_TABLE_RECORD);
    register_type_record(ASCII_REPORT_RECORD);
    register_type_record(ASCII_TABLE_WINDOW_RECORD);
}

} // namespace codemo
