// The colour sample: its text repeated over every row in the byte it points
// at, the error colour for an unset byte or none, an empty text, and the
// chosen nibbles written into the byte.
#include <gtest/gtest.h>

#include <string>

#include "app/desktop.h"
#include "dialogs/color_commands.h"
#include "dialogs/color_sample.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace corvane::testing {
namespace {

class ColorSampleTest : public DialogTest {
protected:
    ColorSampleTest()
    {
        dialog = new RecordingDialog(Rect(5, 3, 45, 15), "Sample");
        desktop->insert(dialog);
    }
    ColorSample* add(const Rect& r, std::string_view text)
    {
        auto* s = new ColorSample(r, text);
        dialog->insert(s);
        return s;
    }
    static std::string row_of(View* v, int y)
    {
        Point p = v->to_global(Point{0, int16_t(y)});
        return text(p.x, p.y, v->size.x);
    }
    static uint8_t attr_of(View* v, int x, int y)
    {
        Point p = v->to_global(Point{int16_t(x), int16_t(y)});
        return attr_at(p.x, p.y);
    }

    RecordingDialog* dialog = nullptr;
};

TEST_F(ColorSampleTest, TextIsRepeatedAcrossEveryRowInTheAttribute)
{
    uint8_t attr = 0x1E;
    ColorSample* s = add(Rect(2, 2, 13, 5), "Abc ");
    s->set_color(&attr);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(row_of(s, y), "Abc Abc Abc") << "row " << y;
        EXPECT_EQ(attr_of(s, 10, y), 0x1E);
    }
    // Setting the byte announces it to the owner.
    ASSERT_FALSE(dialog->messages.empty());
    EXPECT_EQ(dialog->messages.back(), (Message{EVT_BROADCAST, CMD_COLOR_SET, info_from_word(0x1E)}));
}

TEST_F(ColorSampleTest, UnsetByteOrNoneShowsTheErrorColourAndAnEmptyTextIsAPatch)
{
    uint8_t unset = 0;
    ColorSample* s = add(Rect(2, 2, 9, 3), "Text ");
    EXPECT_EQ(attr_of(s, 0, 0), error_attr);
    s->set_color(&unset);
    EXPECT_EQ(row_of(s, 0), "Text Te");
    EXPECT_EQ(attr_of(s, 6, 0), error_attr);

    uint8_t attr = 0x2F;
    ColorSample* blank = add(Rect(2, 4, 9, 6), "");
    blank->set_color(&attr);
    EXPECT_EQ(row_of(blank, 1), "       ");
    EXPECT_EQ(attr_of(blank, 3, 1), 0x2F);
}

TEST_F(ColorSampleTest, ChosenColoursGoIntoTheirNibbleOfTheByte)
{
    uint8_t attr = 0x71;
    ColorSample* s = add(Rect(2, 2, 12, 3), "Text ");
    s->set_color(&attr);
    message(dialog, EVT_BROADCAST, CMD_FOREGROUND_CHANGED, info_from_word(0x0E));
    EXPECT_EQ(attr, 0x7E);
    message(dialog, EVT_BROADCAST, CMD_BACKGROUND_CHANGED, info_from_word(0x04));
    EXPECT_EQ(attr, 0x4E);
    EXPECT_EQ(attr_of(s, 0, 0), 0x4E);
    // Without a byte there is nothing to write into.
    s->set_color(nullptr);
    message(dialog, EVT_BROADCAST, CMD_BACKGROUND_CHANGED, info_from_word(0x01));
    EXPECT_EQ(attr, 0x4E);
}

} // namespace
} // namespace corvane::testing
