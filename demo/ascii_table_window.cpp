/*
 * Lays out the chart's grid and report line inside the window's frame and registers the three
 * classes with the streams. The two views hold no pointer to each other, since the grid's
 * broadcast through their owner links them.
 */
#include "demo/ascii_table_window.h"

#include "demo/ascii_table.h"
#include "demo/ascii_table_report.h"
#include "objects/type_registry.h"

namespace codemo {

using namespace corvane;

namespace {

// The frame takes a cell on each side, leaving 32 by 10: eight grid rows, the dividing line and
// the report.
constexpr Rect WINDOW_BOUNDS{0, 0, 34, 12};
constexpr std::string_view WINDOW_TITLE = "ASCII Chart";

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
        // The character to report arrives as a broadcast, so the mask must admit those.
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
    register_class<AsciiTable, TYPE_ID_ASCII_TABLE>();
    register_class<AsciiReport, TYPE_ID_ASCII_REPORT>();
    register_class<AsciiTableWindow, TYPE_ID_ASCII_TABLE_WINDOW>();
}

} // namespace codemo
