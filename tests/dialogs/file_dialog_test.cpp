// The file dialog on a PC whose C: is a folder of the test's own: its
// controls and buttons, the listing in its order and columns, the line
// that describes the focused entry, the name it hands back, what Open does
// with wildcards, directories and bad names, the search by typed letters,
// a directory too large for memory, and a drive without a disk.
#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "core/heap.h"
#include "core/keys.h"
#include "core/memory.h"
#include "core/system_handlers.h"
#include "dialogs/button.h"
#include "dialogs/dialog_types.h"
#include "dialogs/file_collection.h"
#include "dialogs/file_dialog.h"
#include "dialogs/file_info_pane.h"
#include "dialogs/file_list.h"
#include "dialogs/file_name_line.h"
#include "dialogs/fixed_text.h"
#include "dialogs/history_button.h"
#include "dialogs/label.h"
#include "objects/type_registry.h"
#include "platform/bios_data.h"
#include "platform/dos.h"
#include "platform/drive_map.h"
#include "platform/pc.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/support/memory_stream.h"
#include "views/scroll_bar.h"
#include "views/window_frame.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t OPEN_OPTIONS = FILE_OPEN_BUTTON | FILE_HELP_BUTTON;
constexpr uint8_t ATTR_INFO_PANE = 0x13;

// The dialog (49 x 19) is centred on the 80 x 23 desktop below the menu
// line: its cell (x, y) is screen (15 + x, 3 + y).
constexpr int LIST_X = 18;
constexpr int LIST_Y = 9;
// The pane starts at cell (1, 16) of the dialog, which gives 15 + 1 and 3 + 16; the list starts at
// cell (3, 6).
constexpr int PANE_X = 16;
constexpr int PANE_Y = 19;

// The packed form of 3 February 1991, 00:05.
constexpr uint32_t FEB_3_1991_0005 = (uint32_t((11 << 9) | (2 << 5) | 3) << 16) | (5 << 5);

// The file gets a local time, because the pane is expected to show the same clock time as given
// here. A tm_isdst of -1 lets mktime work out daylight saving for that date, so the result holds
// in whatever zone the test runs.
void set_local_time(const fs::path& p, int year, int month, int day, int hour, int minute)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    const std::time_t when = std::mktime(&tm);
    utimbuf times{when, when};
    ASSERT_EQ(utime(p.c_str(), &times), 0) << p;
}

// Gives an entry by value for tests that need no collection, so there is nothing to free.
FileEntry entry(const char* name, uint8_t attr, uint32_t time, uint32_t size)
{
    FileEntry e;
    e.attr = attr;
    e.time = time;
    e.size = size;
    e.set_name(name);
    return e;
}

