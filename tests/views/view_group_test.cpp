// View groups: the ring and its walks, membership, focus, the three routing
// phases, modal loops with what they save and restore, data exchange and
// the stored form with references between siblings.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/event_manager.h"
#include "objects/type_registry.h"
#include "platform/keyboard_scan_codes.h"
#include "platform/pc.h"
#include "tests/support/memory_stream.h"
#include "tests/views/views_fixture.h"
#include "views/view_types.h"

namespace corvane::testing {
namespace {

// Writes down the events it gets, with its owner's routing phase, and
// consumes those of the kinds it is told to.
std::vector<std::string> journal;

class Recorder : public View {
public:
    // The default of 0 matches no event kind, so a recorder built with two arguments consumes
    // nothing and lets events pass on to the next view.
    Recorder(const Rect& r, std::string name_, uint16_t consume_ = 0) : View(r), name(std::move(name_)), consume(consume_)
    {
        // With all 16 bits on, the mask holds nothing back. What a test finds in the journal then
        // depends on the group's routing alone.
        event_mask = 0xFFFF;
    }
    void handle_event(Event& e) override
    {
        // An entry is the name, a colon and the phase, as in "pre:1". The digit 9 marks a view
        // without an owner. The entry is made before consuming, because that changes the event.
        journal.push_back(name + ":" + std::to_string(owner ? owner->phase : 9));
        // This is a bit test, so consume may hold several event kinds at once.
        if (e.what & consume)
            consume_event(e);
    }
    std::string name;
    uint16_t consume;
};

// One byte of data, its letter.
class Datum : public View {
public:
    Datum(char c) : View(Rect(0, 0, 1, 1)), value(c) {}
    // A size of one byte makes each Datum take one place in the group's record, so three of them
    // need three bytes.
    uint16_t data_size() override { return 1; }
    void get_data(void* rec) override { *static_cast<char*>(rec) = value; }
    void set_data(const void* rec) override { value = *static_cast<const char*>(rec); }
    char value;
};

// The count spans the whole program run, so a test that reads it has to set it to 0 first.
int destroyed = 0;
class Counted : public View {
public:
    using View::View;

protected:
    // The destructor is protected, so test code cannot delete a Counted or put one on the stack.
    // It ends through destroy(), directly or by way of its group.
    ~Counted() override { ++destroyed; }
};

class GroupTest : public ViewsTest {
protected:
    // The journal is shared by the tests of this file, while the fixture is built anew for each
    // test. Clearing it here keeps entries of an earlier test out of the comparisons.
    GroupTest() { journal.clear(); }

