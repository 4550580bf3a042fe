#include "notes_app.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <corvane/app/application.h>
#include <corvane/app/desktop.h>
#include <corvane/app/menu.h>
#include <corvane/app/menu_bar.h>
#include <corvane/app/status_def.h>
#include <corvane/app/status_line.h>
#include <corvane/core/event_manager.h>
#include <corvane/core/fills.h>
#include <corvane/core/keys.h>
#include <corvane/core/screen.h>
#include <corvane/dialogs/button.h>
#include <corvane/dialogs/dialog.h>
#include <corvane/dialogs/input_line.h>
#include <corvane/dialogs/label.h>
#include <corvane/dialogs/message_box.h>
#include <corvane/dialogs/radio_group.h>
#include <corvane/graphics/cograph.h>
#include <corvane/views/commands.h>
#include <corvane/views/window.h>

namespace notes {

using namespace corvane;

namespace {

// A program's own commands start above the framework's (0-99).
constexpr uint16_t CMD_NEW_NOTE = 100;
constexpr uint16_t CMD_ABOUT = 101;
// F2 as the BIOS reports it: scan code 0x3C, no character.
constexpr uint16_t KEY_NEW_NOTE = 0x3C00;

constexpr int NOTE_LENGTH = 40;

// The dialog's record is its controls' records in insertion order: the
// input line's length byte and characters, then the radio group's word.
struct NoteRecord {
    uint8_t length = 0;
    char text[NOTE_LENGTH] = {};
    uint8_t colour[2] = {};  // WINDOW_BLUE, WINDOW_CYAN or WINDOW_GRAY, low byte first
};

// The inside of a note's window: the text, one line, in the window's
// normal text colour (entry 6 of every window palette).
class NoteView : public View {
public:
    NoteView(const Rect& bounds, std::string_view text) : View(bounds), text_(text)
    {
        grow_mode = GROW_HI_X | GROW_HI_Y;  // follows the window's lower right corner
    }

    void draw() override
    {
        auto colour = static_cast<uint8_t>(map_color(6));
        DrawBuffer row;
        for (int y = 0; y < size.y; ++y) {
            fill_cells(row, 0, ' ', colour, size.x);
            if (y == 0)
                move_text_to_cells(row, 1, std::string_view(text_).substr(0, size.x > 2 ? size.x - 2 : 0), colour);
            write_row(0, y, size.x, 1, row);
        }
    }

private:
    std::string text_;
};

Dialog* make_note_dialog()
{
    auto* d = new Dialog(Rect(0, 0, 52, 11), "New note");
    d->options |= OPT_CENTERED;
    auto* text = new InputLine(Rect(10, 2, 49, 3), NOTE_LENGTH);
    d->insert(text);
    // A label selects its control on its hot key (Alt+T) or a click.
    d->insert(new Label(Rect(2, 2, 9, 3), "~T~ext", text));
    auto* colour = new RadioGroup(Rect(10, 4, 24, 7),
                                  choice_item("~B~lue", choice_item("C~y~an", choice_item("~G~ray", nullptr))));
    d->insert(colour);
    d->insert(new Label(Rect(2, 4, 9, 5), "~C~olour", colour));
    d->insert(new Button(Rect(28, 8, 38, 10), "O~K~", CMD_OK, BUTTON_DEFAULT));
    d->insert(new Button(Rect(39, 8, 49, 10), "Cancel", CMD_CANCEL, BUTTON_NORMAL));
    text->select();
    return d;
}

class NotesApp : public Application {
public:
    // The views are made here, once the class's own make_ operations can be reached.
    NotesApp() { make_views(); }

    void make_menu_bar() override
    {
        Rect r = extent();
        r.b.y = static_cast<int16_t>(r.a.y + 1);
        // Builders chain from the last item backwards; each owns what it is given.
        Menu* file = new_menu(new_menu_item("~N~ew note...", "F2", KEY_NEW_NOTE, CMD_NEW_NOTE, 0,
                              new_menu_separator(new_menu_item("E~x~it", "Alt-X", KEY_ALT_X, CMD_QUIT, 0, nullptr))));
        Menu* window = new_menu(new_menu_item("~Z~oom", "F5", KEY_F5, CMD_ZOOM, 0,
                                new_menu_item("~N~ext", "F6", KEY_F6, CMD_NEXT, 0,
                                new_menu_item("~C~lose", "Alt-F3", KEY_ALT_F3, CMD_CLOSE, 0, nullptr))));
        Menu* help = new_menu(new_menu_item("~A~bout...", "", 0, CMD_ABOUT, 0, nullptr));
        menu_bar = new MenuBar(r, new_menu(new_submenu_item("~F~ile", 0, file,
                                           new_submenu_item("~W~indow", 0, window,
                                           new_submenu_item("~H~elp", 0, help, nullptr)))));
    }

    void make_status_line() override
    {
        Rect r = extent();
        r.a.y = static_cast<int16_t>(r.b.y - 1);
        // An entry without text is a key that works but is not shown.
        status_line = new StatusLine(r, new_status_def(0, 0xFFFF,
            new_status_key("~F2~ New note", KEY_NEW_NOTE, CMD_NEW_NOTE,
            new_status_key("~Alt-F3~ Close", KEY_ALT_F3, CMD_CLOSE,
            new_status_key("~Alt-X~ Exit", KEY_ALT_X, CMD_QUIT,
            new_status_key("", KEY_F10, CMD_MENU, nullptr)))), nullptr));
    }

    void handle_event(Event& event) override
    {
        Application::handle_event(event);
        if (event.what != EVT_COMMAND)
            return;
        switch (event.message.command) {
        case CMD_NEW_NOTE:
            new_note();
            break;
        case CMD_ABOUT:
            // In a box's text, \x03 centres a line and \r ends it.
            message_box("\x03Notes\r\x03" "a small program on Corvane", nullptr, BOX_INFORMATION | BOX_OK_BUTTON);
            break;
        default:
            return;
        }
        consume_event(event);
    }

private:
    // The dialog runs modally in the desktop; its record comes back on OK.
    void new_note()
    {
        auto* d = static_cast<Dialog*>(valid_view(make_note_dialog()));
        if (!d)
            return;
        NoteRecord record;
        d->set_data(&record);
        if (desktop->exec_view(d) == CMD_OK) {
            d->get_data(&record);
            open_note(std::string_view(record.text, record.length), record.colour[0]);
        }
        d->destroy();
    }

    void open_note(std::string_view text, uint16_t colour)
    {
        // Each note a little lower and to the right of the one before.
        int n = notes_made_++;
        Rect r(2 + 3 * (n % 8), 1 + 2 * (n % 8), 46 + 3 * (n % 8), 8 + 2 * (n % 8));
        auto* w = new Window(r, "Note " + std::to_string(n + 1), static_cast<uint16_t>(n + 1));
        w->window_palette = colour;
        Rect inside = w->extent();
        inside.grow(-1, -1);
        w->insert(new NoteView(inside, text.empty() ? "(empty)" : text));
        if (View* v = valid_view(w))
            desktop->insert(v);
    }

    int notes_made_ = 0;
};

} // namespace

int program_main()
{
    // The screen driver takes over video before the application starts it.
    init_video_module();
    detect_mouse();
    init_cograph_module();
    NotesApp app;
    app.run();
    return 0;
}

} // namespace notes