// C:\ holds TOP.TXT and the directories DOCS and BIG; DOCS holds four files,
// OLD, SUB (with S1.TXT and S2.PAS) and two hidden entries; BIG twelve files.
class FileDialogTest : public DialogTest {
protected:
    // Builds the folder, mounts it as C: and only then changes directory, since DOS can enter
    // C:\DOCS only once the drive shows it. The process id and the counter keep the folders of
    // parallel runs and of successive tests apart.
    FileDialogTest()
    {
        static int counter = 0;
        root_ = fs::temp_directory_path() / ("corvane-filedlg-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(root_);
        fs::create_directories(root_ / "DOCS" / "SUB");
        fs::create_directories(root_ / "DOCS" / "OLD");
        fs::create_directories(root_ / "DOCS" / ".CACHE");
        fs::create_directories(root_ / "BIG");
        write("TOP.TXT", "top");
        write("DOCS/B.TXT", "bee");
        // The text is 17 bytes with its line feed, the size the pane must show; writing in binary
        // keeps the line feed one byte.
        write("DOCS/A.TXT", "seventeen bytes!\n");
        write("DOCS/README.TXT", "read me");
        write("DOCS/MAIN.PAS", "begin end.");
        write("DOCS/.HIDDEN", "not listed");
        write("DOCS/SUB/S1.TXT", "one");
        write("DOCS/SUB/S2.PAS", "two");
        // Two digits make the order by name the order by number: F09 comes before F10.
        for (int i = 1; i <= 12; ++i)
            write("BIG/F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".TXT", "");
        set_local_time(root_ / "DOCS" / "A.TXT", 1991, 2, 3, 0, 5);
        machine().dos().drives().mount(pc::DRIVE_C, root_.string());
        change_dir("C:\\DOCS");
    }
    ~FileDialogTest() override
    {
        // The error code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }

    // The dialog goes on the desktop at once, so it is drawn and can take the focus. A test either
    // destroys it or leaves it there for the application to take down. The last argument, 100, is
    // the history id.
    static FileDialog* open(const char* wildcard, uint16_t options = OPEN_OPTIONS)
    {
        auto* d = new FileDialog(wildcard, "Open a File", "~N~ame", options, 100);
        desktop->insert(d);
        return d;
    }

    // Writes the line's text directly as a length byte followed by the characters, without a
    // terminator, a redraw or an event. The length is not checked here, so the text must fit the
    // line's 79 characters.
    static void set_name(FileDialog* d, const std::string& text)
    {
        InputLine* line = d->name_line;
        line->text[0] = static_cast<uint8_t>(text.size());
        std::copy(text.begin(), text.end(), line->text + 1);
    }

    // Asks for up to 255 characters of each item, so no name is cut to the width of a column.
    static std::vector<std::string> items(FileDialog* d)
    {
        std::vector<std::string> out;
        for (int i = 0; i < d->file_list->range; ++i)
            out.push_back(d->file_list->item_text(i, 255));
        return out;
    }

    // Hands the key straight to the list and tells whether the list consumed it. The shift state
    // is not in the key code but in the BIOS data area, so it is set for the call and cleared
    // afterwards, or it would reach the next key.
    static bool press(FileDialog* d, uint16_t key_code, uint8_t shift_flags = 0)
    {
        pc::poke8(pc::BDA_SHIFT_FLAGS, shift_flags);
        Event e = key_event(key_code);
        d->file_list->handle_event(e);
        pc::poke8(pc::BDA_SHIFT_FLAGS, 0);
        return e.what == EVT_NOTHING;
    }

    fs::path root_;
};

// A row of the list is 31 cells: two columns of 15, each with a leading blank, and the line
// character B3h between them. An empty right side still gives 15 blanks.
std::string list_row(const std::string& left, const std::string& right)
{
    std::string l = " " + left;
    l.resize(15, ' ');
    std::string r = " " + right;
    r.resize(15, ' ');
    return l + "\xB3" + r;
}

// ---- construction and the listing ----------------------------------------------

TEST_F(FileDialogTest, BuildsItsControlsInTheirPlacesAndListsTheCurrentDirectory)
{
    FileDialog* d = open("*.*");
    EXPECT_EQ(d->origin, (Point{15, 2}));
    EXPECT_EQ(d->size, (Point{49, 19}));
    EXPECT_EQ(std::string(text_of(d->title_text)), "Open a File");

    // Insertion order is the ring from its back to its front, after the frame.
    std::vector<View*> views;
    // Position 1 is the front of the ring, so counting down from the last view gives the order in
    // which the views were inserted.
    for (int i = d->count(); i >= 1; --i)
        if (d->at(i) != static_cast<View*>(d->frame))
            views.push_back(d->at(i));
    std::vector<std::string> made;
    for (View* v : views) {
        const Rect r = v->bounds();
        // A view of a kind not tried here becomes a question mark, so an unexpected control fails
        // the comparison below instead of being passed over.
        std::string kind = dynamic_cast<FileNameLine*>(v)   ? "name line"
                           : dynamic_cast<Label*>(v)        ? "label " + std::string(text_of(static_cast<Label*>(v)->text))
                           : dynamic_cast<HistoryButton*>(v) ? "history"
                           : dynamic_cast<ScrollBar*>(v)    ? "bar"
                           : dynamic_cast<FileList*>(v)     ? "list"
                           : dynamic_cast<Button*>(v)       ? "button " + std::string(text_of(static_cast<Button*>(v)->title))
                           : dynamic_cast<FileInfoPane*>(v) ? "pane"
                                                            : "?";
        made.push_back(kind + " " + std::to_string(r.a.x) + "," + std::to_string(r.a.y) + "-" + std::to_string(r.b.x) +
                       "," + std::to_string(r.b.y));
    }
    // The second corner lies just outside the view: the name line from 3,3 to 31,4 is 28 columns
    // wide and one row high, and the list from 3,6 to 34,14 has 8 rows.
    EXPECT_EQ(made, (std::vector<std::string>{
                        "name line 3,3-31,4", "label ~N~ame 2,2-7,3", "history 31,3-34,4", "bar 3,14-34,15",
                        "list 3,6-34,14", "label ~F~iles 2,5-8,6", "button ~O~pen 35,3-46,5",
                        "button Cancel 35,6-46,8", "button Help 35,9-46,11", "pane 1,16-48,18"}));
    EXPECT_TRUE(d->name_line->has_state(STATE_SELECTED));
    EXPECT_EQ(d->name_line->max_length, 79);
    EXPECT_EQ(d->name_line->text_view(), "*.*");
    // Stops the test here if a view is absent, since the lines below index the vector and cast by
    // position.
    ASSERT_EQ(views.size(), 10u);
    EXPECT_EQ(static_cast<Label*>(views[1])->link, d->name_line);
    EXPECT_EQ(static_cast<HistoryButton*>(views[2])->link, d->name_line);
    EXPECT_EQ(static_cast<HistoryButton*>(views[2])->history_id, 100);
    // The list scrolls with the bar, so the bar must exist before it; that is why the bar comes
    // first in the order above.
    EXPECT_EQ(d->file_list->v_bar, views[3]);
    EXPECT_EQ(views[4], d->file_list);
    EXPECT_EQ(static_cast<Label*>(views[5])->link, d->file_list);

    EXPECT_EQ(std::string(text_of(d->directory)), "C:\\DOCS\\");
    EXPECT_EQ(d->wildcard, "*.*");
    // Files by name, then directories, then ".."; hidden entries are left out.
    EXPECT_EQ(items(d), (std::vector<std::string>{"A.TXT", "B.TXT", "MAIN.PAS", "README.TXT", "OLD\\", "SUB\\", "..\\"}));
    EXPECT_EQ(d->file_list->focused, 0);
    EXPECT_EQ(text(LIST_X, LIST_Y, 31), list_row("A.TXT", ""));
    EXPECT_EQ(text(LIST_X, LIST_Y + 6, 31), list_row("..\\", ""));
    // The path with its leading blank takes 12 cells, and 35 blanks fill the pane's 47.
    EXPECT_EQ(text(PANE_X, PANE_Y, 47), " C:\\DOCS\\*.*" + std::string(35, ' '));
    // Within the pane the name starts at column 1, the size at 14, the date at 24 and the time at
    // 38. The stamp is the one the fixture gave A.TXT.
    EXPECT_EQ(text(PANE_X, PANE_Y + 1, 47), " A.TXT        17        Feb  3, 1991  12:05am  ");
    EXPECT_EQ(attrs(PANE_X, PANE_Y, 3), std::vector<uint8_t>(3, ATTR_INFO_PANE));
}

TEST_F(FileDialogTest, ARootHasNoParentAndALongDirectoryFillsTheSecondColumn)
{
    change_dir("C:\\");
    FileDialog* d = open("*.*");
    EXPECT_EQ(std::string(text_of(d->directory)), "C:\\");
    EXPECT_EQ(items(d), (std::vector<std::string>{"TOP.TXT", "BIG\\", "DOCS\\"}));

    // The relative path is resolved from the current directory, now C:\, and split into the
    // directory to list and the bare wildcard.
    FileDialog* big = open("BIG\\*.*");
    EXPECT_EQ(std::string(text_of(big->directory)), "C:\\BIG\\");
    EXPECT_EQ(big->wildcard, "*.*");
    // Twelve files and the parent make 13 items. With 8 rows to a column, item 8, F09.TXT, heads
    // the second column, and item 12, the parent, stands in its fifth row. The last row has an
    // item only on the left.
    ASSERT_EQ(big->file_list->range, 13);
    EXPECT_EQ(text(LIST_X, LIST_Y, 31), list_row("F01.TXT", "F09.TXT"));
    EXPECT_EQ(text(LIST_X, LIST_Y + 4, 31), list_row("F05.TXT", "..\\"));
    EXPECT_EQ(text(LIST_X, LIST_Y + 7, 31), list_row("F08.TXT", ""));
}

TEST_F(FileDialogTest, TheOptionsChooseTheButtonsAndTheFirstIsTheDefault)
{
    struct Made {
        std::string title;
        uint16_t command;
        uint8_t flags;
        int top;
        bool operator==(const Made&) const = default;
    };
    // Buttons stand three rows apart from row 3 down, in a fixed order and not that of the option
    // bits. Open and OK send the same command, so with both present only the first is the default.
    // Cancel is there even without options, and stays a normal button when it stands alone.
    const struct {
        uint16_t options;
        std::vector<Made> buttons;
    } cases[] = {
        {FILE_OPEN_BUTTON | FILE_HELP_BUTTON,
         {{"~O~pen", CMD_FILE_OPEN, BUTTON_DEFAULT, 3}, {"Cancel", CMD_CANCEL, BUTTON_NORMAL, 6},
          {"Help", CMD_HELP, BUTTON_NORMAL, 9}}},
        {FILE_OK_BUTTON | FILE_REPLACE_BUTTON | FILE_CLEAR_BUTTON,
         {{"O~K~", CMD_FILE_OPEN, BUTTON_DEFAULT, 3}, {"~R~eplace", CMD_FILE_REPLACE, BUTTON_NORMAL, 6},
          {"~C~lear", CMD_FILE_CLEAR, BUTTON_NORMAL, 9}, {"Cancel", CMD_CANCEL, BUTTON_NORMAL, 12}}},
        {FILE_OPEN_BUTTON | FILE_OK_BUTTON,
         {{"~O~pen", CMD_FILE_OPEN, BUTTON_DEFAULT, 3}, {"O~K~", CMD_FILE_OPEN, BUTTON_NORMAL, 6},
          {"Cancel", CMD_CANCEL, BUTTON_NORMAL, 9}}},
        {0, {{"Cancel", CMD_CANCEL, BUTTON_NORMAL, 3}}},
    };
    for (const auto& c : cases) {
        FileDialog* d = open("*.*", c.options);
        std::vector<Made> made;
        // Counting down gives the order of insertion, which is also the order from top to bottom.
        for (int i = d->count(); i >= 1; --i)
            if (auto* b = dynamic_cast<Button*>(d->at(i)))
                made.push_back({std::string(text_of(b->title)), b->command, b->flags, b->origin.y});
        EXPECT_EQ(made, c.buttons) << "options " << c.options;
        d->destroy();
    }
}

TEST_F(FileDialogTest, WithoutLoadingTheListWaitsForItsData)
{
    // With FILE_NO_LOAD_DIR the directory stays null and the list empty until set_data, so nothing
    // is read for a wildcard that the record will replace.
    FileDialog* d = open("*.TXT", FILE_OPEN_BUTTON | FILE_NO_LOAD_DIR);
    EXPECT_EQ(d->directory, nullptr);
    EXPECT_EQ(d->file_list->range, 0);
    EXPECT_EQ(d->data_size(), FILE_DIALOG_RECORD_SIZE);

    // A wild name in the record is listed at once, and the line gets the focus.
    const uint8_t record[FILE_DIALOG_RECORD_SIZE] = {5, '*', '.', 'P', 'A', 'S'};
    // The record has the form of the line's text: the length 5, then the characters, then zeros.
    d->set_data(record);
    EXPECT_EQ(std::string(text_of(d->directory)), "C:\\DOCS\\");
    EXPECT_EQ(d->wildcard, "*.PAS");
    EXPECT_EQ(items(d), (std::vector<std::string>{"MAIN.PAS", "OLD\\", "SUB\\", "..\\"}));
    EXPECT_TRUE(d->name_line->has_state(STATE_SELECTED));

    uint8_t back[FILE_DIALOG_RECORD_SIZE];
    // The name handed back is in capitals and takes its extension from the record's wildcard, not
    // from the *.TXT the dialog was opened with.
    set_name(d, "main");
    d->get_data(back);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back + 1), back[0]), "C:\\DOCS\\MAIN.PAS");
}

