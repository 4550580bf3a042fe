// A small application that opens one dialog holding an input line, a radio
// group and a check group with their labels, and shows the record the
// dialog gives back when it closes with OK. The dialog tests drive it with
// a script on the headless host and look at its screen.
#include <cstdio>
#include <string>

#include "app/application.h"
#include "app/desktop.h"
#include "core/event_manager.h"
#include "core/keys.h"
#include "core/screen.h"
#include "dialogs/button.h"
#include "dialogs/check_group.h"
#include "dialogs/dialog.h"
#include "dialogs/fixed_text.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "dialogs/radio_group.h"
#include "graphics/cograph.h"
#include "hosts/common/launcher.h"
#include "hosts/headless/headless_host.h"

namespace {

using namespace corvane;

constexpr uint16_t CMD_OPEN_CONTROLS = 1000;
constexpr int NAME_LENGTH = 30;

// The dialog's record: the line's length byte and characters, then the
// radio group's and the check group's values, each two bytes, low first.
constexpr int RECORD_SIZE = NAME_LENGTH + 1 + 2 + 2;
constexpr int PAPER_AT = NAME_LENGTH + 1;
constexpr int OPTIONS_AT = PAPER_AT + 2;

Dialog* make_controls_dialog()
{
    auto* d = new Dialog(Rect(0, 0, 56, 17), "Print settings");
    d->options |= OPT_CENTERED;

    auto* name = new InputLine(Rect(13, 2, 37, 3), NAME_LENGTH);
    d->insert(name);
    d->insert(new Label(Rect(2, 2, 12, 3), "~N~ame", name));

    auto* paper = new RadioGroup(Rect(3, 5, 34, 8),
                                 choice_item("~A~4", choice_item("~L~etter", choice_item("Le~g~al",
                                 choice_item("~E~xecutive", choice_item("A~5~", choice_item("~T~abloid", nullptr)))))));
    d->insert(paper);
    d->insert(new Label(Rect(2, 4, 12, 5), "~P~aper", paper));

    auto* options = new CheckGroup(Rect(36, 5, 54, 9),
                                   choice_item("~B~old", choice_item("~I~talic",
                                   choice_item("~U~nderline", choice_item("~W~ide", nullptr)))));
    d->insert(options);
    d->insert(new Label(Rect(35, 4, 46, 5), "~O~ptions", options));

    d->insert(new Button(Rect(30, 13, 40, 15), "O~K~", CMD_OK, BUTTON_DEFAULT));
    d->insert(new Button(Rect(42, 13, 52, 15), "Cancel", CMD_CANCEL, BUTTON_NORMAL));
    name->select();
    return d;
}

std::string hex_bytes(const uint8_t* bytes, int count)
{
    std::string s;
    char two[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(two, sizeof two, "%02X", bytes[i]);
        s += two;
    }
    return s;
}

// What get_data gave, read back field by field and as its bytes.
void show_record(const uint8_t* record)
{
    std::string name(reinterpret_cast<const char*>(record + 1), record[0]);
    unsigned paper = record[PAPER_AT] | (record[PAPER_AT + 1] << 8);
    unsigned options = record[OPTIONS_AT] | (record[OPTIONS_AT + 1] << 8);
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "Paper: %u  Options: %04X", paper, options);

    auto* d = new Dialog(Rect(0, 0, 76, 9), "Record");
    d->options |= OPT_CENTERED;
    d->insert(new FixedText(Rect(2, 2, 74, 3), "Name: \"" + name + "\""));
    d->insert(new FixedText(Rect(2, 3, 74, 4), numbers));
    // The bytes after the name's last character are the record's zeros.
    d->insert(new FixedText(Rect(2, 5, 74, 6), hex_bytes(record, 1 + record[0]) + " ..."));
    d->insert(new FixedText(Rect(2, 6, 74, 7), "... " + hex_bytes(record + PAPER_AT, 4)));
    desktop->exec_view(d);
    d->destroy();
    std::printf("record %s\n", hex_bytes(record, RECORD_SIZE).c_str());
}

class ControlsApp : public Application {
public:
    ControlsApp()
    {
        make_views();
        Event e;
        e.what = EVT_COMMAND;
        e.message.command = CMD_OPEN_CONTROLS;
        put_event(e);
    }

    void handle_event(Event& event) override
    {
        // The base status line has no keys, so Esc stands in for a quit key.
        if (event.what == EVT_KEY_DOWN && event.key.key_code == KEY_ESC) {
            event.what = EVT_COMMAND;
            event.message.command = CMD_QUIT;
            event.message.info = nullptr;
        }
        Application::handle_event(event);
        if (event.what == EVT_COMMAND && event.message.command == CMD_OPEN_CONTROLS) {
            consume_event(event);
            open_controls();
        }
    }

private:
    static void open_controls()
    {
        Dialog* d = make_controls_dialog();
        uint8_t record[RECORD_SIZE] = {5, 'd', 'r', 'a', 'f', 't'};
        record[PAPER_AT] = 1;
        record[OPTIONS_AT] = 0x01;
        d->set_data(record);
        if (desktop->exec_view(d) != CMD_CANCEL) {
            d->get_data(record);
            show_record(record);
        }
        d->destroy();
    }
};

int controls_main()
{
    init_video_module();
    detect_mouse();
    init_cograph_module();
    ControlsApp app;
    app.run();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    hosts::HostFactories factories;
    factories.headless = hosts::make_headless_host;
    return hosts::launch(argc, argv, factories, controls_main);
}
