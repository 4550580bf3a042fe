// The whole-program checks the monkey and the memory loops rely on: each
// must find the fault it is there for, and stay quiet on a sound program.
#include <gtest/gtest.h>

#include "app/app_base.h"
#include "app/backdrop.h"
#include "app/desktop.h"
#include "demo/demo_commands.h"
#include "dialogs/message_box.h"
#include "graphics/cell_painter.h"
#include "tests/demo/demo_fixture.h"
#include "tests/monkey/invariants.h"
#include "views/view_group.h"
#include "views/window.h"
#include "views/window_frame.h"

namespace codemo::oom_test {

namespace {

using namespace corvane;

// A subview of the window other than its current one (its frame).
View* not_current(ViewGroup* w)
{
    return w->first() != w->current ? w->first() : w->last;
}

class Invariants : public demo_test::DemoAppFixture {
protected:
    Invariants()
    {
        command(CMD_PUZZLE);
        command(CMD_CALENDAR);
        app_->idle();
    }

    // The front window, a group with subviews of its own.
    ViewGroup* front() const { return static_cast<ViewGroup*>(desktop->first()); }
};

TEST_F(Invariants, HoldOnTheRunningDemo)
{
    EXPECT_EQ(invariants::check_view_tree(application), "");
    EXPECT_EQ(invariants::check_heap(), "");
    EXPECT_EQ(invariants::check_repaint(machine_, application), "");
    EXPECT_EQ(invariants::check_all(machine_, application), "");
}

TEST_F(Invariants, FindBrokenLinksAndFlagsInTheTree)
{
    struct Case {
        const char* name;
        void (*spoil)(ViewGroup* window, uint16_t& saved);
        void (*mend)(ViewGroup* window, uint16_t saved);
        const char* found;
    };
    const Case cases[] = {
        {"owner", [](ViewGroup* w, uint16_t&) { w->last->owner = desktop; },
         [](ViewGroup* w, uint16_t) { w->last->owner = w; }, "whose owner is another group"},
        {"selected", [](ViewGroup* w, uint16_t&) { w->state &= ~STATE_SELECTED; },
         [](ViewGroup* w, uint16_t) { w->state |= STATE_SELECTED; }, "current subview that is not selected"},
        {"focus", [](ViewGroup* w, uint16_t&) { w->current->state &= ~STATE_FOCUSED; },
         [](ViewGroup* w, uint16_t) { w->current->state |= STATE_FOCUSED; }, "the focus stops above a current subview"},
        {"second focus", [](ViewGroup* w, uint16_t&) { not_current(w)->state |= STATE_FOCUSED; },
         [](ViewGroup* w, uint16_t) { not_current(w)->state &= ~STATE_FOCUSED; }, "focused view that is not"},
        {"exposed", [](ViewGroup* w, uint16_t&) { w->last->state &= ~STATE_EXPOSED; },
         [](ViewGroup* w, uint16_t) { w->last->state |= STATE_EXPOSED; }, "with the exposed flag clear"},
        {"locked", [](ViewGroup* w, uint16_t&) { w->lock_count = 1; },
         [](ViewGroup* w, uint16_t) { w->lock_count = 0; }, "left locked"},
        {"current", [](ViewGroup* w, uint16_t& saved) {
             saved = static_cast<uint16_t>(w->index_of(w->current));
             w->current = desktop->backdrop;
         },
         [](ViewGroup* w, uint16_t saved) { w->current = w->at(saved); }, "outside its group's ring"},
    };
    for (const Case& c : cases) {
        ViewGroup* w = front();
        uint16_t saved = 0;
        c.spoil(w, saved);
        std::string fault = invariants::check_view_tree(application);
        c.mend(w, saved);
        EXPECT_NE(fault.find(c.found), std::string::npos) << c.name << ": " << fault;
        EXPECT_EQ(invariants::check_view_tree(application), "") << c.name << " mended";
    }
}

TEST_F(Invariants, FindARingThatDoesNotClose)
{
    ViewGroup* w = front();
    View* first = w->first();
    ASSERT_NE(first, w->last);
    // The ring now loops on its first view and never reaches the last.
    View* saved = first->next;
    first->next = first;
    std::string fault = invariants::check_view_tree(application);
    first->next = saved;
    EXPECT_NE(fault.find("met twice"), std::string::npos) << fault;
}

TEST_F(Invariants, FindALinkToAViewOutsideItsPlace)
{
    // The front window named the frame of the window behind it.
    auto* front_window = static_cast<Window*>(front());
    auto* behind = static_cast<Window*>(front_window->next);
    WindowFrame* own = front_window->frame;
    front_window->frame = behind->frame;
    std::string fault = invariants::check_view_tree(application);
    front_window->frame = own;
    EXPECT_NE(fault.find("frame is not its subview"), std::string::npos) << fault;
    EXPECT_EQ(invariants::check_view_tree(application), "");
}

TEST_F(Invariants, FindAScreenThatARepaintChangesAndForgetItAfterwards)
{
    // A cell painted behind the views' back, as a lost update would leave it.
    const uint16_t stray = 0x4F00 | 'X';
    paint_cells(&stray, 1, static_cast<uint16_t>(12 * 160 + 40 * 2));
    std::string fault = invariants::check_repaint(machine_, application);
    EXPECT_NE(fault.find("column 40 row 12"), std::string::npos) << fault;
    EXPECT_NE(fault.find("58/4F shown"), std::string::npos) << fault;
    EXPECT_EQ(invariants::check_repaint(machine_, application), "") << "the repaint put it right";
}

TEST_F(Invariants, BehindAMessageBoxJudgeOnlyTheBox)
{
    // The box may ask half-way through what raised it, so what lies behind
    // it is not judged; the box itself is.
    std::string behind, inside;
    host_.steps.push_back([&](pc::Machine& m) {
        const uint16_t stray = 0x4F00 | 'X';
        paint_cells(&stray, 1, static_cast<uint16_t>(1 * 160 + 0 * 2));
        behind = invariants::check_repaint(m, application);
        Point corner = modal_top->to_global(Point{0, 0});
        paint_cells(&stray, 1, static_cast<uint16_t>((corner.y + 1) * 160 + (corner.x + 1) * 2));
        inside = invariants::check_repaint(m, application);
        support::tap_key(m, demo_test::SCAN_ENTER);
    });
    message_box("Too many files.", nullptr, BOX_WARNING | BOX_OK_BUTTON);
    EXPECT_EQ(behind, "");
    EXPECT_NE(inside.find("differs from a fresh repaint"), std::string::npos) << inside;
}

} // namespace

} // namespace codemo::oom_test