TEST_F(FileDialogTest, GivesBackEveryByteAndHasNoStoredForm)
{
    // Measured with the application already running, so the difference is the dialog's own memory,
    // including the listing of SUB.
    const size_t before = heap_free_bytes();
    FileDialog* d = open("C:\\DOCS\\SUB\\*.*");
    d->destroy();
    EXPECT_EQ(heap_free_bytes(), before) << "entries, collection, directory and views all freed";

    // Run modally and never left on a desktop, it has no type id of its
    // own; a stream refuses it rather than write a dialog without its parts.
    reset_type_registry();
    // With the dialog types registered, the refusal below comes from this dialog having no id and
    // not from an empty registry.
    register_dialog_types();
    d = open("*.*");
    MemoryStream s;
    s.put(d);
    EXPECT_EQ(s.status, STREAM_PUT_ERROR);
    EXPECT_TRUE(s.bytes.empty());
    // The registry is shared by the whole program, so it is emptied again for the tests that
    // follow.
    reset_type_registry();
}

// ---- the information pane ------------------------------------------------------

TEST_F(FileDialogTest, ThePaneDescribesAnEntryOnATwelveHourClock)
{
    auto* pane = new FileInfoPane(Rect(0, 0, 47, 2));
    desktop->insert(pane);
    // The high word is the date, with years counted from 1980 in the top 7 bits, then 4 bits of
    // month and 5 of day; the low word is 5 bits of hour, 6 of minute and 5 of seconds in twos. So
    // 19, 12 and 31 are 31 December 1999, and hour 12 must read 12:00pm, while hour 0 reads
    // 12:00am.
    const uint32_t noon_1999_12_31 = (uint32_t((19 << 9) | (12 << 5) | 31) << 16) | (12 << 11);
    const uint32_t evening_2024_06_09 = (uint32_t((44 << 9) | (6 << 5) | 9) << 16) | (23 << 11) | (59 << 5);
    // Months 0 and 13 fit the four bits but have no name. The pane is to leave three blanks in its
    // place, so that the day and the year keep their columns.
    const uint32_t month_0 = uint32_t((11 << 9) | 3) << 16;
    const uint32_t month_13 = uint32_t((11 << 9) | (13 << 5) | 3) << 16;
    const struct {
        FileEntry entry;
        const char* line;
    } cases[] = {
        {entry("A.TXT", 0x20, FEB_3_1991_0005, 17), " A.TXT        17        Feb  3, 1991  12:05am"},
        {entry("NOON.DAT", 0x20, noon_1999_12_31, 123456789), " NOON.DAT     123456789 Dec 31, 1999  12:00pm"},
        {entry("LATE", 0x21, evening_2024_06_09, 0), " LATE         0         Jun  9, 2024  11:59pm"},
        {entry("SUB", 0x10, 0x00210000, 0), " SUB          Directory Jan  1, 1980  12:00am"},
        {entry("ODD.TXT", 0x20, month_0, 1), " ODD.TXT      1              3, 1991  12:00am"},
        {entry("ODD.TXT", 0x20, month_13, 1), " ODD.TXT      1              3, 1991  12:00am"},
        {FileEntry{}, ""},
    };
    for (const auto& c : cases) {
        // The entry is put in directly and its line asked for, without a listing or a broadcast.
        // An entry without a name must give an empty line.
        pane->entry = c.entry;
        EXPECT_EQ(pane->entry_line(), c.line) << c.entry.name_view();
    }
}

