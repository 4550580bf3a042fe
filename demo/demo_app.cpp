/*
 * Runs the demo's application: it builds the menu bar and status line, turns commands into
 * windows, dialogs and desktop actions, and shows context help. Events are fetched through
 * get_event, which deals with help requests at once, while other commands arrive in handle_event
 * after the base class has had its turn. Non-modal windows all pass through open_window, which
 * checks them and puts them on the desktop. help_in_use keeps help from opening inside help, and
 * window_counter is shared with the desktop loader, which raises it above the restored window
 * numbers.
 */
#include "demo/demo_app.h"

#include "app/app_types.h"
#include "app/desktop.h"
#include "app/menu_bar.h"
#include "app/status_line.h"
#include "demo/about_box.h"
#include "demo/ascii_table_window.h"
#include "demo/calculator.h"
#include "demo/calendar_window.h"
#include "demo/command_line.h"
#include "demo/command_shell.h"
#include "demo/demo_colors.h"
#include "demo/demo_commands.h"
#include "demo/demo_menus.h"
#include "demo/demo_palettes.h"
#include "demo/desktop_file.h"
#include "demo/file_window.h"
#include "demo/help_file_name.h"
#include "demo/mouse_dialog.h"
#include "demo/puzzle_window.h"
#include "demo/styx_window.h"
#include "dialogs/change_dir_dialog.h"
#include "dialogs/dialog_types.h"
#include "dialogs/file_dialog.h"
#include "dialogs/message_box.h"
#include "help/help_file.h"
#include "help/help_types.h"
#include "help/help_window.h"
#include "objects/collection_types.h"
#include "objects/file_stream.h"
#include "views/view_types.h"