    // Sets the kind and the key code only. The other fields stay as Event's own construction
    // leaves them.
    Event key_event(uint16_t code)
    {
        Event e;
        e.what = EVT_KEY_DOWN;
        e.key.key_code = code;
        return e;
    }
};

TEST_F(GroupTest, InsertPutsNewViewsInFrontAndDataFollowsInsertionOrder)
{
    ViewGroup* g = new ViewGroup(Rect(0, 0, 10, 10));
    Datum* a = new Datum('A');
    Datum* b = new Datum('B');
    Datum* c = new Datum('C');
    g->insert(a);
    g->insert(b);
    g->insert(c);
    // Inserting A, B, C gives C, B, A from front to back. The last pointer names the rear view,
    // and positions count from 1 at the front, so C is 1 and A is 3.
    EXPECT_EQ(g->first(), c);
    EXPECT_EQ(g->last, a);
    EXPECT_EQ(g->index_of(c), 1);
    EXPECT_EQ(g->at(3), a);
    EXPECT_EQ(g->at(4), nullptr);
    EXPECT_EQ(g->count(), 3);
    EXPECT_EQ(c->next_view(), b);
    // The two directions differ at the ends: next_view() stops with null behind the rear view,
    // while prev() of the front view wraps round to the rear one.
    EXPECT_EQ(a->next_view(), nullptr);
    EXPECT_EQ(c->prev(), a) << "the ring closes";
    EXPECT_EQ(g->data_size(), 3);
    // One byte more than the three the group writes. It stays 0 and ends the string for the
    // comparison below.
    char record[4] = {};
    g->get_data(record);
    EXPECT_STREQ(record, "ABC");
    // Reading follows the same order as writing, from the rear view to the front: 'x' goes to a,
    // which was inserted first, and 'z' to c.
    g->set_data("xyz");
    EXPECT_EQ(a->value, 'x');
    EXPECT_EQ(c->value, 'z');
    g->destroy();
}

TEST_F(GroupTest, InsertionRulesAndCentring)
{
    ViewGroup* g = new ViewGroup(Rect(0, 0, 21, 11));
    ViewGroup* other = new ViewGroup(Rect(0, 0, 5, 5));
    View* mine = new View(Rect(0, 0, 1, 1));
    View* foreign = new View(Rect(0, 0, 1, 1));
    g->insert(mine);
    other->insert(foreign);
    View* v = new View(Rect(0, 0, 6, 4));
    // The refused call leaves v without an owner, so the same view can be inserted properly
    // further down.
    g->insert_before(v, foreign);
    EXPECT_EQ(v->owner, nullptr) << "the target belongs to another group";
    g->insert(foreign);
    EXPECT_EQ(foreign->owner, other) << "a view with an owner stays there";
    v->options |= OPT_CENTERED;
    g->insert_before(v, mine);
    // Centring halves the space left over and drops the remainder: (21 - 6) / 2 = 7 across and (11
    // - 4) / 2 = 3 down.
    EXPECT_EQ(v->origin, (Point{7, 3}));
    EXPECT_EQ(g->first(), v) << "in front of the first means first";
    View* w = new View(Rect(0, 0, 1, 1));
    // The order is v, mine before this call and v, w, mine after it, which makes w number 2.
    g->insert_before(w, mine);
    EXPECT_EQ(g->index_of(w), 2) << "just in front of the target";
    g->destroy();
    // The refused insertion left foreign in this group, so it goes with other and not with g.
    other->destroy();
}

TEST_F(GroupTest, ForEachVisitsEverySubviewOnceWhileTheActionRemovesIt)
{
    ViewGroup* g = new ViewGroup(Rect(0, 0, 10, 10));
    std::vector<View*> views;
    for (int i = 0; i < 4; ++i) {
        views.push_back(new View(Rect(0, 0, 1, 1)));
        g->insert(views.back());
    }
    std::vector<View*> seen;
    // The walk runs from front to back, and insertion puts new views in front, so the views come
    // in the reverse of their order in the vector.
    g->for_each([&](View* v) {
        seen.push_back(v);
        // Removal clears the view's next pointer, so the walk cannot find its way on from the
        // removed view afterwards. It has to know the following one before it calls the action.
        g->remove(v);
    });
    EXPECT_EQ(seen, (std::vector<View*>{views[3], views[2], views[1], views[0]}));
    EXPECT_EQ(g->last, nullptr);
    for (View* v : views) {
        EXPECT_EQ(v->owner, nullptr);
        EXPECT_EQ(v->next, nullptr);
        // A removed view no longer belongs to the group, so destroying the group would not reach
        // it and the test has to destroy it.
        v->destroy();
    }

    // Sending each visited view to the back visits each once too.
    for (View* v : {new View(Rect(0, 0, 1, 1)), new View(Rect(0, 0, 1, 1)), new View(Rect(0, 0, 1, 1))})
        g->insert(v);
    int visits = 0;
    g->for_each([&](View* v) {
        ++visits;
        // A null target means the very back. A walk that merely followed the links to the end
        // would meet the moved views again and not stop at three.
        v->put_in_front_of(nullptr);
    });
    EXPECT_EQ(visits, 3);

    // An action that destroys the subview it is given and the one after it
    // stops the walk rather than touching freed memory.
    std::vector<View*> order;
    // The order is noted before anything is destroyed, so that the survivor can be named
    // afterwards.
    for (View* p = g->first(); p; p = p->next_view())
        order.push_back(p);
    visits = 0;
    g->for_each([&](View* v) {
        ++visits;
        // The following view has to be looked up and destroyed first, because v may not be touched
        // once it is destroyed itself.
        if (View* n = v->next_view())
            n->destroy();
        v->destroy();
    });
    // The one visit destroys order[1] and then order[0]. The third view is neither visited nor
    // harmed, and the group remains usable.
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(g->count(), 1);
    EXPECT_EQ(g->first(), order[2]);
    g->destroy();
}

TEST_F(GroupTest, DestroyingAGroupDestroysItsSubviews)
{
    destroyed = 0;
    ViewGroup* g = new ViewGroup(Rect(0, 0, 10, 10));
    g->insert(new Counted(Rect(0, 0, 1, 1)));
    g->insert(new Counted(Rect(0, 0, 1, 1)));
    ViewGroup* inner = new ViewGroup(Rect(0, 0, 5, 5));
    // This view lies one level deeper, so the count reaches 3 only if destruction goes down
    // through the inner group as well.
    inner->insert(new Counted(Rect(0, 0, 1, 1)));
    g->insert(inner);
    app->insert(g);
    g->destroy();
    EXPECT_EQ(destroyed, 3);
    // The destroyed group has also taken itself out of its owner, which is left with an empty ring
    // and no pointer to freed memory.
    EXPECT_EQ(app->last, nullptr);
}

TEST_F(GroupTest, FocusedEventsGoThroughPreCurrentAndPostPhases)
{
    ViewGroup* g = new ViewGroup(Rect(0, 0, 40, 10));
    Recorder* post = new Recorder(Rect(0, 0, 1, 1), "post");
    Recorder* current = new Recorder(Rect(1, 0, 2, 1), "current");
    Recorder* pre = new Recorder(Rect(2, 0, 3, 1), "pre");
    Recorder* other = new Recorder(Rect(3, 0, 4, 1), "other");
    post->options |= OPT_POST_PROCESS;
    pre->options |= OPT_PRE_PROCESS;
    current->options |= OPT_SELECTABLE;
    // Front to back the views stand as other, pre, current, post. The expected journal has no
    // entry for other, which has neither a phase option nor the selection.
    g->insert(post);
    g->insert(current);
    g->insert(pre);
    g->insert(other);
    // Insertion alone made this view current, as it is the one selectable view in the group.
    ASSERT_EQ(g->current, current);
    Event e = key_event(0x1E61);
    g->handle_event(e);
    // The digits show how the phases are numbered: 1 before the current view, 0 for the current
    // view, 2 after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"pre:1", "current:0", "post:2"}));
    // The group does not reset the phase after routing, so outside a delivery it tells only which
    // phase came last.
    EXPECT_EQ(g->phase, PHASE_POST);

    journal.clear();
    current->consume = EVT_KEY_DOWN;
    e = key_event(0x1E61);
    g->handle_event(e);
    EXPECT_EQ(journal, (std::vector<std::string>{"pre:1", "current:0"})) << "consumed: post sees nothing";
    // Consuming an event leaves the consumer's address in message.info, which is how a sender can
    // learn who took it.
    EXPECT_EQ(e.message.info, current);
    g->destroy();
}

TEST_F(GroupTest, DisabledSubviewStillHearsBroadcasts)
{
    ViewGroup* g = new ViewGroup(Rect(0, 0, 40, 10));
    Recorder* r = new Recorder(Rect(0, 0, 10, 10), "r");
    // Selectable and pre-processing together open two ways for a key to reach this view, so
    // silence below shows that being disabled closes both.
    r->options |= OPT_SELECTABLE | OPT_PRE_PROCESS;
    g->insert(r);
    // The bit is set directly and after the insertion, so the view is already the group's current
    // one when it becomes disabled.
    r->state |= STATE_DISABLED;
    Event key = key_event(0x1E61);
    g->handle_event(key);
    Event mouse;
    mouse.what = EVT_MOUSE_DOWN;
    // The point lies inside r, so position is no reason for the click to miss it.
    mouse.mouse.where = Point{1, 1};
    g->handle_event(mouse);
    Event command;
    command.what = EVT_COMMAND;
    command.message.command = CMD_OK;
    g->handle_event(command);
    EXPECT_TRUE(journal.empty());
    // The broadcast is delivered but r does not consume it, so message() answers null. The journal
    // below, not this result, proves that it arrived.
    EXPECT_EQ(message(g, EVT_BROADCAST, CMD_DEFAULT, nullptr), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:0"}));
    g->destroy();
}

TEST_F(GroupTest, MouseEventsGoOnlyToTheFrontmostVisibleViewUnderThePointer)
{
    ViewGroup* g = new ViewGroup(Rect(0, 0, 40, 10));
    Recorder* back = new Recorder(Rect(0, 0, 20, 10), "back", EVT_MOUSE_DOWN);
    Recorder* deaf = new Recorder(Rect(5, 2, 15, 6), "deaf", EVT_MOUSE_DOWN);
    Recorder* hidden = new Recorder(Rect(0, 0, 40, 10), "hidden", EVT_MOUSE_DOWN);
    // The mask is cleared after construction, because the Recorder constructor turns on every bit.
    deaf->event_mask = 0;
    g->insert(back);
    g->insert(deaf);
    // Inserted last, this view is in front and covers the whole group. It would get both clicks if
    // hiding did not take it out of the search.
    g->insert(hidden);
    hidden->hide();
    app->insert(g);  // selected, so the click does not go to selecting the group
    journal.clear();  // the focus broadcasts of the insertion
    Event e;
    e.what = EVT_MOUSE_DOWN;
    // The point (6, 3) lies in both back and deaf. The search ends at deaf, the one in front, even
    // though back would consume the event.
    e.mouse.where = Point{6, 3};
    g->handle_event(e);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(e.what, EVT_MOUSE_DOWN) << "the front view ignores mice; the event stays unconsumed";
    // Column 16 is past the right edge of deaf, which ends before 15, but still inside back. The
    // event was not consumed, so it can be sent again.
    e.mouse.where = Point{16, 3};
    g->handle_event(e);
    EXPECT_EQ(journal, (std::vector<std::string>{"back:0"}));
    EXPECT_EQ(e.what, EVT_NOTHING);
}

TEST_F(GroupTest, SelectNextCyclesOverSelectableVisibleEnabledViews)
{
    ViewGroup* g = new ViewGroup(Rect(0, 0, 40, 10));
    View* v[5];
    for (int i = 0; i < 5; ++i) {
        v[i] = new View(Rect(i, 0, i + 1, 1));
        v[i]->options |= OPT_SELECTABLE;
        g->insert(v[i]);  // front to back: v4 v3 v2 v1 v0
    }
    // With v1 disabled and v3 hidden, the cycle has three stations left: v4, v2 and v0 from front
    // to back.
    v[1]->state |= STATE_DISABLED;
    v[3]->hide();
    g->set_current(v[2], SELECT_NORMAL);
    g->select_next(true);
    EXPECT_EQ(g->current, v[0]) << "forwards goes to views inserted earlier, past the disabled v1";
    g->select_next(true);
    EXPECT_EQ(g->current, v[4]) << "and wraps round";
    g->select_next(false);
    EXPECT_EQ(g->current, v[0]) << "backwards from the first wraps to the last";
    // Backwards from v0 the walk passes the disabled v1 and stops at v2.
    g->select_next(false);
    EXPECT_EQ(g->current, v[2]);
    g->select_next(false);
    EXPECT_EQ(g->current, v[4]) << "skips the hidden v3";
    // The selected bit has to move along with current: the new view gains it and the one left
    // behind loses it.
    EXPECT_TRUE(v[4]->has_state(STATE_SELECTED));
    EXPECT_FALSE(v[2]->has_state(STATE_SELECTED));
    g->destroy();
}

TEST_F(GroupTest, RemovingTheCurrentViewLeavesNoDanglingCurrent)
{
    View* v = new View(Rect(0, 0, 5, 5));
    app->insert(v);
    // Insertion does not choose this view, since it is not selectable, so the test makes it
    // current by hand.
    app->set_current(v, SELECT_NORMAL);
    ASSERT_TRUE(v->has_state(STATE_FOCUSED));
    app->remove(v);
    EXPECT_EQ(app->current, nullptr) << "a view that is not selectable cannot be replaced, only dropped";
    // Testing the raw bits against both flags fails if either one is still set.
    EXPECT_FALSE(v->state & (STATE_SELECTED | STATE_FOCUSED));
    EXPECT_TRUE(v->has_state(STATE_VISIBLE)) << "its own visibility is kept";
    v->destroy();
}

TEST_F(GroupTest, PutInFrontOfReordersAndRedrawsOnlyVisibleViews)
{
    // The rectangles a and b overlap in columns 5 to 9 and rows 2 to 4. Cell (6, 3) therefore
    // shows which is in front, while (12, 3) belongs to b alone.
    Fill* a = new Fill(Rect(0, 0, 10, 5), 'a', 0x07);
    Fill* b = new Fill(Rect(5, 2, 15, 7), 'b', 0x07);
    Fill* c = new Fill(Rect(30, 0, 40, 5), 'c', 0x07);
    app->insert(a);
    app->insert(b);
    app->insert(c);
    EXPECT_EQ(cell(6, 3), make_cell('b', 0x07));
    b->put_in_front_of(nullptr);
    EXPECT_EQ(app->last, b);
    EXPECT_EQ(cell(6, 3), make_cell('a', 0x07)) << "a now shows over b";
    EXPECT_EQ(cell(12, 3), make_cell('b', 0x07));
    b->bring_to_front();
    EXPECT_EQ(app->first(), b);
    EXPECT_EQ(cell(6, 3), make_cell('b', 0x07));

    c->hide();
    // The counts and the screen are taken after hide(), so the repainting that hiding itself
    // causes is not held against the two moves.
    int draws[3] = {a->draws, b->draws, c->draws};
    std::vector<uint16_t> before = snapshot();
    c->put_in_front_of(nullptr);
    c->bring_to_front();
    EXPECT_EQ(app->first(), c);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(a->draws, draws[0]);
    EXPECT_EQ(b->draws, draws[1]);
    EXPECT_EQ(c->draws, draws[2]);
}

TEST_F(GroupTest, MovingInTheStackingOrderLeavesTheScreenAsAFreshRepaintWouldShowIt)
{
    // Three shadowed windows in a cascade over a background, moved in every
    // direction; the shadows of the views a window passes must come out
    // right on it, whether it goes forwards or backwards.
    struct Move {
        const char* what;
        int view;    // 0 back, 1 middle, 2 front window
        int target;  // it goes in front of this one; 3 is the background
    };
    const Move moves[] = {
        {"front window to the back", 2, 3},
        {"middle window to the back", 1, 3},
        {"front window behind the middle one", 2, 0},
        {"back window to the front", 0, 2},
    };
    for (const Move& m : moves) {
        Fill* background = new Fill(Rect(0, 0, SCREEN_COLUMNS, SCREEN_ROWS), '.', 0x07);
        app->insert(background);
        // Each window is shifted by 4 columns and 2 rows from the one before, so neighbours
        // overlap and a shadow falls on the window behind.
        Fill* windows[3] = {
            new Fill(Rect(10, 5, 30, 12), 'a', 0x1F),
            new Fill(Rect(14, 7, 34, 14), 'b', 0x2F),
            new Fill(Rect(18, 9, 38, 16), 'c', 0x3F),
        };
        for (Fill* w : windows) {
            // The shadow bit is set before the insertion, so the first drawing on the screen
            // already includes the shadow.
            w->state |= STATE_SHADOW;
            app->insert(w);
        }
        // The target is the view that ends up directly behind the moved one. Moving window 2 in
        // front of window 0 thus puts it between a and b.
        windows[m.view]->put_in_front_of(m.target == 3 ? background : windows[m.target]);
        std::vector<uint16_t> moved = snapshot();
        // Wiping the screen first makes the redraw produce the whole picture afresh. Without it, a
        // stale cell left by the move could survive in both snapshots.
        clear_screen(0);
        app->redraw();
        EXPECT_EQ(moved, snapshot()) << m.what;
        for (Fill* w : windows)
            w->destroy();
        // The views go before the next round, so each move starts from an empty application and
        // the same stacking order.
        background->destroy();
    }

    // One case spelled out: with the front window sent to the back, the
    // middle one's right shadow band falls on it, dark and with its letter.
    Fill* background = new Fill(Rect(0, 0, SCREEN_COLUMNS, SCREEN_ROWS), '.', 0x07);
    app->insert(background);
    Fill* middle = new Fill(Rect(14, 7, 34, 14), 'b', 0x2F);
    Fill* front = new Fill(Rect(18, 9, 38, 16), 'c', 0x3F);
    for (Fill* w : {middle, front}) {
        w->state |= STATE_SHADOW;
        app->insert(w);
    }
    front->put_in_front_of(background);
    // The middle window ends before column 34 and row 14, so (34, 10) is the first column of its
    // right band and (20, 14) lies in its bottom band. Column 36 is past the band and keeps its
    // own colour.
    EXPECT_EQ(cell(34, 10), make_cell('c', 0x08));
    EXPECT_EQ(cell(20, 14), make_cell('c', 0x08)) << "under the middle window's bottom band";
    EXPECT_EQ(cell(36, 10), make_cell('c', 0x3F)) << "beside the band";
}

TEST_F(GroupTest, ChangingBoundsMovesTheSubviewsByTheirGrowModes)
{
    ViewGroup* g = new ViewGroup(Rect(0, 0, 20, 10));
    View* stretch = new View(Rect(1, 1, 19, 9));
    stretch->grow_mode = GROW_HI_X | GROW_HI_Y;
    View* pinned = new View(Rect(15, 8, 19, 9));
    pinned->grow_mode = GROW_ALL;
    g->insert(stretch);
    g->insert(pinned);
    app->insert(g);
    // The size goes from 20 x 10 to 30 x 7, a change of +10 and -3. The right edge of stretch
    // becomes 19 + 10 = 29 and its bottom 9 - 3 = 6; pinned moves all four edges by the same
    // amounts.
    g->change_bounds(Rect(5, 5, 35, 12));
    EXPECT_EQ(g->clip, Rect(0, 0, 30, 7));
    EXPECT_EQ(stretch->bounds(), Rect(1, 1, 29, 6));
    EXPECT_EQ(pinned->bounds(), Rect(25, 5, 29, 6));
    // A count other than 0 would mean that a lock taken during the change was not released.
    EXPECT_EQ(g->lock_count, 0);
    // The size is 30 x 7 as before and only the origin differs, so there is no growth to hand on.
    g->change_bounds(Rect(0, 0, 30, 7));
    EXPECT_EQ(stretch->bounds(), Rect(1, 1, 29, 6)) << "a pure move leaves the subviews alone";
}

// ---- modal execution, driven by keys through the keyboard hardware -------

// Ends its loop with OK on "o", runs a nested view on "n", and refuses OK
// as often as it is told to.
class Dialog : public ViewGroup {
public:
    Dialog(const Rect& r) : ViewGroup(r) {}
    void handle_event(Event& e) override
    {
        // The base class goes first, so the subviews get the key before the dialog does. If one
        // consumes it, the event is no longer a key and the next test returns.
        ViewGroup::handle_event(e);
        if (e.what != EVT_KEY_DOWN)
            return;
        if (e.key.char_code() == 'o') {
            end_modal(CMD_OK);
            consume_event(e);
        } else if (e.key.char_code() == 'q') {
            end_modal(CMD_QUIT);
            consume_event(e);
        } else if (e.key.char_code() == 'd') {
            // The command set is shared by the views, so this change would outlast the dialog if
            // exec_view did not put the old set back.
            disable_commands(CommandSet{CMD_QUIT});
            consume_event(e);
        } else if (e.key.char_code() == 'n' && nested) {
            consume_event(e);
            tops_seen.push_back(modal_top);
            // The nested view is run by the owner, which makes it a sibling of this dialog and not
            // a subview. The call returns only when the inner loop has ended; modal_top is noted
            // on both sides of it.
            nested_result = owner->exec_view(nested);
            tops_seen.push_back(modal_top);
        }
    }
    // Counts the questions and turns down CMD_OK while refusals are left, using up one each time.
    // Other commands go straight to the group's own check, so CMD_QUIT is not held up.
    bool valid(uint16_t command) override
    {
        ++valid_asks;
        if (command == CMD_OK && refusals > 0) {
            --refusals;
            return false;
        }
        return ViewGroup::valid(command);
    }
    // Collects the characters of keys that nobody consumed, which shows that the loop was still
    // reading input at that point.
    void unhandled_event(Event& e) override
    {
        if (e.what == EVT_KEY_DOWN)
            unhandled.push_back(e.key.char_code());
        ViewGroup::unhandled_event(e);
    }

    // The dialog does not own this view. While it is null, 'n' is not consumed here and ends up as
    // an unhandled key.
    Dialog* nested = nullptr;
    uint16_t nested_result = 0;
    int refusals = 0;
    int valid_asks = 0;
    std::string unhandled;
    std::vector<View*> tops_seen;
};

class ModalTest : public GroupTest {
protected:
    // Taps the scan codes of o, n, q and d. Any other character is sent as 0x2D, which arrives as
    // 'x'. Tests may call it before the loop starts; the keys then wait to be read.
    void type(const char* keys)
    {
        for (const char* k = keys; *k; ++k)
            tap_key(*k == 'o' ? 0x18 : *k == 'n' ? 0x31 : *k == 'q' ? 0x10 : *k == 'd' ? 0x20 : 0x2D);
    }
};

TEST_F(ModalTest, ExecuteStartsOverWhileTheEndingIsNotValid)
{
    Dialog* d = new Dialog(Rect(10, 5, 30, 15));
    d->refusals = 1;
    type("xoxo");
    // The first x goes unhandled, the first o is refused, the second x goes unhandled and the
    // second o ends the loop.
    uint16_t result = app->exec_view(d);
    EXPECT_EQ(result, CMD_OK);
    EXPECT_EQ(d->unhandled, "xx") << "the loop went on after the refused ending";
    EXPECT_EQ(d->end_state, CMD_OK);
    d->destroy();
}

TEST_F(ModalTest, ExecViewOfAFreeViewInsertsItAndRestoresEverything)
{
    View* before = new View(Rect(0, 0, 5, 5));
    before->options |= OPT_SELECTABLE;
    app->insert(before);
    ASSERT_EQ(app->current, before);
    Dialog* d = new Dialog(Rect(10, 5, 30, 15));
    uint16_t options = d->options;
    CommandSet commands = View::get_commands();
    // The flag is cleared here so that finding it set at the end must come from the run itself.
    commands_changed = false;
    // These checks run while exec_view is still in progress, the one time when its temporary state
    // can be seen.
    script([&] {
        EXPECT_EQ(d->owner, app);
        EXPECT_EQ(modal_top, d);
        EXPECT_EQ(app->current, d);
        EXPECT_TRUE(d->has_state(STATE_MODAL | STATE_FOCUSED | STATE_SELECTED));
        EXPECT_TRUE(before->has_state(STATE_SELECTED)) << "entering keeps the old selection";
        EXPECT_FALSE(before->has_state(STATE_FOCUSED));
        EXPECT_FALSE(d->options & OPT_SELECTABLE);
        // The 'd' disables CMD_QUIT and the 'o' ends the run, so there is a changed command set to
        // restore.
        type("do");
    });
    EXPECT_EQ(app->exec_view(d), CMD_OK);
    EXPECT_EQ(d->owner, nullptr);
    EXPECT_EQ(modal_top, nullptr);
    EXPECT_EQ(app->current, before);
    EXPECT_TRUE(before->has_state(STATE_FOCUSED | STATE_SELECTED));
    EXPECT_FALSE(d->has_state(STATE_MODAL));
    EXPECT_FALSE(d->state & (STATE_SELECTED | STATE_FOCUSED));
    EXPECT_EQ(d->options, options);
    EXPECT_EQ(View::get_commands(), commands) << "the modal view's change of the command set is undone";
    EXPECT_TRUE(commands_changed);
    d->destroy();
}

TEST_F(ModalTest, NestedExecViewRestoresTheOuterRun)
{
    Dialog* outer = new Dialog(Rect(0, 0, 40, 20));
    Dialog* inner = new Dialog(Rect(5, 5, 20, 10));
    outer->nested = inner;
    app->insert(outer);  // the outer one belongs to the group already
    // The outer loop reads 'n' and starts the inner one from within its handler. The inner loop
    // takes 'q' and ends, and 'o' is left for the outer loop.
    type("nqo");
    EXPECT_EQ(app->exec_view(outer), CMD_OK);
    EXPECT_EQ(outer->nested_result, CMD_QUIT) << "the inner loop ended itself, not the outer one";
    EXPECT_EQ(outer->tops_seen, (std::vector<View*>{outer, outer}));
    EXPECT_EQ(inner->owner, nullptr);
    EXPECT_EQ(outer->owner, app) << "a view of the group stays in it";
    EXPECT_EQ(modal_top, nullptr);
    // The inner dialog came out without an owner and is the test's to destroy, while the outer one
    // still belongs to the application.
    inner->destroy();
}

// While a menu runs, the application's current view holds the focus and
// the desktop is off the focus chain; a box that the desktop runs then
// still takes the keys, so it must have the focus for its run.
TEST_F(ModalTest, GroupOffTheFocusChainLendsTheFocusToItsModalView)
{
    // This group is not selectable, so inserting it does not make it current. Its rows start at 1,
    // which adds one row to the cursor position expected below.
    ViewGroup* back = new ViewGroup(Rect(0, 1, 80, 24));
    View* front = new View(Rect(0, 0, 80, 1));
    front->options |= OPT_SELECTABLE;
    app->insert(back);
    app->insert(front);
    ASSERT_EQ(app->current, front);
    ASSERT_FALSE(back->has_state(STATE_FOCUSED));

    Dialog* d = new Dialog(Rect(10, 5, 30, 15));
    View* field = new View(Rect(2, 2, 12, 3));
    field->options |= OPT_SELECTABLE;
    field->cursor = Point{3, 0};
    field->show_cursor();
    d->insert(field);
    auto bios_cursor = [] {
        pc::Regs r;
        // Function 03h of the video BIOS reports the cursor of page 0: the row and column in DX,
        // the shape in CX.
        r.ax = 0x0300;
        r.bx = 0;
        pc::int86(0x10, r);
        return std::pair<uint16_t, uint16_t>{r.dx, r.cx};
    };
    script([&] {
        EXPECT_TRUE(d->has_state(STATE_FOCUSED));
        EXPECT_TRUE(field->has_state(STATE_FOCUSED));
        // The field's cursor is on the screen: row 1 + 5 + 2, column 10 + 2 + 3.
        EXPECT_EQ(bios_cursor(), (std::pair<uint16_t, uint16_t>{(8 << 8) | 15, 0x0607}));
        type("o");
    });
    // The box is run by the unfocused group and not by the application, so the focus cannot come
    // down to it along the chain.
    EXPECT_EQ(back->exec_view(d), CMD_OK);
    EXPECT_FALSE(d->state & STATE_FOCUSED) << "the lent focus goes back with the run";
    EXPECT_FALSE(field->state & STATE_FOCUSED);
    EXPECT_TRUE(front->has_state(STATE_FOCUSED));
    // Bit 5 of the start line, 0x20 in the high byte, switches the hardware cursor off.
    EXPECT_EQ(bios_cursor().second, 0x2000) << "the field's cursor went with its focus";
    d->destroy();
}

TEST_F(ModalTest, ExecViewOfNothingIsCancel)
{
    EXPECT_EQ(app->exec_view(nullptr), CMD_CANCEL);
    View* plain = new View(Rect(0, 0, 1, 1));
    EXPECT_EQ(app->exec_view(plain), CMD_CANCEL) << "a plain view's execute answers at once";
    EXPECT_EQ(plain->owner, nullptr);
    plain->destroy();
}

TEST_F(ModalTest, EndModalReachesTheInnermostModalView)
{
    Dialog* d = new Dialog(Rect(0, 0, 10, 10));
    View* inside = new View(Rect(0, 0, 1, 1));
    d->insert(inside);
    script([&] {
        // The inner view is not modal itself, so the request has to travel up to the dialog that
        // runs it. No key is typed; this call alone ends the loop.
        inside->end_modal(CMD_YES);
    });
    EXPECT_EQ(app->exec_view(d), CMD_YES);
    d->destroy();
}

// ---- stored form -------------------------------------------------------------

inline constexpr uint16_t TYPE_ID_PEER_VIEW = 999;

// A view that refers to a sibling.
class PeerView : public View {
public:
    explicit PeerView(const Rect& r) : View(r) {}
    // The sibling may not be loaded yet at this point. The field is handed over by reference so
    // that it can be filled in once the siblings exist.
    explicit PeerView(Stream& s) : View(s) { read_peer_ref(s, peer); }
    // The order has to match the loading constructor, first the View part and then the reference,
    // or the fields would be read from the wrong bytes.
    void store(Stream& s) const
    {
        View::store(s);
        write_peer_ref(s, peer);
    }
    PeerView* peer = nullptr;
};

class GroupStreamTest : public GroupTest {
protected:
    GroupStreamTest()
    {
        // The registry is shared by the whole program, so it is emptied before the registrations
        // and again afterwards, which leaves nothing behind for other tests.
        reset_type_registry();
        register_view_types();
        register_class<PeerView, TYPE_ID_PEER_VIEW>();
    }
    ~GroupStreamTest() override { reset_type_registry(); }
};

TEST_F(GroupStreamTest, ReferencesToLaterAndEarlierSiblingsResolveAfterTheLoad)
{
    ViewGroup* g = new ViewGroup(Rect(0, 0, 30, 10));
    PeerView* a = new PeerView(Rect(0, 0, 5, 5));
    PeerView* b = new PeerView(Rect(5, 0, 10, 5));
    PeerView* c = new PeerView(Rect(10, 0, 15, 5));
    ViewGroup* nested = new ViewGroup(Rect(15, 0, 25, 5));
    PeerView* n1 = new PeerView(Rect(0, 0, 1, 1));
    PeerView* n2 = new PeerView(Rect(1, 0, 2, 1));
    nested->insert(n1);
    nested->insert(n2);  // front to back in nested: n2, n1
    n2->peer = n1;
    g->insert(a);
    g->insert(b);
    g->insert(c);
    g->insert(nested);  // front to back: nested, c, b, a
    c->peer = a;        // stored before a: a forward reference
    a->peer = b;        // a backward reference
    b->options |= OPT_SELECTABLE;
    g->set_current(b, SELECT_NORMAL);

    MemoryStream s;
    g->store(s);
    EXPECT_EQ(loading_group, nullptr);
    s.seek(0);
    ViewGroup* loaded = new ViewGroup(s);
    ASSERT_EQ(s.status, STREAM_OK);
    // Stopping exactly at the end shows that loading read as many bytes as storing wrote.
    EXPECT_EQ(s.position, s.bytes.size());
    ASSERT_EQ(loaded->count(), 4);
    auto* la = dynamic_cast<PeerView*>(loaded->at(4));
    auto* lb = dynamic_cast<PeerView*>(loaded->at(3));
    auto* lc = dynamic_cast<PeerView*>(loaded->at(2));
    auto* ln = dynamic_cast<ViewGroup*>(loaded->at(1));
    // The casts give null if a view came back as another class. Stopping here keeps the lines
    // below from following a null pointer.
    ASSERT_TRUE(la && lb && lc && ln);
    EXPECT_EQ(lc->peer, la);
    EXPECT_EQ(la->peer, lb);
    EXPECT_EQ(lb->peer, nullptr);
    EXPECT_EQ(lb->bounds(), b->bounds());
    EXPECT_EQ(loaded->current, lb);
    EXPECT_TRUE(lb->has_state(STATE_SELECTED));
    ASSERT_EQ(ln->count(), 2);
    // The nested group has its own numbering: n2 is its view 1 and n1 its view 2. Resolving the
    // reference among the outer views would give a wrong sibling.
    EXPECT_EQ(dynamic_cast<PeerView*>(ln->at(1))->peer, ln->at(2)) << "resolved within the nested group";
    // Both loading globals must be back at null, even though a nested load ran inside the outer
    // one.
    EXPECT_EQ(loading_group, nullptr);
    EXPECT_EQ(fixup_table, nullptr);
    loaded->destroy();
    g->destroy();
}

TEST_F(GroupStreamTest, StoredCurrentOfZeroLeavesNoCurrent)
{
    ViewGroup* g = new ViewGroup(Rect(0, 0, 30, 10));
    g->insert(new View(Rect(0, 0, 5, 5)));
    MemoryStream s;
    g->store(s);
    // The sum is 50 bytes: 22 for the group's View part, 2 for the count, 2 for the type number
    // and 22 for the one subview, and 2 for the number of the current view.
    EXPECT_EQ(s.bytes.size(), 22u + 2 + (2 + 22) + 2);
    EXPECT_EQ(s.bytes[s.bytes.size() - 2], 0);
    s.seek(0);
    ViewGroup* loaded = new ViewGroup(s);
    EXPECT_EQ(loaded->count(), 1);
    EXPECT_EQ(loaded->current, nullptr);
    // The clip rectangle is not among the stored bytes counted above, so loading has to set it
    // from the size.
    EXPECT_EQ(loaded->clip, Rect(0, 0, 30, 10));
    loaded->destroy();
    g->destroy();
}

TEST_F(GroupStreamTest, UnreadableSubviewIsNotLinkedAndTheStreamSaysSo)
{
    MemoryStream s;
    View* proto = new View(Rect(0, 0, 3, 3));
    proto->store(s);                // the group's own 22 bytes
    s.write16(2);                   // two subviews
    s.write16(TYPE_ID_VIEW);
    proto->store(s);
    s.write16(4242);                // no such class
    s.write16(1);
    s.seek(0);
    ViewGroup* loaded = new ViewGroup(s);
    EXPECT_EQ(s.status, STREAM_GET_ERROR);
    // Construction still ends with a group that holds the subview read before the error. A caller
    // has to look at the stream's status to learn that one is missing.
    EXPECT_EQ(loaded->count(), 1);
    loaded->destroy();
    proto->destroy();
}

TEST_F(GroupStreamTest, ASubviewOfAnUnregisteredClassIsNotWritten)
{
    class Unregistered : public View {
    public:
        using View::View;
    };
    ViewGroup* g = new ViewGroup(Rect(0, 0, 30, 10));
    g->insert(new View(Rect(0, 0, 5, 5)));
    // Inserted last, this view is in front and comes first in the stream. The error there also
    // keeps the registered view behind it from being written.
    g->insert(new Unregistered(Rect(0, 0, 5, 5)));
    MemoryStream s;
    g->store(s);
    EXPECT_EQ(s.status, STREAM_PUT_ERROR);
    // The group's 22 bytes and its count, then nothing for the front view.
    EXPECT_EQ(s.bytes.size(), 22u + 2);
    g->destroy();
}

} // namespace
} // namespace corvane::testing