// ---- the chosen name -----------------------------------------------------------

TEST_F(FileDialogTest, TheNameLineIsResolvedInTheDirectoryAndCompletedFromTheWildcard)
{
    // Whatever the typed text lacks comes from the wildcard: A* gains .TXT, and .PAS gains the
    // star before it. The directory part is resolved first, so ..\TOP typed in C:\DOCS becomes
    // C:\TOP and only then C:\TOP.TXT. Blanks around the text are dropped and letters become
    // capitals.
    const struct {
        const char* wildcard;
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"*.TXT", "README", "C:\\DOCS\\README.TXT"},
        {"*.TXT", "  readme  ", "C:\\DOCS\\README.TXT"},
        {"*.*", "README", "C:\\DOCS\\README."},       // the wildcard's * leaves a bare dot
        {"*.TXT", "B.TXT", "C:\\DOCS\\B.TXT"},
        {"*.TXT", "A*", "C:\\DOCS\\A*.TXT"},
        {"*.TXT", ".PAS", "C:\\DOCS\\*.PAS"},
        {"*.TXT", "", "C:\\DOCS\\"},                 // the directory listed
        {"*.TXT", "SUB", "C:\\DOCS\\SUB"},           // a directory is left as it is
        {"*.TXT", "..\\TOP", "C:\\TOP.TXT"},
        {"*.TXT", "\\TOP", "C:\\TOP.TXT"},
        {"*.TXT", "c:top", "C:\\DOCS\\TOP.TXT"},     // a drive's own current directory
        {"*.TXT", "..", "C:\\*.TXT"},                // a root has no entry to find
        {"B?.*", "X", "C:\\DOCS\\X."},
    };
    for (const auto& c : cases) {
        // The wildcard is fixed when the dialog is made, so each case gets a dialog of its own and
        // destroys it.
        FileDialog* d = open(c.wildcard);
        set_name(d, c.typed);
        EXPECT_EQ(d->chosen_file_name(), c.chosen) << c.wildcard << " and " << c.typed;
        d->destroy();
    }
}

