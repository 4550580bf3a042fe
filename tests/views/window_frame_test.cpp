// The window frame on the graphics screen: title room and centring, the
// number, icons and the three colour states, framed subviews joined into
// the border, and what clicks on the border do.
#include <gtest/gtest.h>

#include <vector>

#include "objects/stream.h"
#include "tests/support/memory_stream.h"
#include "tests/views/window_fixture.h"
#include "views/frame_tables.h"

namespace corvane::testing {
namespace {

// A window that remembers the title room its frame asked for and every
// command addressed to it; refusing CMD_CLOSE keeps it alive for checking.
class Probe : public Window {
public:
    Probe(const Rect& bounds, std::string_view title, uint16_t number) : Window(bounds, title, number) {}

    std::string title(int max_length) override
    {
        asked_room = max_length;
        return Window::title(max_length);
    }
    void handle_event(Event& event) override
    {
        // Noted before the base class runs, because handling may clear the event. A null info
        // counts as addressed to whichever window receives it.
        if (event.what == EVT_COMMAND && (event.message.info == this || event.message.info == nullptr))
            commands.push_back(event.message.command);
        Window::handle_event(event);
    }
    bool valid(uint16_t command) override { return command != CMD_CLOSE && Window::valid(command); }

    // -1 means no frame has asked yet, which keeps it apart from 0, the real answer for a window
    // with no title room.
    int asked_room = -1;
    std::vector<uint16_t> commands;
};

class FrameTest : public WindowTestBase {
protected:
    Probe* open(const Rect& bounds, std::string_view title = "", uint16_t number = 0, uint8_t flags = WINDOW_ALL)
    {
        // The flags are set before the insert, so the first drawing already follows them.
        // Inserting also activates the window: of two opened in a row, the later has the active
        // frame. The caller destroys it if the test needs the place again.
        Probe* w = new Probe(bounds, title, number);
        w->flags = flags;
        desk->insert(w);
        return w;
    }
};

// ---- the top row -----------------------------------------------------------

TEST_F(FrameTest, TitleIsCentredInItsRoomAndTheIconsAreDrawnAfterIt)
{
    struct Case {
        int width;
        uint8_t flags;
        uint16_t number;
        const char* title;
        int room;
        // A title of n shown characters starts at column (width - n) / 2 with a blank on either
        // side, so Hello in 20 columns starts at 7. Ten characters start at 5, which puts the
        // blanks on columns 4 and 15, and there the icon brackets overwrite them.
        const char* top_row;
    };
    // The room is the width less 10, less 6 if there is a close or zoom icon, less 4 for a number
    // from 1 to 9, stopping at 0. The second case gives 20 - 10 - 6 - 4 = 0, the fifth 30 - 10 - 6
    // - 4 = 10, and the last would be -4 and so gives 0.
    const Case cases[] = {
        // Room 20 - 10 - 6 = 4 is asked for, yet up to width - 10 characters show.
        {20, WINDOW_ALL, 0, "Hello World Wide", 4, "╔═[■]Hello Worl[↑]═╗"},
        {20, WINDOW_ALL, 3, "Hello", 0, "╔═[■]═ Hello 3═[↑]═╗"},
        {20, WINDOW_ALL, 0, "Ab", 4, "╔═[■]═══ Ab ═══[↑]═╗"},
        {30, WINDOW_MOVE, 0, "Title", 20, "╔══════════ Title ═══════════╗"},
        {30, WINDOW_CLOSE, 9, "Title", 10, "╔═[■]══════ Title ═════════9═╗"},
        {30, WINDOW_ALL, 0, "", 14, "╔═[■]════════════════════[↑]═╗"},
        // Too narrow for any title room: the frame asks for none.
        {12, WINDOW_ALL, 0, "Wide title", 0, "╔═[■]Wi[↑]═╗"},
    };
    for (const Case& c : cases) {
        Probe* w = open(Rect(2, 1, 2 + c.width, 8), c.title, c.number, c.flags);
        w->refresh();
        EXPECT_EQ(row_text(2, 1, c.width), c.top_row) << c.title << " in " << c.width;
        EXPECT_EQ(w->asked_room, c.room) << c.title << " in " << c.width;
        w->destroy();
    }
}

TEST_F(FrameTest, NumbersOneToNineAreShownAndTenIsNeitherShownNorTakesRoom)
{
    for (uint16_t number = 0; number <= 10; ++number) {
        Probe* zoomable = open(Rect(0, 0, 30, 6), "", number);
        Probe* plain = open(Rect(40, 0, 70, 6), "", number, WINDOW_MOVE);
        // The plain window was opened last and is active, so the zoomable one has to be selected
        // to get the double lines and the active colour checked below. The plain one then shows
        // single lines.
        zoomable->select();
        pc::ScreenCells s = dump();
        bool shown = number >= 1 && number <= 9;
        // For 10 this yields a colon, but shown is false then and the character is not used.
        char digit = static_cast<char>('0' + number);
        // Beside the zoom icon, or near the corner without one.
        EXPECT_EQ(row_text(s, 23, 0, 1), shown ? std::string(1, digit) : "═") << number;
        EXPECT_EQ(row_text(s, 67, 0, 1), shown ? std::string(1, digit) : "─") << number;
        EXPECT_EQ(s.at(23, 0).attr, 0x1F) << "the digit keeps the line colour";
        // With the icons the room is 30 - 10 - 6 = 14, or 10 once a digit takes its 4. The plain
        // window has no icons to allow for, hence 20 and 16.
        EXPECT_EQ(zoomable->asked_room, shown ? 10 : 14) << number;
        EXPECT_EQ(plain->asked_room, shown ? 16 : 20) << number;
        zoomable->destroy();
        plain->destroy();
    }
}

TEST_F(FrameTest, PassiveActiveAndDraggingFramesDifferInLinesColoursAndIcons)
{
    Probe* back = open(Rect(0, 0, 20, 6), "Back");
    Probe* front = open(Rect(30, 0, 50, 6), "Front");
    pc::ScreenCells s = dump();

    EXPECT_EQ(row_text(s, 0, 0, 20), "┌────── Back ──────┐") << "no icons on a passive frame";
    EXPECT_EQ(row_text(s, 0, 5, 20), "└──────────────────┘");
    // 0x17, 0x1F and 0x1A below are the passive frame, active frame and icon entries of the blue
    // row in DESK_PALETTE.
    EXPECT_EQ(s.at(0, 0).attr, 0x17);
    EXPECT_EQ(s.at(9, 0).attr, 0x17) << "passive title";

    EXPECT_EQ(row_text(s, 30, 0, 20), "╔═[■]═ Front ══[↑]═╗");
    // The resize icon is the last two cells of the bottom row, columns 18 and 19 of the window. It
    // keeps its single lines even where the rest of the frame is double.
    EXPECT_EQ(row_text(s, 30, 5, 20), "╚═════════════════─┘");
    EXPECT_EQ(s.at(30, 0).attr, 0x1F);
    EXPECT_EQ(s.at(32, 0).attr, 0x1F) << "the brackets are in the line colour";
    EXPECT_EQ(s.at(33, 0).attr, 0x1A) << "the symbol in the icon colour";
    EXPECT_EQ(s.at(46, 0).attr, 0x1A);
    EXPECT_EQ(s.at(38, 0).attr, 0x1F) << "active title";
    EXPECT_EQ(s.at(48, 5).attr, 0x1A) << "resize icon";
    EXPECT_EQ(s.at(49, 5).attr, 0x1A);

    // While dragging, the whole frame and the title take the icon colour, and the icons stay
    // because the window is still active.
    front->set_state(STATE_DRAGGING, true);
    s = dump();
    EXPECT_EQ(row_text(s, 30, 0, 20), "┌─[■]─ Front ──[↑]─┐") << "single lines while dragging";
    EXPECT_EQ(s.at(30, 0).attr, 0x1A);
    EXPECT_EQ(s.at(38, 0).attr, 0x1A);

    front->set_state(STATE_DRAGGING, false);
    back->select();
    s = dump();
    EXPECT_EQ(row_text(s, 0, 0, 20), "╔═[■]══ Back ══[↑]═╗") << "the frame follows the active state";
    EXPECT_EQ(row_text(s, 30, 0, 20), "┌───── Front ──────┐");
}

TEST_F(FrameTest, WindowPalettesPickTheirEntriesOfTheDesk)
{
    // Blue, cyan and grey are the last three rows of DESK_PALETTE, and the expected attributes are
    // the first three entries of each row.
    const struct {
        uint16_t window_palette;
        uint8_t passive, active, icon;
    } cases[] = {
        {WINDOW_BLUE, 0x17, 0x1F, 0x1A},
        {WINDOW_CYAN, 0x37, 0x3F, 0x3A},
        {WINDOW_GRAY, 0x70, 0x7F, 0x7A},
        {7, 0x17, 0x1F, 0x1A},  // an unknown palette number reads as blue
    };
    for (const auto& c : cases) {
        // The open helper would insert, and so draw, a window before its palette is chosen, so
        // these are built by hand. The second insert leaves the first window passive, which lets
        // one dump check both states.
        Probe* back = new Probe(Rect(0, 0, 20, 6), "", 0);
        Probe* front = new Probe(Rect(30, 0, 50, 6), "", 0);
        back->window_palette = c.window_palette;
        front->window_palette = c.window_palette;
        desk->insert(back);
        desk->insert(front);
        pc::ScreenCells s = dump();
        EXPECT_EQ(s.at(0, 0).attr, c.passive) << c.window_palette;
        EXPECT_EQ(s.at(30, 0).attr, c.active) << c.window_palette;
        EXPECT_EQ(s.at(33, 0).attr, c.icon) << c.window_palette;
        back->destroy();
        front->destroy();
    }
}

// ---- framed subviews -------------------------------------------------------

TEST_F(FrameTest, FramedSubviewsAreBoxedByLinesJoinedIntoTheBorder)
{
    // Built before it is shown, as windows fill themselves in their constructors.
    Probe* w = new Probe(Rect(0, 0, 24, 10), "", 0);
    w->flags = WINDOW_MOVE;
    // A box runs one cell outside its view, and the right and lower edges of a Rect are exclusive.
    // This view fills rows 3 to 5, so its lines are on rows 2 and 6, and its sides fall on the
    // border columns 0 and 23.
    View* across = new Fill(Rect(1, 3, 23, 6), 'a', 0x1E);
    // Columns 12 to 15 put the sides at 11 and 16. The box's top line is the border itself, and
    // its bottom line is shared with the box of the view below, on row 2.
    View* under_top = new Fill(Rect(12, 1, 16, 2), 'b', 0x1E);
    View* hidden = new Fill(Rect(3, 7, 6, 8), 'c', 0x1E);
    View* unframed = new Fill(Rect(18, 7, 21, 8), 'd', 0x1E);
    across->options |= OPT_FRAMED;
    under_top->options |= OPT_FRAMED;
    hidden->options |= OPT_FRAMED;
    // Hidden but still marked as framed: no lines may appear around rows 7 and columns 3 to 5. The
    // unframed view tests the opposite, visible content without a box.
    hidden->state &= static_cast<uint16_t>(~STATE_VISIBLE);
    for (View* v : {across, under_top, hidden, unframed})
        w->insert(v);
    desk->insert(w);

    // The box lines are single while the active border is double, so the joints are the mixed
    // characters. Once the window is passive the border is single too and the joints change with
    // it.
    const std::vector<std::string> active = {
        "╔══════════╤════╤══════╗",
        "║          │bbbb│      ║",
        "╟──────────┴────┴──────╢",
        "║aaaaaaaaaaaaaaaaaaaaaa║",
        "║aaaaaaaaaaaaaaaaaaaaaa║",
        "║aaaaaaaaaaaaaaaaaaaaaa║",
        "╟──────────────────────╢",
        "║                 ddd  ║",
        "║                      ║",
        "╚══════════════════════╝",
    };
    pc::ScreenCells s = dump();
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(row_text(s, 0, y, 24), active[static_cast<size_t>(y)]) << "row " << y;
    EXPECT_EQ(s.at(0, 2).attr, 0x1F) << "joined lines take the frame's colour";

    open(Rect(40, 0, 60, 6));  // makes w passive
    s = dump();
    EXPECT_EQ(row_text(s, 0, 0, 24), "┌──────────┬────┬──────┐");
    EXPECT_EQ(row_text(s, 0, 2, 24), "├──────────┴────┴──────┤");
    EXPECT_EQ(row_text(s, 0, 6, 24), "├──────────────────────┤");
}

TEST_F(FrameTest, FrameLineClipsFramedSubviewsToTheInnerColumns)
{
    Probe* w = open(Rect(0, 0, 12, 6), "", 0, WINDOW_MOVE);
    View* wide = new View(Rect(-3, 2, 20, 3));  // sticks out on both sides
    // Its left side would fall on column 10, inside the border, so a missing clip would show up as
    // a joint in the straight line expected below.
    View* outside = new View(Rect(11, 2, 14, 3));  // nothing of it inside the border
    wide->options |= OPT_FRAMED;
    outside->options |= OPT_FRAMED;
    w->insert(wide);
    w->insert(outside);
    DrawBuffer row{};
    // The masks are those of a middle row in the double set. Calling frame_line directly leaves
    // the joined characters in the buffer, with no subview drawn over them.
    const uint8_t* middle = frame_masks.data() + FRAME_DOUBLE_SET + FRAME_MIDDLE_ROW;
    w->frame->frame_line(row, 1, middle, 0x1F);
    std::string text;
    for (int x = 0; x < 12; ++x)
        text += glyph(cell_char(row[static_cast<size_t>(x)]));
    EXPECT_EQ(text, "╟──────────╢");
    // Row 2 passes through the views, not along a box line. The clipped sides coincide with the
    // border, so both ends stay plain double verticals.
    w->frame->frame_line(row, 2, middle, 0x1F);
    EXPECT_EQ(cell_char(row[0]), 0xBA);
    EXPECT_EQ(cell_char(row[11]), 0xBA);
}

TEST_F(FrameTest, FrameOutsideAWindowDrawsPlainLines)
{
    ViewGroup* g = new ViewGroup(Rect(5, 5, 15, 9));
    desk->insert(g);
    g->insert(new WindowFrame(g->extent()));
    // A plain group has no title, number or flags to offer, so only lines can be drawn. Setting
    // the state on the group is enough for the frame to choose the double set.
    g->set_state(STATE_ACTIVE, true);
    pc::ScreenCells s = dump();
    EXPECT_EQ(row_text(s, 5, 5, 10), "╔════════╗");
    EXPECT_EQ(row_text(s, 5, 8, 10), "╚════════╝");
}

TEST_F(FrameTest, FrameWiderThanTheRowBufferDrawsOnlyWhatTheBufferHolds)
{
    // A stored desktop can bring back a window of any width; its frame
    // must not copy cells from past the end of its row buffer.
    Probe* w = open(Rect(-60, 2, 140, 8), "Wide", 0, WINDOW_MOVE);
    ASSERT_EQ(w->size.x, 200);
    ASSERT_NE(w->cache, nullptr);
    // The cache holds the window's rows end to end, 200 cells each, so 5 * 200 is the start of the
    // bottom row.
    const uint16_t* image = w->cache_cells();
    EXPECT_EQ(cell_char(image[MAX_VIEW_WIDTH - 1]), 0xCD) << "the top line runs to the buffer's end";
    EXPECT_EQ(cell_char(image[5 * 200 + MAX_VIEW_WIDTH - 1]), 0xCD);
    // Relies on the cache starting out as zeros: a cell that is still 0 was not drawn.
    for (int y = 0; y < 6; ++y)
        for (int x = MAX_VIEW_WIDTH; x < 200; ++x)
            ASSERT_EQ(image[y * 200 + x], 0) << "row " << y << " column " << x << " was written";
    // Screen column 0 is window column 60. The title would be centred at (200 - 4) / 2 = 98,
    // screen column 38, well clear of these four cells.
    EXPECT_EQ(row_text(0, 2, 4), "════") << "the visible part is the top line";
}

// ---- the mouse -------------------------------------------------------------

TEST_F(FrameTest, ClicksOnTheBorderCloseZoomMoveOrResize)
{
    const Rect start(10, 5, 40, 15);  // 30 wide, 10 high
    // Every case drags 3 columns right and 2 rows down. A move shifts both corners by that much, a
    // resize only the lower right one.
    const Rect moved(13, 7, 43, 17);
    const Rect grown(10, 5, 43, 17);
    const Rect zoomed(0, 0, SCREEN_COLUMNS, SCREEN_ROWS);
    struct Case {
        int x, y;
        bool double_click;
        std::vector<uint16_t> commands;
        Rect bounds;
    };
    // Positions are relative to the window. The close icon answers on columns 2 to 4, the zoom
    // icon on 25 to 27, and the resize corner on the last two cells of row 9; their neighbours
    // mark the limits. The pointer leaves the icon before the button comes up, and the command is
    // sent all the same. A double click on the close icon gives two commands because Probe refuses
    // the first.
    const Case cases[] = {
        {2, 0, false, {CMD_CLOSE}, start},
        {4, 0, false, {CMD_CLOSE}, start},
        {5, 0, false, {}, moved},
        {25, 0, false, {CMD_ZOOM}, zoomed},
        {27, 0, false, {CMD_ZOOM}, zoomed},
        {28, 0, false, {}, moved},
        {12, 0, true, {CMD_ZOOM}, zoomed},
        {3, 0, true, {CMD_CLOSE, CMD_CLOSE}, start},
        {29, 9, false, {}, grown},
        {28, 9, false, {}, grown},
        {27, 9, false, {}, start},
        {29, 8, false, {}, start},
        {0, 5, false, {}, start},
    };
    for (const Case& c : cases) {
        Probe* w = open(start, "Mouse");
        const int x = start.a.x + c.x;
        const int y = start.a.y + c.y;
        // This queues a whole press and release, which makes the press queued next, on the same
        // cell, the second half of a double click.
        if (c.double_click)
            click_at(x, y);
        // Steps are only queued here and run later from run_script, so the position is captured by
        // value.
        step([this, x, y] {
            mouse_to_cell(x, y);
            mouse_press(0, true);
        });
        step([this, x, y] { mouse_to_cell(x + 3, y + 2); });
        step([this] { mouse_press(0, false); });
        run_script();
        EXPECT_EQ(w->commands, c.commands) << "at " << c.x << ", " << c.y;
        EXPECT_EQ(w->bounds(), c.bounds) << "at " << c.x << ", " << c.y;
        EXPECT_FALSE(w->has_state(STATE_DRAGGING));
        w->destroy();
    }
}

TEST_F(FrameTest, WithoutTheirFlagsTheBorderControlsDoNothing)
{
    Probe* w = open(Rect(10, 5, 40, 15), "Fixed", 0, 0);
    // Relative to the window these are the close icon (3, 0), the zoom icon (26, 0), the resize
    // corner (29, 9) and the title row (10, 0). All four share one script, so a window that moved
    // early would also upset the later points.
    for (Point p : {Point{13, 5}, Point{36, 5}, Point{39, 14}, Point{20, 5}}) {
        step([this, p] {
            mouse_to_cell(p.x, p.y);
            mouse_press(0, true);
        });
        step([this, p] { mouse_to_cell(p.x + 2, p.y + 2); });
        step([this] { mouse_press(0, false); });
    }
    run_script();
    EXPECT_TRUE(w->commands.empty());
    EXPECT_EQ(w->bounds(), Rect(10, 5, 40, 15));
}

TEST_F(FrameTest, TheFirstClickOnAPassiveFrameOnlySelectsTheWindow)
{
    Probe* back = open(Rect(0, 0, 30, 10), "Back");
    Probe* front = open(Rect(40, 0, 70, 10), "Front");
    click_at(3, 0);  // where the close icon of the active frame would be
    run_script();
    EXPECT_TRUE(back->has_state(STATE_SELECTED));
    EXPECT_FALSE(front->has_state(STATE_SELECTED));
    EXPECT_TRUE(back->commands.empty());
    EXPECT_EQ(row_text(0, 0, 6), "╔═[■]═");

    // A window that cannot be selected stays passive, and so does its frame.
    front->options &= static_cast<uint16_t>(~OPT_SELECTABLE);
    // The event goes straight to the desk instead of through the script, so that what is left of
    // it can be checked afterwards. Column 43 is column 3 of the front window, where an active
    // frame has its close icon.
    Event down;
    down.what = EVT_MOUSE_DOWN;
    down.mouse.buttons = MOUSE_LEFT_BUTTON;
    down.mouse.where = Point{43, 0};
    desk->handle_event(down);
    EXPECT_EQ(down.what, EVT_MOUSE_DOWN) << "nobody took the click";
    EXPECT_EQ(app->pending.what, EVT_NOTHING) << "and nothing was posted";
    EXPECT_FALSE(front->has_state(STATE_ACTIVE));
}

TEST_F(FrameTest, StoredFormIsTheViewsAlone)
{
    WindowFrame* f = new WindowFrame(Rect(0, 0, 20, 6));
    MemoryStream s;
    f->store(s);
    // The exact size guards the stored format: a field added by the frame itself would change the
    // count.
    EXPECT_EQ(s.bytes.size(), 22u);
    // Rewinding lets the copy read the same bytes that were just written.
    s.position = 0;
    WindowFrame* copy = new WindowFrame(s);
    EXPECT_EQ(copy->bounds(), f->bounds());
    EXPECT_EQ(copy->grow_mode, GROW_HI_X | GROW_HI_Y);
    EXPECT_EQ(copy->event_mask, f->event_mask);
    EXPECT_EQ(s.status, STREAM_OK);
    // Neither frame was inserted into a group, so the test has to destroy both.
    f->destroy();
    copy->destroy();
}

} // namespace
} // namespace corvane::testing
