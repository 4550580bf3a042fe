// The change-directory dialog on a PC whose C: and D: are folders of the
// test's own: its controls, the tree of a path with its branches (given
// with and without a final backslash), the drive list, Chdir, Enter in the
// tree, a double click and Revert walking it, OK changing the current
// directory only where DOS can reach, a name too long for the line, a
// directory with more subdirectories than memory holds, the largest tree
// a collection holds, a drive without a disk, and the tree's lines on a
// stream.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "core/heap.h"
#include "core/keys.h"
#include "core/memory.h"
#include "core/system_handlers.h"
#include "dialogs/button.h"
#include "dialogs/change_dir_dialog.h"
#include "dialogs/dir_collection.h"
#include "dialogs/dir_list_box.h"
#include "dialogs/file_paths.h"
#include "dialogs/history_button.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "objects/collection.h"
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

constexpr uint16_t HISTORY_ID = 101;
// Alt with the hot keys of the tree's label and of Revert.
constexpr uint16_t ALT_T = 0x1400;
// An Alt key arrives with its scan code in the high byte and a zero character byte, so neither
// value can be mistaken for a typed letter.
constexpr uint16_t ALT_R = 0x1300;

// The dialog (48 x 18) is centred on the 80 x 23 desktop below the menu
// line: its cell (x, y) is screen (16 + x, 3 + y); the tree's first row is
// screen row 9, its texts from column 20.
constexpr int TREE_X = 19;
// The tree's corner inside the dialog is (3, 6), which gives 16 + 3 = 19 and 3 + 6 = 9. If the
// dialog's size or the tree's bounds change, these constants have to follow, because the colour
// and mouse checks count from them.
constexpr int TREE_Y = 9;
constexpr int TREE_WIDTH = 29;

// The colours of the tree: its normal and selected lines.
constexpr uint8_t ATTR_LIST_NORMAL = 0x30;
constexpr uint8_t ATTR_LIST_SELECTED = 0x3E;

// The PC's line characters, as the tree draws them.
const std::string L = "\xC0";   // └
// Each of these is a one-byte string, so sizes and substr positions count characters as they stand
// in a line. In "    " + L + T + H + "SRC" the name begins at index 4 + 3 = 7.
const std::string H = "\xC4";   // ─
const std::string T = "\xC2";   // ┬
const std::string V = "\xC3";   // ├