TEST_F(FileDialogTest, AWildcardWithADirectoryResolvesNamesWhereItLists)
{
    FileDialog* d = open("C:\\DOCS\\SUB\\*.PAS");
    EXPECT_EQ(d->name_line->text_view(), "C:\\DOCS\\SUB\\*.PAS");
    EXPECT_EQ(std::string(text_of(d->directory)), "C:\\DOCS\\SUB\\");
    EXPECT_EQ(d->wildcard, "*.PAS");
    EXPECT_EQ(items(d), (std::vector<std::string>{"S2.PAS", "..\\"}));
    EXPECT_EQ(text(PANE_X, PANE_Y, 20), " C:\\DOCS\\SUB\\*.PAS  ");

    // The list has the user: the line follows it, and what it names is in SUB.
    d->file_list->select();
    // The line kept its full wildcard while it was selected. Now that the list is, moving the
    // focus, even to the first item, puts that entry's name in the line.
    d->file_list->move_focus(0);
    EXPECT_EQ(d->name_line->text_view(), "S2.PAS");
    EXPECT_EQ(d->chosen_file_name(), "C:\\DOCS\\SUB\\S2.PAS");
    // S1 exists only as S1.TXT. The extension still comes from the wildcard, as completing a name
    // does not search for a file.
    set_name(d, "s1");
    EXPECT_EQ(d->chosen_file_name(), "C:\\DOCS\\SUB\\S1.PAS");
}

TEST_F(FileDialogTest, TheLineFollowsTheListWithinItsLength)
{
    // 75 question marks and .TXT make 79 characters, just the length the line can hold.
    const std::string long_wildcard = std::string(75, '?') + ".TXT";
    FileDialog* d = open(long_wildcard.c_str());
    EXPECT_EQ(d->wildcard.size(), 79u);
    d->file_list->select();
    const FileEntry old = entry("OLD", 0x10, 0, 0);
    // Sends the broadcast by hand, as the list does when its focus moves. A directory puts its
    // name, a backslash and the wildcard in the line, which here is 4 + 79 = 83 characters; the
    // last four, .TXT, must be cut off and not run past the line's end.
    message(d, EVT_BROADCAST, CMD_FILE_FOCUSED, const_cast<FileEntry*>(&old));
    EXPECT_EQ(d->name_line->text_view(), ("OLD\\" + long_wildcard).substr(0, 79));

    // While the user is in the line itself, it keeps what was typed.
    d->name_line->select();
    set_name(d, "typed");
    const FileEntry a = entry("A.TXT", 0x20, 0, 0);
    message(d, EVT_BROADCAST, CMD_FILE_FOCUSED, const_cast<FileEntry*>(&a));
    EXPECT_EQ(d->name_line->text_view(), "typed");
}

// ---- valid ---------------------------------------------------------------------

