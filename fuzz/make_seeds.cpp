// Writes the seed inputs of the targets whose input the program writes
// itself: desktop files saved by the demo with every accessory open, each
// storable class's stored form (a dialog holds every control), and help
// topics and indexes. make_seeds OUT-FOLDER; the help file the build
// compiles is copied beside them by the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "app/backdrop.h"
#include "app/desktop.h"
#include "app/menu_bar.h"
#include "app/status_line.h"
#include "demo/demo_app.h"
#include "demo/demo_commands.h"
#include "demo/desktop_file.h"
#include "demo/file_window.h"
#include "dialogs/button.h"
#include "dialogs/check_group.h"
#include "dialogs/dialog.h"
#include "dialogs/fixed_text.h"
#include "dialogs/format_text_view.h"
#include "dialogs/history_button.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "dialogs/list_box.h"
#include "dialogs/radio_group.h"
#include "fuzz/fuzz_demo.h"
#include "help/help_index.h"
#include "help/help_topic.h"
#include "objects/owned_string.h"
#include "objects/string_collection.h"
#include "tests/support/memory_stream.h"
#include "views/commands.h"
#include "views/scroll_bar.h"

using namespace corvane;
namespace fs = std::filesystem;

namespace {

fs::path out_folder;

// Makes the target's folder if needed and replaces a seed of the same name, so a second run can
// use the same output folder.
void write_seed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(out_folder / target);
    std::ofstream(out_folder / target / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// With end_mark a null object follows the stored one, which closes the list in the .dsk seeds; the
// .obj seeds hold the object alone.
std::vector<uint8_t> stored(const BaseObject* object, bool end_mark)
{
    corvane::testing::MemoryStream s;
    s.put(object);
    if (end_mark)
        s.put(nullptr);
    return s.bytes;
}

// A dialog with one of every control.
Dialog* every_control()
{
    auto* d = new Dialog(Rect(0, 0, 60, 20), "Every control");
    // Made before the label and the history button, which both take a pointer to it; the scroll
    // bar likewise precedes its list box.
    auto* input = new InputLine(Rect(3, 2, 30, 3), 40);
    d->insert(input);
    d->insert(new Label(Rect(2, 1, 20, 2), "~N~ame", input));
    d->insert(new HistoryButton(Rect(30, 2, 33, 3), input, 7));
    d->insert(new RadioGroup(Rect(3, 4, 20, 7), choice_item("~O~ne", choice_item("~T~wo", choice_item("Th~r~ee", nullptr)))));
    d->insert(new CheckGroup(Rect(22, 4, 40, 6), choice_item("~A~lpha", choice_item("~B~eta", nullptr))));
    auto* bar = new ScrollBar(Rect(40, 8, 41, 14));
    d->insert(bar);
    auto* list = new ListBox(Rect(3, 8, 40, 14), 2, bar);
    auto* items = new StringCollection(4, 4);
    for (const char* text : {"apple", "banana", "cherry", "damson", "elder"})
        items->insert(own_string(text));
    // The list box takes the collection over: nothing here destroys it, and main() destroys only
    // the dialog.
    list->new_list(items);
    d->insert(list);
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the C and
    // e of "Centred" would join the 03.
    d->insert(new FixedText(Rect(3, 15, 40, 16), "\x03" "Centred text"));
    d->insert(new FormatText(Rect(3, 16, 40, 17), "%d of %s", 2));
    d->insert(new Button(Rect(44, 2, 56, 4), "O~K~", CMD_OK, BUTTON_DEFAULT));
    d->insert(new Button(Rect(44, 5, 56, 7), "Cancel", CMD_CANCEL, BUTTON_NORMAL));
    return d;
}

HelpTopic* topic()
{
    auto* t = new HelpTopic;
    // The flag marks text that wraps; the second paragraph passes false and keeps its lines as
    // written, so the seed holds both kinds.
    t->add_paragraph("\rA topic with a keyword and more words that wrap at the width of the window.", true);
    t->add_paragraph(" A line as it stands\r another\r", false);
    t->add_cross_ref(2, 16, 7);
    t->add_cross_ref(0, 2, 5);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds OUT-FOLDER\n");
        return 2;
    }
    out_folder = argv[1];
    // Starts the demo, since the desktop, application, menu_bar and status_line used below are
    // there only once it runs.
    fuzz::demo();

    // A desktop file with every accessory, and one of each window alone.
    for (uint16_t cmd : {codemo::CMD_PUZZLE, codemo::CMD_CALENDAR, codemo::CMD_ASCII_TABLE, codemo::CMD_CALCULATOR,
                         codemo::CMD_STYX})
        fuzz::command(cmd);
    desktop->insert(application->valid_view(new codemo::FileWindow(fuzz::VIEWED_FILE)));
    // Saved while the accessories and the viewer are open. The demo writes the file to its drive
    // C:, so it is read back from the host folder behind it.
    fuzz::command(codemo::CMD_SAVE_DESKTOP);
    {
        std::ifstream in(fuzz::demo_folder() / std::string(codemo::DESKTOP_FILE_NAME), std::ios::binary);
        write_seed("desktop_file", "every_window.dsk", std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
    write_seed("desktop_file", "empty.dsk", {0, 0});
    int n = 0;
    desktop->for_each([&n](View* v) {
        if (v == desktop->backdrop)
            return;
        // Counted after the backdrop is skipped, so the numbers run from 1 without a gap;
        // window1.dsk and window1.obj hold the same window.
        ++n;
        write_seed("desktop_file", "window" + std::to_string(n) + ".dsk", stored(v, true));
        write_seed("stream_objects", "window" + std::to_string(n) + ".obj", stored(v, false));
    });

    // Not inserted in the desktop, so close_windows() would not reach it; it has to be destroyed
    // here, after both seeds are stored.
    Dialog* d = every_control();
    write_seed("stream_objects", "dialog.obj", stored(d, false));
    write_seed("desktop_file", "dialog.dsk", stored(d, true));
    d->destroy();
    // These three belong to the running demo and are only stored, not destroyed; the desktop still
    // has its windows open at this point.
    write_seed("stream_objects", "menu_bar.obj", stored(menu_bar, false));
    write_seed("stream_objects", "status_line.obj", stored(status_line, false));
    write_seed("stream_objects", "desktop.obj", stored(desktop, false));
    auto* strings = new StringCollection(4, 4);
    for (const char* text : {"one", "two", "three"})
        strings->insert(own_string(text));
    write_seed("stream_objects", "strings.obj", stored(strings, false));
    strings->destroy();
    HelpTopic* t = topic();
    write_seed("stream_objects", "topic.obj", stored(t, false));
    t->destroy();
    auto* index = new HelpIndex;
    // Numbers 1 and 2 are left out, so the index has a gap between its entries.
    index->add(0, 12);
    index->add(3, 40);
    write_seed("stream_objects", "index.obj", stored(index, false));
    index->destroy();
    fuzz::close_windows();
    return 0;
}