namespace codemo {

using namespace corvane;

bool help_in_use = false;
uint16_t window_counter = 1;

namespace {

constexpr std::string_view OUT_OF_MEMORY_TEXT = "Not enough memory available to complete operation.";
constexpr std::string_view NO_HELP_FILE_TEXT = "Could not open help file.";

constexpr std::string_view ALL_FILES_PATTERN = "*.*";
constexpr std::string_view OPEN_FILE_TITLE = "Open a File";
constexpr std::string_view OPEN_FILE_CAPTION = "~N~ame";
constexpr uint16_t OPEN_FILE_HISTORY = 100;
constexpr uint16_t CHANGE_DIR_HISTORY = 101;

const CommandSet ARRANGE_COMMANDS = {CMD_TILE, CMD_CASCADE};

} // namespace

DemoApp::DemoApp()
{
    // Called here because virtual calls made while a base constructor runs do not reach this
    // class's overrides, such as make_menu_bar and palette.
    make_views();
    // No view casts a shadow in any screen mode of the demo.
    shadow_size = {0, 0};
    register_types();
    // Last, because it puts dialogs and windows on the desktop, so the views must already exist.
    open_command_line();
}

// Saving and retrieving the desktop pass whole windows through a stream, so a new kind of storable
// window needs its registration added here.
void DemoApp::register_types()
{
    register_collection_types();
    register_view_types();
    register_menu_types();
    register_dialog_types();
    register_app_types();
    register_help_types();
    register_puzzle_types();
    register_calendar_types();
    register_ascii_table_types();
    register_calculator_types();
    register_file_viewer_types();
    register_styx_types();
}

// A pattern's dialog is modal, so later arguments wait for it: with "*.* A.TXT" the viewer on
// A.TXT opens only after the dialog has closed.
void DemoApp::open_command_line()
{
    for (const OpenRequest& request : command_line_requests()) {
        if (request.kind == OpenRequest::Kind::FILE_DIALOG)
            open_file_dialog(request.path);
        else
            open_file_window(request.path);
    }
}

void DemoApp::open_file_dialog(std::string_view pattern)
{
    auto* d = new FileDialog(pattern, OPEN_FILE_TITLE, OPEN_FILE_CAPTION, FILE_OPEN_BUTTON | FILE_HELP_BUTTON,
                             OPEN_FILE_HISTORY);
    if (!d) {
        out_of_memory();
        return;
    }
    d->help_ctx = HELP_OPEN_DIALOG;
    // When the check returns null, the dialog is neither used nor destroyed here.
    if (!valid_view(d))
        return;
    if (desktop->exec_view(d) != CMD_CANCEL) {
        uint8_t record[FILE_DIALOG_RECORD_SIZE];
        d->get_data(record);
        // The record is a length byte followed by the characters: a 5 and then "A.TXT" gives a
        // five-character name. The string is a copy, independent of the dialog and its record.
        const std::string name(reinterpret_cast<const char*>(record + 1), record[0]);
        open_file_window(name);
    }
    d->destroy();
}

void DemoApp::change_dir_dialog()
{
    auto* d = new ChangeDirDialog(CHDIR_HELP_BUTTON, CHANGE_DIR_HISTORY);
    if (!d) {
        out_of_memory();
        return;
    }
    d->help_ctx = HELP_CHANGE_DIR_DIALOG;
    if (View* checked = valid_view(d)) {
        desktop->exec_view(checked);
        checked->destroy();
    }
}

void DemoApp::open_file_window(std::string_view path)
{
    open_window(new FileWindow(path), HELP_VIEWER);
}

// ---- events -------------------------------------------------------------------

void DemoApp::get_event(Event& event)
{
    // The base class fetches the event first, so a help command can be taken here before the
    // caller sees it. While help is showing, the command passes through unchanged, which stops
    // show_help from calling itself through its own modal loop.
    Application::get_event(event);
    if (event.what == EVT_COMMAND && event.message.command == CMD_HELP && !help_in_use) {
        show_help();
        consume_event(event);
    }
}

void DemoApp::filter_event(Event& event)
{
    // Right-button and two-button presses mean nothing anywhere in the
    // demo, the status line included, so they go before it sees them.
    if (event.what == EVT_MOUSE_DOWN && event.mouse.buttons != MOUSE_LEFT_BUTTON)
        event.what = EVT_NOTHING;
}

void DemoApp::show_help()
{
    // Every branch below must reach the reset at the end; an early return would leave context help
    // switched off for the rest of the run.
    help_in_use = true;
    // Read only: whatever the file turns out to be, help never writes to it.
    auto* stream = new FileStream(help_file_name(), STREAM_OPEN_READ);
    HelpFile* file = stream ? new HelpFile(stream) : nullptr;
    if (!file) {
        // The stream is destroyed directly only when no HelpFile was made to hold it; the later
        // failure paths destroy just the file.
        if (stream)
            stream->destroy();
        out_of_memory();
    } else if (file->stream->status != STREAM_OK) {
        message_box(NO_HELP_FILE_TEXT, nullptr, BOX_ERROR | BOX_OK_BUTTON);
        file->destroy();
    } else if (auto* window = new HelpWindow(file, help_context())) {
        // Run in front of everything, an open menu included, whose item
        // the help is about; inside the desktop the menu would cover it.
        if (View* checked = valid_view(window)) {
            exec_view(checked);
            checked->destroy();
        }
    } else {
        file->destroy();
        out_of_memory();
    }
    help_in_use = false;
}

void DemoApp::handle_event(Event& event)
{
    // The base class may handle the event and clear it, so its type is tested only afterwards.
    Application::handle_event(event);
    if (event.what != EVT_COMMAND)
        return;
    switch (event.message.command) {
    case CMD_OPEN_FILE:
        open_file_dialog(ALL_FILES_PATTERN);
        break;
    case CMD_CHANGE_DIR:
        change_dir_dialog();
        break;
    case CMD_TILE:
    case CMD_CASCADE:
        tile_or_cascade(event.message.command);
        break;
    case CMD_ABOUT:
        about_box();
        break;
    case CMD_PUZZLE:
        open_window(new PuzzleWindow, HELP_PUZZLE);
        break;
    case CMD_CALENDAR:
        open_window(new CalendarWindow, HELP_CALENDAR);
        break;
    case CMD_ASCII_TABLE:
        open_window(new AsciiTableWindow, HELP_ASCII_TABLE);
        break;
    case CMD_CALCULATOR:
        open_window(new Calculator, HELP_CALCULATOR);
        break;
    case CMD_COLORS:
        edit_colors();
        break;
    case CMD_MOUSE_OPTIONS:
        edit_mouse_options();
        break;
    case CMD_DOS_SHELL:
        run_command_shell();
        break;
    case CMD_STYX:
        open_window(new StyxWindow, HELP_NONE);
        break;
    case CMD_SAVE_DESKTOP:
        save_desktop();
        break;
    case CMD_RETRIEVE_DESKTOP:
        retrieve_desktop();
        break;
    default:
        // An unknown command returns without being consumed and stays available to the caller.
        return;
    }
    consume_event(event);
}

void DemoApp::open_window(View* v, uint16_t help_context)
{
    // A new accessory goes on top of the desktop and runs beside the others.
    if (!v) {
        // Callers pass the result of new unchecked, so a null window is reported here for all of
        // them.
        out_of_memory();
        return;
    }
    v->help_ctx = help_context;
    if (View* checked = valid_view(v))
        desktop->insert(checked);
}

void DemoApp::tile_or_cascade(uint16_t command)
{
    if (!desktop)
        return;
    Rect r = desktop->extent();
    if (command == CMD_TILE)
        desktop->tile(r);
    else
        desktop->cascade(r);
}

void DemoApp::idle()
{
    Application::idle();
    if (!desktop)
        return;
    // The tick goes to every view on the desktop, the backdrop included, so views that do not know
    // it must ignore it.
    desktop->for_each([](View* v) { message(v, EVT_COMMAND, CMD_STYX_TICK, nullptr); });
    // One tileable view is enough to enable both commands. The test is repeated on each idle pass,
    // so they go off again soon after the last such window closes.
    if (desktop->first_that([](const View* v) { return (v->options & OPT_TILEABLE) != 0; }))
        enable_commands(ARRANGE_COMMANDS);
    else
        disable_commands(ARRANGE_COMMANDS);
}

// ---- views and colours ------------------------------------------------------------

Palette DemoApp::palette()
{
    return demo_palette(app_palette);
}

void DemoApp::make_menu_bar()
{
    Rect r = extent();
    r.b.y = static_cast<int16_t>(r.a.y + 1);
    menu_bar = new MenuBar(r, build_demo_menu());
}

void DemoApp::make_status_line()
{
    Rect r = extent();
    r.a.y = static_cast<int16_t>(r.b.y - 1);
    status_line = new StatusLine(r, build_demo_status_defs());
}

void DemoApp::out_of_memory()
{
    message_box(OUT_OF_MEMORY_TEXT, nullptr, BOX_ERROR | BOX_OK_BUTTON);
}

} // namespace codemo