TEST_F(FileDialogTest, ADirectoryOrAWildcardListsAgainAndKeepsTheDialogOpen)
{
    // The cases share one dialog and build on each other. The second, ..\, leads from SUB back to
    // DOCS, which shows that names are resolved from the directory listed: from the DOS current
    // directory, still C:\DOCS, it would reach the root. The wildcard carries over too, so the
    // last case lists the root with the *.TXT of the case before. Directories are listed whatever
    // the wildcard.
    FileDialog* d = open("*.*");
    const struct {
        const char* typed;
        const char* directory;
        const char* wildcard;
        std::vector<std::string> items;
        const char* line;
    } cases[] = {
        {"SUB", "C:\\DOCS\\SUB\\", "*.*", {"S1.TXT", "S2.PAS", "..\\"}, "S1.TXT"},
        {"..\\", "C:\\DOCS\\", "*.*", {"A.TXT", "B.TXT", "MAIN.PAS", "README.TXT", "OLD\\", "SUB\\", "..\\"}, "A.TXT"},
        {"SUB\\", "C:\\DOCS\\SUB\\", "*.*", {"S1.TXT", "S2.PAS", "..\\"}, "S1.TXT"},  // one backslash
        {"..\\*.PAS", "C:\\DOCS\\", "*.PAS", {"MAIN.PAS", "OLD\\", "SUB\\", "..\\"}, "MAIN.PAS"},
        {"sub\\*.txt", "C:\\DOCS\\SUB\\", "*.TXT", {"S1.TXT", "..\\"}, "S1.TXT"},
        {"\\", "C:\\", "*.TXT", {"TOP.TXT", "BIG\\", "DOCS\\"}, "TOP.TXT"},
    };
    for (const auto& c : cases) {
        // The case before left the list selected, so the line is selected again; otherwise the
        // check below that the list gets the user would prove nothing.
        d->name_line->select();
        set_name(d, c.typed);
        EXPECT_FALSE(d->valid(CMD_FILE_OPEN)) << c.typed;
        EXPECT_EQ(std::string(text_of(d->directory)), c.directory) << c.typed;
        EXPECT_EQ(d->wildcard, c.wildcard) << c.typed;
        EXPECT_EQ(items(d), c.items) << c.typed;
        EXPECT_TRUE(d->file_list->has_state(STATE_SELECTED)) << c.typed;
        EXPECT_EQ(d->name_line->text_view(), c.line) << "the first entry, once the list has the user";
    }
}

TEST_F(FileDialogTest, AFileNameIsAcceptedAndBadOnesAreReported)
{
    FileDialog* d = open("*.TXT");
    // These three commands hand back a name, so each has the name checked.
    for (uint16_t command : {CMD_FILE_OPEN, CMD_OK, CMD_FILE_REPLACE}) {
        set_name(d, "README");
        EXPECT_TRUE(d->valid(command));
        set_name(d, "NEW.TXT");  // need not exist yet
        EXPECT_TRUE(d->valid(command));
    }
    // Bad names do not stop a cancel.
    set_name(d, "Q:\\*.*");
    // The wild name on a drive that does not exist stays in the line for these three commands, and
    // no step is queued to answer a box: they must pass without looking at the name.
    EXPECT_TRUE(d->valid(CMD_CANCEL));
    EXPECT_TRUE(d->valid(CMD_FILE_CLEAR));
    EXPECT_TRUE(d->valid(CMD_VALID));

    // Queued before the checks, because valid does not return until its message box has been
    // answered. The three boxes belong to the three refusals below, in that order.
    auto seen = expect_boxes(3);
    // The list is selected first, so that the check after the refusal sees the selection really
    // move back to the line.
    d->file_list->select();
    EXPECT_FALSE(d->valid(CMD_FILE_OPEN));
    EXPECT_TRUE(d->name_line->has_state(STATE_SELECTED)) << "the line is given back to the user";
    set_name(d, "C:\\NOWHERE\\");
    EXPECT_FALSE(d->valid(CMD_FILE_OPEN));
    set_name(d, "A+B.TXT");
    EXPECT_FALSE(d->valid(CMD_FILE_OPEN));
    EXPECT_EQ(*seen, (std::vector<std::string>{"Invalid drive or directory.", "Invalid drive or directory.",
                                               "Invalid file name."}));
    EXPECT_EQ(std::string(text_of(d->directory)), "C:\\DOCS\\") << "nothing was listed";
    EXPECT_EQ(d->wildcard, "*.TXT");
    // Routes what is still queued before the fixture ends, whose destructor fails the test if a
    // step is left over.
    run_script();
}

// The host nests folders deeper than DOS could: a name or a listing that
// would pass 79 characters is refused, never cut into the name of another
// file or folder and handed back.
TEST_F(FileDialogTest, NamesLongerThanDosTakesAreRefusedNotCut)
{
    std::string relative;
    for (int i = 1; i <= 7; ++i)
        relative += (i > 1 ? "\\" : "") + std::string("DEEPDIR") + std::to_string(i);
    std::string host = "DOCS";
    for (int i = 1; i <= 7; ++i)
        host += "/DEEPDIR" + std::to_string(i);
    fs::create_directories(root_ / host / "LASTDIR");
    write(host + "/A.TXT", "a");
    write(host + "/LONGNAME.TXT", "long");
    // The directory's 71 characters and these 8 make exactly 79, so LONGNAME.TXT cut at the limit
    // would name this file, which exists. Without it a cut name would be harder to tell from a
    // refused one.
    write(host + "/LONGNAME", "the name a cut would reach");
    const std::string deep = "C:\\DOCS\\" + relative + "\\";
    ASSERT_EQ(deep.size(), 71u);

    FileDialog* d = open("*.*");
    set_name(d, relative);
    // False here because a directory was listed, not because it was refused: with *.* the path
    // takes 74 characters, which fits.
    EXPECT_FALSE(d->valid(CMD_FILE_OPEN));
    ASSERT_EQ(std::string(text_of(d->directory)), deep);
    EXPECT_EQ(items(d), (std::vector<std::string>{"A.TXT", "LONGNAME", "LONGNAME.TXT", "LASTDIR\\", "..\\"}));

    auto seen = expect_boxes(3);
    set_name(d, "LONGNAME.TXT");  // 83 characters in all
    EXPECT_FALSE(d->valid(CMD_FILE_OPEN));
    set_name(d, "LASTDIR");  // listing it would take 82
    EXPECT_FALSE(d->valid(CMD_FILE_OPEN));
    // The same 82 characters as before, 71 + 7 + 1 + 3, but with the wildcard typed out, and
    // through OK instead of Open.
    set_name(d, "LASTDIR\\*.*");
    EXPECT_FALSE(d->valid(CMD_OK));
    EXPECT_EQ(*seen, (std::vector<std::string>{"Invalid file name.", "Invalid drive or directory.",
                                               "Invalid drive or directory."}));
    EXPECT_EQ(std::string(text_of(d->directory)), deep) << "nothing else was listed";
    EXPECT_EQ(d->wildcard, "*.*");

    // 71 + 5 = 76 characters fit, so the dialog still accepts a short name in the same directory
    // after the refusals.
    set_name(d, "A.TXT");
    EXPECT_TRUE(d->valid(CMD_FILE_OPEN));
    EXPECT_EQ(d->chosen_file_name(), deep + "A.TXT");
    run_script();
}