// C:\ holds TOP.TXT and the directories WORK (with SRC, which holds A, B
// and FILE.TXT, and EMPTY) and TOP (with ONE); D:\ holds DATA; F:\ is empty.
class ChangeDirDialogTest : public DialogTest {
protected:
    // The folders have to exist before they are mounted, and the drives have to be mounted before
    // change_dir, because its path is resolved on the PC's C:. Every test therefore starts in
    // C:\WORK\SRC, the directory that open() shows and that Revert goes back to.
    ChangeDirDialogTest()
    {
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for the fixtures within one program.
        static int counter = 0;
        base_ = fs::temp_directory_path() /
                ("corvane-chdir-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        // Process ids are reused, so a folder left by an earlier run that broke off could bear the
        // same name and add stray directories to the trees.
        fs::remove_all(base_);
        // create_directories makes the parents too, so WORK, SRC and TOP need no entries of their
        // own.
        for (const char* dir : {"C/WORK/SRC/A", "C/WORK/SRC/B", "C/WORK/EMPTY", "C/TOP/ONE", "D/DATA", "F"})
            fs::create_directories(base_ / dir);
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete on disk before any test looks for it.
        std::ofstream(base_ / "C" / "TOP.TXT") << "top";
        std::ofstream(base_ / "C" / "WORK" / "SRC" / "FILE.TXT") << "file";
        // E: (DRIVE_C + 2) is left out on purpose of the checks: the drive list has to step from D
        // to F over the gap. G: is not mounted either, and OK must refuse it.
        pc::DriveMap& drives = machine().dos().drives();
        drives.mount(pc::DRIVE_C, (base_ / "C").string());
        drives.mount(pc::DRIVE_C + 1, (base_ / "D").string());
        drives.mount(pc::DRIVE_C + 3, (base_ / "F").string());
        change_dir("C:\\WORK\\SRC");
    }
    ~ChangeDirDialogTest() override
    {
        // The overload with an error code does not throw, which matters in a destructor: a folder
        // that can't be removed must not end the test program.
        std::error_code ec;
        fs::remove_all(base_, ec);
    }

    // The dialog is inserted in the desktop but not run. A test can call its methods directly, or
    // queue steps and pass it to run(), and still read its controls after run() returns.
    static ChangeDirDialog* open(uint16_t options = CHDIR_HELP_BUTTON)
    {
        auto* d = new ChangeDirDialog(options, HISTORY_ID);
        desktop->insert(d);
        return d;
    }

    // Reads the list box and not the screen, so lines scrolled out of view are included. An
    // unloaded tree has range 0 and gives an empty vector.
    static std::vector<std::string> lines(const ChangeDirDialog* d)
    {
        std::vector<std::string> out;
        for (int i = 0; i < d->dir_list->range; ++i)
            out.push_back(d->dir_list->item_text(i, 255));
        return out;
    }

    // The collection's index is the same as the line's index in the list box, so item 3 here
    // belongs to the fourth string of lines().
    static std::string directory_of(const ChangeDirDialog* d, int item)
    {
        return std::string(text_of(d->dir_list->dirs()->entry_at(static_cast<int16_t>(item))->directory));
    }

    // The line's text is a counted string: byte 0 holds the length and the characters start at
    // byte 1, with no terminator. "A" is stored as 1, 'A'. Nothing is checked here, so the typed
    // text must fit the line's 68 characters.
    static void set_input(ChangeDirDialog* d, const std::string& typed)
    {
        InputLine* line = d->dir_input;
        line->text[0] = static_cast<uint8_t>(typed.size());
        std::copy(typed.begin(), typed.end(), line->text + 1);
    }

    // Calls DOS function 0Eh, with the function number in AH and the drive in DL, counted from 0
    // for A:. It changes the current drive only; each drive keeps a current directory of its own.
    static void select_drive(int drive)
    {
        pc::Regs r;
        r.ax = 0x0E00;
        r.set_dl(static_cast<uint8_t>(drive));
        pc::int86(0x21, r);
    }

    fs::path base_;
};

// The two subdirectories of SRC come in the order DOS finds them.
void expect_src_tree(const std::vector<std::string>& got)
{
    const std::vector<std::string> path = {"Drives", L + H + T + "C:\\", "  " + L + H + T + "WORK",
                                           "    " + L + H + T + "SRC"};
    // The size has to be certain before got[4] and got[5] are read. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 4), path);
    // The host's file system decides whether A or B is found first, so the expected names follow
    // the first branch while the line characters stay fixed.
    const bool a_first = got[4].back() == 'A';
    EXPECT_EQ(got[4], "      " + L + T + H + (a_first ? "A" : "B"));
    EXPECT_EQ(got[5], "       " + L + H + (a_first ? "B" : "A")) << "the last branch is closed";
}

// ---- construction and the trees --------------------------------------------------

TEST_F(ChangeDirDialogTest, BuildsItsControlsAndTheTreeOfTheCurrentDirectory)
{
    ChangeDirDialog* d = open();
    // Centring 48 x 18 on 80 x 23 gives (80 - 48) / 2 = 16 and (23 - 18) / 2 = 2, the half row
    // being dropped.
    EXPECT_EQ(d->origin, (Point{16, 2}));
    EXPECT_EQ(d->size, (Point{48, 18}));
    EXPECT_EQ(std::string(text_of(d->title_text)), "Change Directory");

    std::vector<std::string> made;
    std::vector<View*> views;
    // The views are numbered from 1, and counting down lists them from the input line to Help. The
    // frame is skipped because it is no control of the dialog's own, so the indexes into views
    // below match the expected list.
    for (int i = d->count(); i >= 1; --i) {
        View* v = d->at(i);
        if (v == static_cast<View*>(d->frame))
            continue;
        views.push_back(v);
        const Rect r = v->bounds();
        // A view of any other class becomes "?", so an unexpected control shows up in the
        // comparison together with its position.
        std::string kind = dynamic_cast<InputLine*>(v)       ? "input"
                           : dynamic_cast<Label*>(v)         ? "label " + std::string(text_of(static_cast<Label*>(v)->text))
                           : dynamic_cast<HistoryButton*>(v) ? "history"
                           : dynamic_cast<ScrollBar*>(v)     ? "bar"
                           : dynamic_cast<DirListBox*>(v)    ? "tree"
                           : dynamic_cast<Button*>(v)        ? "button " + std::string(text_of(static_cast<Button*>(v)->title))
                                                             : "?";
        made.push_back(kind + " " + std::to_string(r.a.x) + "," + std::to_string(r.a.y) + "-" + std::to_string(r.b.x) +
                       "," + std::to_string(r.b.y));
    }
    EXPECT_EQ(made, (std::vector<std::string>{
                        "input 3,3-30,4", "label Directory ~n~ame 2,2-17,3", "history 30,3-33,4", "bar 32,6-33,16",
                        "tree 3,6-32,16", "label Directory ~t~ree 2,5-17,6", "button O~K~ 35,6-45,8",
                        "button ~C~hdir 35,9-45,11", "button ~R~evert 35,12-45,14", "button Help 35,15-45,17"}));
    // The indexes up to 9 and the static casts below rely on this count and on the order just
    // compared; a control added or moved means renumbering them.
    ASSERT_EQ(views.size(), 10u);
    EXPECT_EQ(static_cast<Label*>(views[1])->link, d->dir_input);
    EXPECT_EQ(static_cast<HistoryButton*>(views[2])->link, d->dir_input);
    EXPECT_EQ(static_cast<HistoryButton*>(views[2])->history_id, HISTORY_ID);
    EXPECT_EQ(d->dir_list->v_bar, views[3]);
    EXPECT_EQ(static_cast<Label*>(views[5])->link, d->dir_list);
    EXPECT_EQ(d->ok_button, views[6]);
    EXPECT_EQ(d->chdir_button, views[7]);
    EXPECT_EQ(d->ok_button->flags, BUTTON_DEFAULT);
    EXPECT_EQ(d->chdir_button->command, CMD_GO_TO_DIR);
    EXPECT_EQ(static_cast<Button*>(views[8])->command, CMD_REVERT_DIR);
    EXPECT_EQ(static_cast<Button*>(views[9])->command, CMD_HELP);

    EXPECT_TRUE(d->dir_input->has_state(STATE_SELECTED));
    EXPECT_EQ(d->dir_input->max_length, 68);
    EXPECT_EQ(d->dir_input->text_view(), "C:\\WORK\\SRC");
    // No data record passes in or out of the dialog; what the user chose is found in the current
    // directory.
    EXPECT_EQ(d->data_size(), 0);

    expect_src_tree(lines(d));
    EXPECT_EQ(d->dir_list->shown_dir, "C:\\WORK\\SRC");
    // Entry 0 is the drives line, 1 is C:\, 2 is WORK and 3 is SRC, so the current entry is the
    // last part of the path and not a branch below it.
    EXPECT_EQ(d->dir_list->current_entry, 3);
    EXPECT_EQ(d->dir_list->focused, 3);
    EXPECT_EQ(directory_of(d, 0), "Drives");
    EXPECT_EQ(directory_of(d, 1), "C:\\");
    EXPECT_EQ(directory_of(d, 3), "C:\\WORK\\SRC");
    // Entry 5 is A or B, depending on the order they were found in. Only the 12 characters of
    // "C:\WORK\SRC\" are certain.
    EXPECT_EQ(directory_of(d, 5).substr(0, 12), "C:\\WORK\\SRC\\");
    // SRC is drawn in the selected colour, the other lines in the normal one.
    EXPECT_EQ(text(TREE_X, TREE_Y + 3, 10), "     " + L + H + T + "SR");
    // Cell 0 of the row is a blank margin, so a line's character n is drawn in cell n + 1. Cell 6
    // falls on the connector before SRC.
    EXPECT_EQ(attr_at(TREE_X + 6, TREE_Y + 3), ATTR_LIST_SELECTED);
    EXPECT_EQ(attr_at(TREE_X + 6, TREE_Y + 2), ATTR_LIST_NORMAL);
    EXPECT_EQ(attr_at(TREE_X + 6, TREE_Y + 4), ATTR_LIST_NORMAL);
}

TEST_F(ChangeDirDialogTest, WithoutHelpOrLoadingItHasThreeButtonsAndAnEmptyTree)
{
    // The option given here replaces open()'s default, so the Help button goes as well as the
    // loading. OK, Chdir and Revert remain.
    ChangeDirDialog* d = open(CHDIR_NO_LOAD_DIR);
    EXPECT_EQ(d->dir_list->range, 0);
    EXPECT_EQ(d->dir_input->text_view(), "");
    int buttons = 0;
    for (int i = 1; i <= d->count(); ++i)
        buttons += dynamic_cast<Button*>(d->at(i)) != nullptr;
    EXPECT_EQ(buttons, 3);
}

TEST_F(ChangeDirDialogTest, APathIsTheSameTreeHoweverItsBackslashesFall)
{
    const struct {
        const char* dir;
        std::vector<std::string> lines;
        int current;
    } cases[] = {
        // No subdirectories: the directory's own └─┬ becomes └──.
        {"C:\\WORK\\EMPTY", {"Drives", L + H + T + "C:\\", "  " + L + H + T + "WORK", "    " + L + H + H + "EMPTY"}, 3},
        {"C:\\WORK\\EMPTY\\", {"Drives", L + H + T + "C:\\", "  " + L + H + T + "WORK", "    " + L + H + H + "EMPTY"}, 3},
        {"C:\\WORK\\\\EMPTY", {"Drives", L + H + T + "C:\\", "  " + L + H + T + "WORK", "    " + L + H + H + "EMPTY"}, 3},
        // One subdirectory: its └┬─ closes to └──.
        {"C:\\TOP", {"Drives", L + H + T + "C:\\", "  " + L + H + T + "TOP", "    " + L + H + H + "ONE"}, 2},
        {"C:\\TOP\\", {"Drives", L + H + T + "C:\\", "  " + L + H + T + "TOP", "    " + L + H + H + "ONE"}, 2},
        {"D:\\", {"Drives", L + H + T + "D:\\", "  " + L + H + H + "DATA"}, 1},
        {"D:\\DATA", {"Drives", L + H + T + "D:\\", "  " + L + H + H + "DATA"}, 2},
        {"F:\\", {"Drives", L + H + H + "F:\\"}, 1},
    };
    // One dialog serves all the cases, so each new_directory must also clear away the lines and
    // the focus of the case before.
    ChangeDirDialog* d = open();
    for (const auto& c : cases) {
        d->dir_list->new_directory(c.dir);
        EXPECT_EQ(lines(d), c.lines) << c.dir;
        EXPECT_EQ(d->dir_list->current_entry, c.current) << c.dir;
        EXPECT_EQ(d->dir_list->focused, c.current) << c.dir;
    }
    d->dir_list->new_directory("C:\\WORK\\SRC\\");
    expect_src_tree(lines(d));
    // Entry 3 has the same directory as when the path is given without the final backslash, so
    // later comparisons and joins start from one spelling.
    EXPECT_EQ(directory_of(d, 3), "C:\\WORK\\SRC") << "no empty name after the backslash";
}

TEST_F(ChangeDirDialogTest, TheDriveListKeepsItsLastLetterAndFocusesTheCurrentDrive)
{
    ChangeDirDialog* d = open();
    // A: and B: are listed although the fixture mounts nothing there. The first letter carries the
    // tee, the middle ones a side branch and the last one the closing corner.
    const std::vector<std::string> drives = {"Drives", L + T + H + "A", " " + V + H + "B", " " + V + H + "C",
                                             " " + V + H + "D", " " + V + H + "F", " " + L + H + "Z"};
    // The word "Drives" takes the place of a path and asks for the drive list. It is also the
    // directory stored in entry 0, which is how choosing that line leads here.
    d->dir_list->new_directory("Drives");
    EXPECT_EQ(lines(d), drives);
    // C: is entry 3, after the heading, A: and B:. The gap at E: moves F: to entry 5 and Z: to
    // entry 6.
    EXPECT_EQ(d->dir_list->current_entry, 3);
    EXPECT_EQ(d->dir_list->focused, 3);
    EXPECT_EQ(directory_of(d, 1), "A:\\");
    EXPECT_EQ(directory_of(d, 5), "F:\\");
    EXPECT_EQ(directory_of(d, 6), "Z:\\") << "the PC's own drive is a drive like the others";
    EXPECT_EQ(text(TREE_X + 1, TREE_Y + 6, 4), " " + L + H + "Z");
    EXPECT_EQ(attr_at(TREE_X + 4, TREE_Y + 3), ATTR_LIST_SELECTED);

    select_drive(pc::DRIVE_C + 3);
    d->dir_list->new_directory("Drives");
    EXPECT_EQ(lines(d), drives);
    EXPECT_EQ(d->dir_list->current_entry, 5);
    select_drive(pc::DRIVE_BUILT_IN);
    d->dir_list->new_directory("Drives");
    EXPECT_EQ(d->dir_list->current_entry, 6) << "the last drive is the current one";
}

// ---- walking the tree ---------------------------------------------------------

TEST_F(ChangeDirDialogTest, ChdirEnterAndRevertWalkTheTreeAndTheLineFollows)
{
    ChangeDirDialog* d = open();
    std::vector<std::string> work, drives, d_root, reverted;
    std::string work_line, d_line;
    bool chdir_default = false, ok_default = true;
    // The steps are queued here and carried out in order once run(d) starts. From SRC, Up reaches
    // WORK and Enter opens it; Home and Enter open the drive list, focused on C:; Down and Enter
    // open D:\; Alt-R goes back. Each step records what the previous key did before it sends its
    // own, since the next key changes the tree again.
    key_step(ALT_T);
    key_step(KEY_UP);
    // The default flags are read while the tree has the focus; once the dialog has ended they
    // would no longer tell what Enter meant there.
    step([&] {
        chdir_default = d->chdir_button->is_default;
        ok_default = d->ok_button->is_default;
        key(KEY_ENTER);
    });
    step([&] {
        work = lines(d);
        work_line = std::string(d->dir_input->text_view());
        key(KEY_HOME);
    });
    key_step(KEY_ENTER);
    step([&] {
        drives = lines(d);
        key(KEY_DOWN);
    });
    key_step(KEY_ENTER);
    step([&] {
        d_root = lines(d);
        d_line = std::string(d->dir_input->text_view());
        key(ALT_R);
    });
    step([&] {
        reverted = lines(d);
        key(KEY_ESC);
    });
    EXPECT_EQ(run(d), CMD_CANCEL);

    EXPECT_TRUE(chdir_default) << "Enter in the tree means Chdir";
    EXPECT_FALSE(ok_default);
    const std::vector<std::string> work_path = {"Drives", L + H + T + "C:\\", "  " + L + H + T + "WORK"};
    ASSERT_EQ(work.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(work.begin(), work.begin() + 3), work_path);
    // Four blanks and three line characters come before the name, so it starts at index 7.
    const bool src_first = work[3].substr(7) == "SRC";
    EXPECT_EQ(work[3], "    " + L + T + H + (src_first ? "SRC" : "EMPTY"));
    EXPECT_EQ(work[4], "     " + L + H + (src_first ? "EMPTY" : "SRC"));
    EXPECT_EQ(work_line, "C:\\WORK");
    EXPECT_EQ(drives.size(), 7u) << "A:, B:, C:, D:, F: and Z:";
    EXPECT_EQ(d_root, (std::vector<std::string>{"Drives", L + H + T + "D:\\", "  " + L + H + H + "DATA"}));
    EXPECT_EQ(d_line, "D:\\") << "a root keeps its backslash";
    expect_src_tree(reverted);
    EXPECT_EQ(d->dir_input->text_view(), "C:\\WORK\\SRC");
    // DOS's current directory is reported with a final backslash, unlike the text in the input
    // line. Only OK may change it.
    EXPECT_EQ(current_directory(), "C:\\WORK\\SRC\\") << "walking changes nothing";
    EXPECT_TRUE(d->dir_list->has_state(STATE_SELECTED));
}

TEST_F(ChangeDirDialogTest, ADoubleClickShowsTheClickedDirectory)
{
    ChangeDirDialog* d = open();
    // The line of C:\ is the tree's second row.
    mouse_step(TREE_X + 3, TREE_Y + 1);
    // Two presses and releases on the same cell make the double click. The second one acts like
    // Chdir on the line under the mouse.
    press_step(true);
    press_step(false);
    press_step(true);
    press_step(false);
    std::vector<std::string> root;
    step([&] {
        root = lines(d);
        key(KEY_ESC);
    });
    EXPECT_EQ(run(d), CMD_CANCEL);
    // C:\ with WORK and TOP.
    ASSERT_EQ(root.size(), 4u);
    EXPECT_EQ(root[1], L + H + T + "C:\\");
    EXPECT_EQ(d->dir_input->text_view(), "C:\\");
}

// A drive without a disk: the user is asked, answers Fail, and Chdir does
// nothing.
uint16_t fail_calls = 0;
// The count shows that the drive was really tried, so the test can't pass merely because the
// command was ignored.
uint16_t answer_fail(uint16_t, uint8_t)
{
    ++fail_calls;
    return 1;
}

TEST_F(ChangeDirDialogTest, ChdirOnADriveWithoutADiskDoesNothing)
{
    start_system_handlers();
    system_error_handler = answer_fail;
    fail_calls = 0;
    ChangeDirDialog* d = open();
    d->dir_list->new_directory("Drives");
    d->dir_list->move_focus(1);
    const std::vector<std::string> before = lines(d);
    // The command is handed straight to the dialog without running it, so the event can be looked
    // at afterwards. An event still marked EVT_COMMAND is one that no view has used up.
    Event e;
    e.what = EVT_COMMAND;
    e.message.command = CMD_GO_TO_DIR;
    d->handle_event(e);
    EXPECT_EQ(e.what, EVT_COMMAND) << "left alone";
    // The disk may be tried more than once for one Chdir, so only the first question is required.
    EXPECT_GE(fail_calls, 1);
    EXPECT_EQ(lines(d), before);
    stop_system_handlers();
}

TEST_F(ChangeDirDialogTest, ChdirIntoADirectoryTooDeepToBeCurrentDoesNothing)
{
    // The deepest directory DOS keeps as a current one (64 characters),
    // with a subdirectory below it.
    const std::string deep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGG";
    // The path is "C:\" (3), six names of 8, one of 7 and six backslashes: 3 + 48 + 7 + 6 = 64
    // characters. One more backslash and HHHHHHHH make 73.
    fs::create_directories(base_ / "C" / deep / "HHHHHHHH");
    change_dir("C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGG");
    ChangeDirDialog* d = open();
    // The heading, C:\, seven directories and the one branch make 10 lines, so the directory that
    // is too deep is entry 9.
    ASSERT_EQ(d->dir_list->range, 10);
    EXPECT_EQ(directory_of(d, 9).size(), 73u);
    const std::vector<std::string> before = lines(d);
    d->dir_list->move_focus(9);
    Event e;
    e.what = EVT_COMMAND;
    e.message.command = CMD_GO_TO_DIR;
    d->handle_event(e);
    EXPECT_EQ(e.what, EVT_COMMAND) << "left alone";
    EXPECT_EQ(lines(d), before);
    EXPECT_EQ(d->dir_input->text_view().size(), 64u);
}

// ---- OK -------------------------------------------------------------------

TEST_F(ChangeDirDialogTest, OkChangesToTheTypedDirectoryOnlyWhereDosReaches)
{
    const struct {
        const char* typed;
        const char* current;  // the current directory after OK, or null when refused
    } cases[] = {
        {"A", "C:\\WORK\\SRC\\A\\"},
        {"..\\EMPTY", "C:\\WORK\\EMPTY\\"},
        {"c:\\top\\one\\", "C:\\TOP\\ONE\\"},
        {"\\", "C:\\"},
        {"..\\..\\..\\..\\..", "C:\\"},     // never above the drive's root
        {"", "C:\\WORK\\SRC\\"},            // the directory that is current
        {"D:\\DATA", "D:\\DATA\\"},          // another drive becomes the current one
        {"d:", "D:\\"},                    // the drive's own current directory
        {"NOWHERE", nullptr},
        {"FILE.TXT", nullptr},               // a file is no directory
        {"G:\\", nullptr},                   // no such drive
        {"D:\\*", nullptr},                  // a pattern names no directory
        {"/tmp", nullptr},                   // the host's folders are not the PC's
        {"C:\\..\\..\\tmp", nullptr},
        {"C:\\WORK\\SRC\\A\\..\\..\\..\\TOP.TXT", nullptr},
    };
    // expect_boxes has to know beforehand how many message boxes will come, and each refused name
    // shows exactly one.
    int refusals = 0;
    for (const auto& c : cases)
        refusals += c.current == nullptr;
    auto seen = expect_boxes(refusals);
    ChangeDirDialog* d = open();
    for (const auto& c : cases) {
        // An accepted case moves the drive or its directory, so both drives are set back each
        // time. Without this, "d:" would find D:\DATA, left by the case before it, instead of D:\.
        change_dir("D:\\");
        change_dir("C:\\WORK\\SRC");
        select_drive(pc::DRIVE_C);
        set_input(d, c.typed);
        EXPECT_EQ(d->valid(CMD_OK), c.current != nullptr) << c.typed;
        // A refused name must leave the directory as it was set above, even when part of the path
        // exists.
        EXPECT_EQ(current_directory(), c.current ? c.current : "C:\\WORK\\SRC\\") << c.typed;
    }
    EXPECT_EQ(*seen, std::vector<std::string>(static_cast<size_t>(refusals), "Invalid directory."));

    // Everything but OK is accepted and changes nothing.
    set_input(d, "NOWHERE");
    for (uint16_t cmd : {CMD_VALID, CMD_CANCEL, CMD_GO_TO_DIR})
        EXPECT_TRUE(d->valid(cmd)) << cmd;
    EXPECT_EQ(current_directory(), "C:\\WORK\\SRC\\");
}

TEST_F(ChangeDirDialogTest, EnterOnTheLineEndsTheDialogInTheTypedDirectory)
{
    ChangeDirDialog* d = open();
    // The line's text is all selected, and what is typed replaces it.
    for (char c : std::string("..\\EMPTY"))
        key_step(static_cast<uint16_t>(static_cast<uint8_t>(c)));
    // The focus is on the input line, so OK is the default button and Enter presses it. The
    // directory changes while the dialog checks CMD_OK, and "..\EMPTY" is taken from C:\WORK\SRC.
    key_step(KEY_ENTER);
    EXPECT_EQ(run(d), CMD_OK);
    EXPECT_EQ(current_directory(), "C:\\WORK\\EMPTY\\");
}

// ---- limits -----------------------------------------------------------------

TEST_F(ChangeDirDialogTest, APathLongerThanTheLineIsCut)
{
    ChangeDirDialog* d = open();
    // The path has 3 + 72 = 75 characters. The line keeps 68 of them and the tree's own copy 67,
    // so the two texts differ by one character after a cut.
    const std::string long_path = "C:\\" + std::string(72, 'X');
    d->show_directory(long_path);
    EXPECT_EQ(d->dir_input->text_view(), long_path.substr(0, 68));
    EXPECT_EQ(d->dir_input->length(), 68);
    EXPECT_EQ(d->dir_list->shown_dir, long_path.substr(0, 67));
}

TEST_F(ChangeDirDialogTest, MoreSubdirectoriesThanMemoryHoldsAreListedAsFarAsTheyFit)
{
    fs::create_directories(base_ / "C" / "HUGE");
    for (int i = 0; i < 400; ++i)
        fs::create_directories(base_ / "C" / "HUGE" / ("D" + std::to_string(1000 + i)));
    // The dialog is opened while memory is plentiful, so only the rebuilding of the tree runs
    // short.
    ChangeDirDialog* d = open();

    // Leave the reserve and room for some forty lines.
    TakenBlocks taken = take_heap_leaving(size_t(low_memory_size) * 16 + 2500);
    auto seen = expect_boxes(1);
    d->dir_list->new_directory("C:\\HUGE");
    // The blocks go back before the checks, whose strings and messages need memory themselves.
    give_back(taken);

    EXPECT_EQ(*seen, std::vector<std::string>{"Too many directories."});
    const std::vector<std::string> got = lines(d);
    // How many lines fit depends on the size of the heap blocks, so the limits are wide: enough to
    // show that some were listed, and far fewer than the 400 that exist.
    ASSERT_GT(got.size(), 10u);
    EXPECT_LT(got.size(), 200u);
    EXPECT_EQ(got[3].substr(0, 8), "    " + L + T + H + "D");
    // The last line read closes the branch.
    EXPECT_EQ(got.back().substr(0, 7), "     " + L + H);
}

TEST_F(ChangeDirDialogTest, TheTreeStopsAtTheLargestCollection)
{
    // Null entries fill all places but one, which reaches the limit without building thousands of
    // lines. The capacity starts one below the maximum with a growth of 5, so the last append must
    // grow to the maximum and no further.
    auto* tree = new DirCollection(static_cast<int16_t>(MAX_COLLECTION_SIZE - 1), 5);
    for (int i = 0; i < MAX_COLLECTION_SIZE - 1; ++i)
        tree->insert(nullptr);
    EXPECT_TRUE(tree->append("  " + L + H + H + "LAST", "C:\\LAST"));
    EXPECT_EQ(tree->count, MAX_COLLECTION_SIZE);
    EXPECT_FALSE(tree->append("  " + L + H + H + "MORE", "C:\\MORE")) << "an insertion now would stop the program";
    EXPECT_EQ(tree->count, MAX_COLLECTION_SIZE);
    EXPECT_EQ(text_of(tree->entry_at(static_cast<int16_t>(MAX_COLLECTION_SIZE - 1))->directory), "C:\\LAST");
    // Destroying the collection meets the null entries as well as the one real line.
    tree->destroy();
}

// ---- memory and streams -------------------------------------------------------

TEST_F(ChangeDirDialogTest, GivesBackEveryByte)
{
    // Measured before the dialog exists, so the comparison covers its views and the two trees that
    // replaced the first one.
    const size_t before = heap_free_bytes();
    ChangeDirDialog* d = open();
    d->dir_list->new_directory("Drives");
    d->dir_list->new_directory("C:\\WORK\\SRC");
    d->destroy();
    EXPECT_EQ(heap_free_bytes(), before) << "lines, collection and views all freed";
}

TEST_F(ChangeDirDialogTest, TheTreesLinesGoOnAStreamAndComeBack)
{
    const size_t before = heap_free_bytes();
    auto* tree = new DirCollection(5, 5);
    ASSERT_TRUE(tree->append("Drives", "Drives"));
    ASSERT_TRUE(tree->append(L + H + T + "C:\\", "C:\\"));
    ASSERT_TRUE(tree->append("  " + L + H + H + "WORK", "C:\\WORK"));
    MemoryStream s;
    tree->store(s);
    tree->destroy();
    // Count, capacity and growth, then each line's two strings.
    const std::vector<uint8_t> head = {3, 0, 5, 0, 5, 0, 6, 'D', 'r', 'i', 'v', 'e', 's', 6, 'D'};
    ASSERT_GT(s.bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(s.bytes.begin(), s.bytes.begin() + static_cast<long>(head.size())), head);
    // The header takes 6 bytes, and each string its length plus one. For the last line that is 2 +
    // 3 + 4 + 1 = 10 for the text and 7 + 1 = 8 for "C:\WORK".
    EXPECT_EQ(s.bytes.size(), 6u + (7 + 7) + (7 + 4) + (10 + 8));

    MemoryStream in(s.bytes);
    auto* back = new DirCollection(in);
    EXPECT_EQ(in.status, STREAM_OK);
    ASSERT_EQ(back->count, 3);
    EXPECT_EQ(text_of(back->entry_at(1)->display_text), L + H + T + "C:\\");
    EXPECT_EQ(text_of(back->entry_at(2)->directory), "C:\\WORK");
    back->destroy();

    // Cut inside the last line: the lines read so far are freed with it.
    MemoryStream cut(std::vector<uint8_t>(s.bytes.begin(), s.bytes.end() - 3));
    // Three bytes are missing from the final "C:\WORK", so the third line's text is read but its
    // directory is not. That line is not counted, and its text must be freed all the same, which
    // the last comparison of free bytes proves.
    auto* damaged = new DirCollection(cut);
    EXPECT_EQ(cut.status, STREAM_READ_ERROR);
    EXPECT_EQ(damaged->count, 2);
    damaged->destroy();
    EXPECT_EQ(heap_free_bytes(), before);
}

} // namespace
} // namespace corvane::testing