TEST_F(FileDialogTest, TheFirstReadingOfAWildNameLeavesTheLineWithTheUser)
{
    FileDialog* d = open("*.*");
    set_name(d, "*.PAS");
    // CMD_FILE_INIT lists a wild name as Open does and is also answered with false, but the
    // selection stays in the line. The line therefore keeps the wildcard and does not take the
    // name of the first entry.
    EXPECT_FALSE(d->valid(CMD_FILE_INIT));
    EXPECT_TRUE(d->name_line->has_state(STATE_SELECTED));
    EXPECT_EQ(d->wildcard, "*.PAS");
    EXPECT_EQ(d->name_line->text_view(), "*.PAS");
}

TEST_F(FileDialogTest, OpenEndsTheModalRunOnlyForAnAcceptedName)
{
    FileDialog* d = open("*.*");
    // SUB lists again; B.TXT is then typed and accepted.
    step([d] { set_name(d, "SUB"); });
    key_step(KEY_ENTER);
    // Runs after the first Enter, which listed SUB, kept the run going and selected the list. The
    // line has to be selected again before its text is set, or the list's next focus change could
    // overwrite it. The name is relative to SUB, so ..\B.TXT is the file in DOCS.
    step([d] {
        EXPECT_EQ(std::string(text_of(d->directory)), "C:\\DOCS\\SUB\\");
        d->name_line->select();
        set_name(d, "..\\B.TXT");
    });
    key_step(KEY_ENTER);
    // Called directly, since open has already put the dialog on the desktop. The result is the
    // command of the Open button, which Enter pressed as the default.
    EXPECT_EQ(desktop->exec_view(d), CMD_FILE_OPEN);
    uint8_t record[FILE_DIALOG_RECORD_SIZE];
    d->get_data(record);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 1), record[0]), "C:\\DOCS\\B.TXT");
}

TEST_F(FileDialogTest, ADoubleClickInTheListIsTheDialogsOk)
{
    FileDialog* d = open("*.*");
    Event press;
    press.what = EVT_MOUSE_DOWN;
    // The position is in screen cells: the sixth row of the first column, which holds SUB\.
    press.mouse.where = Point{LIST_X + 1, LIST_Y + 5};
    press.mouse.buttons = 1;
    press.mouse.double_click = 1;
    d->file_list->handle_event(press);
    EXPECT_EQ(press.what, EVT_NOTHING);
    Event next;
    // The list does not open the entry itself. It posts OK as a command, so a double click goes
    // through the same check of the name as the button.
    app->get_event(next);
    EXPECT_EQ(next.what, EVT_COMMAND);
    EXPECT_EQ(next.message.command, CMD_OK);
}

// ---- searching by letters ----------------------------------------------------------

TEST_F(FileDialogTest, TypedLettersFindTheFirstNameThatStartsWithThem)
{
    FileDialog* d = open("*.*");
    FileList* list = d->file_list;
    list->select();
    // The steps run on from one another. The search position counts the characters matched so far:
    // after r and e it is 2, and the dot takes it to 7, just past README and its dot. A key that
    // moves the focus sets it back to 0, so the s that follows starts afresh. Shift value 0x02 is
    // the left Shift key in the BIOS flags.
    const struct {
        uint16_t key;
        uint8_t shift;
        int focused;
        int search_pos;
        bool taken;
    } steps[] = {
        {'r', 0, 3, 1, true},               // README.TXT
        {'e', 0, 3, 2, true},
        {'z', 0, 3, 2, true},               // no name: a letter is swallowed all the same
        {'7', 0, 3, 2, false},              // a digit that matches nothing goes on
        {KEY_BACKSPACE, 0, 3, 1, true},
        {'.', 0, 3, 7, true},               // up to the extension
        {KEY_DOWN, 0, 4, 0, true},          // the focus moved: a new search
        {'s', 0x02, 5, 1, true},            // Shift: among the directories
        {KEY_CTRL_PAGE_UP, 0, 0, 0, true},
        {'m', 0, 2, 1, true},
        {'a', 0, 2, 2, true},
        {KEY_BACKSPACE, 0, 2, 1, true},
        {KEY_BACKSPACE, 0, 0, 0, true},     // no letters left: the first file
        {KEY_BACKSPACE, 0, 0, 0, false},    // nothing left to take back
    };
    for (const auto& s : steps) {
        EXPECT_EQ(press(d, s.key, s.shift), s.taken) << "key " << std::hex << s.key;
        EXPECT_EQ(list->focused, s.focused) << "key " << std::hex << s.key;
        EXPECT_EQ(list->search_pos, s.search_pos) << "key " << std::hex << s.key;
    }
    // The cursor stands after the letters matched: M and A of MAIN.PAS.
    press(d, 'm');
    press(d, 'a');
    // Row 2 is the third item, and column 3 is the leading blank plus the two letters matched.
    EXPECT_EQ(list->cursor, (Point{3, 2}));
    EXPECT_EQ(d->name_line->text_view(), "MAIN.PAS");
}

// ---- memory and drives ----------------------------------------------------------

TEST_F(FileDialogTest, ADirectoryLargerThanMemoryIsListedAsFarAsItFits)
{
    // The files are N1000.TXT to N1599.TXT; every name starts with N1, which the check of the
    // listing relies on.
    fs::create_directories(root_ / "HUGE");
    for (int i = 0; i < 600; ++i)
        write("HUGE/N" + std::to_string(1000 + i) + ".TXT", "");
    // The dialog is made while memory is still plentiful, so only the reading of HUGE runs short.
    // The reserve, low_memory_size, is counted in units of 16 bytes.
    FileDialog* d = open("*.*");

    // Leave the reserve and room for some 60 entries.
    TakenBlocks taken = take_heap_leaving(size_t(low_memory_size) * 16 + 2500);
    auto seen = expect_boxes(1);
    set_name(d, "C:\\HUGE\\");
    EXPECT_FALSE(d->valid(CMD_FILE_OPEN));
    // Given back before the checks, since a failed ASSERT returns from the test at once and would
    // leave the blocks taken.
    give_back(taken);

    EXPECT_EQ(*seen, std::vector<std::string>{"Too many files."});
    const std::vector<std::string> listed = items(d);
    // The exact number depends on the heap, so only its range is checked: more than a handful, far
    // fewer than 600. Stopping at a short list also keeps back() below from being called on an
    // empty one.
    ASSERT_GT(listed.size(), 10u);
    EXPECT_LT(listed.size(), 200u);
    for (size_t i = 0; i + 1 < listed.size(); ++i)
        EXPECT_EQ(listed[i].substr(0, 2), "N1") << i;
    EXPECT_EQ(listed.back(), "..\\") << "the way up is kept";
}

TEST_F(FileDialogTest, AFullCollectionHasNoRoomForAnother)
{
    // Starts one short of the limit and filled to its capacity, so the next insertion needs to
    // grow. The growth step of 5 would pass the limit and is cut to the one place left.
    auto* c = new FileCollection(MAX_COLLECTION_SIZE - 1, 5);
    FileEntry* e = new_file_entry();
    // The same entry goes in at every place by index, which passes by the sorting and the test for
    // names already held.
    for (int i = 0; i < MAX_COLLECTION_SIZE - 1; ++i)
        c->insert_at(c->count, e);
    EXPECT_TRUE(c->make_room());
    EXPECT_EQ(c->capacity, MAX_COLLECTION_SIZE);
    c->insert_at(c->count, e);
    EXPECT_FALSE(c->make_room()) << "an insertion now would stop the program";
    // Takes the pointers out without freeing the entry. Destroying the collection while it still
    // held them would free the one entry many times over; it is freed once, below.
    c->remove_all();
    c->destroy();
    free_file_entry(e);
}

// The handler is a plain function pointer and can hold no state of its own, so the count is a
// global, which the test sets back to 0.
uint16_t fail_answer_calls = 0;
uint16_t failing_answer(uint16_t code, uint8_t drive)
{
    EXPECT_EQ(code, 2);  // not ready
    EXPECT_EQ(drive, 0);
    ++fail_answer_calls;
    // Calls 1 and 2 answer 0 and call 3 answers 1, so a single read of the drive leads to three
    // calls.
    return fail_answer_calls < 3 ? 0 : 1;  // retry twice, then cancel
}

TEST_F(FileDialogTest, ADriveWithoutADiskAsksTheUserThenIsReported)
{
    start_system_handlers();
    system_error_handler = failing_answer;
    fail_answer_calls = 0;
    FileDialog* d = open("*.*");
    // Only one box is expected: the three questions go to the handler above, and the dialog
    // reports the drive once, after the cancel.
    auto seen = expect_boxes(1);
    set_name(d, "a:\\");
    EXPECT_FALSE(d->valid(CMD_FILE_OPEN));
    EXPECT_EQ(fail_answer_calls, 3) << "asked once, and again for each retry";
    EXPECT_EQ(*seen, std::vector<std::string>{"Invalid drive or directory."});
    EXPECT_EQ(std::string(text_of(d->directory)), "C:\\DOCS\\");
    // The checks since the start are EXPECTs, which do not return early, so the handlers are
    // stopped even when one of them fails.
    stop_system_handlers();
}

} // namespace
} // namespace corvane::testing
