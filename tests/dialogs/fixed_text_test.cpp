// Fixed and formatted texts: wrapping at words, hard cuts of long words,
// paragraphs ended by codes 13 and 10, centring by code 3, and the
// formatted text drawn afresh from the caller's record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop.h"
#include "core/format_text.h"
#include "dialogs/dialog.h"
#include "dialogs/fixed_text.h"
#include "dialogs/format_text_view.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace corvane::testing {
namespace {

// Puts text views into a dialog on the desktop and compares what reaches the screen with the
// expected rows, blanks included. The constructor inserts the dialog, add places a view in it, and
// rows reads back the cells the view covers. Reading does not draw, so a test that changes a
// record calls draw or redraw before it looks. FixedText is tested for its layout and colour,
// FormatText for how it takes values from a record of slots.
class TextTest : public DialogTest {
protected:
    TextTest()
    {
        dialog = new Dialog(Rect(0, 0, 60, 14), "Texts");
        desktop->insert(dialog);
    }

    // Hands the view back under its own type, so a test can create it and call its methods without
    // a cast.
    template <class T>
    T* add(T* v)
    {
        dialog->insert(v);
        return v;
    }

    static std::vector<std::string> rows(View* v)
    {
        std::vector<std::string> r;
        for (int y = 0; y < v->size.y; ++y) {
            // The view counts from its own corner while text reads screen positions, so each row
            // start is converted. The cast is needed because braces refuse to narrow an int.
            Point p = v->to_global(Point{0, static_cast<int16_t>(y)});
            r.push_back(text(p.x, p.y, v->size.x));
        }
        return r;
    }

    Dialog* dialog = nullptr;
};

TEST_F(TextTest, WrapsCentresAndCutsTheWayItsCodesSay)
{
    // Each view is three rows high, so each case lists three rows, padded to the width. "Hello" in
    // 11 columns leaves 6 blanks, 3 on each side. The escape \x03 takes in any hex digits that
    // follow it, so the text after it must not begin with 0 to 9 or A to F.
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> rows;
    } cases[] = {
        {"centred word then plain word", "\x03Hello\r\nWorld", 11, {"   Hello   ", "World      ", "           "}},
        {"breaks before the word that does not fit", "one two three", 8, {"one two ", "three   ", "        "}},
        {"word longer than the width is cut", "abcdefghijkl", 5, {"abcde", "fghij", "kl   "}},
        {"spaces at a break are skipped", "aaa   bbb", 4, {"aaa ", "bbb ", "    "}},
        {"centring lasts for the whole paragraph", "\x03one two three\rleft", 9,
         {" one two ", "  three  ", "left     "}},
        {"a return without a line feed", "a\rb", 3, {"a  ", "b  ", "   "}},
        {"an empty paragraph is a blank row", "a\r\n\r\nb", 3, {"a  ", "   ", "b  "}},
        {"a word that fills the row exactly", "abcd efgh", 4, {"abcd", "efgh", "    "}},
        {"rows after the text are blank", "", 4, {"    ", "    ", "    "}},
    };
    int y = 1;
    for (const Case& c : cases) {
        auto* t = add(new FixedText(Rect(2, y, 2 + c.width, y + 3), c.text));
        EXPECT_EQ(rows(t), c.rows) << c.name;
        // All cases use the same place in the dialog, so each view must go before the next is
        // inserted.
        t->destroy();
    }
}

TEST_F(TextTest, DrawsInTheStaticTextColour)
{
    auto* t = add(new FixedText(Rect(2, 1, 12, 3), "Colour"));
    Point p = t->to_global(Point{0, 0});
    // The text fills 6 cells of the first row; checking all 10 in both rows shows that the blanks
    // carry the colour too.
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(attrs(p.x, p.y + y, 10), std::vector<uint8_t>(10, ATTR_STATIC_TEXT));
    EXPECT_EQ(t->display_text(), "Colour");
}

TEST_F(TextTest, FormattedTextDrawsFromTheRecordItWasGiven)
{
    FormatSlot record[2] = {format_int(3), format_char('C')};
    auto* t = add(new FormatText(Rect(2, 1, 22, 2), "%d files on %c:", 2));
    // Two values at 4 bytes a slot.
    EXPECT_EQ(t->data_size(), 8);
    t->set_data(record);
    t->draw();
    EXPECT_EQ(rows(t), (std::vector<std::string>{"3 files on C:       "}));

    // Only the address was kept: a changed record shows at the next redraw.
    record[0] = format_int(-12);
    t->draw();
    EXPECT_EQ(rows(t), (std::vector<std::string>{"-12 files on C:     "}));
}

// Slots are dealt out in the order of insertion: the first text takes one, the fixed text between
// takes none, and the second takes the other two. That makes 4 + 0 + 8 = 12 bytes.
TEST_F(TextTest, DialogHandsEachFormattedTextItsPartOfTheRecord)
{
    auto* first = add(new FormatText(Rect(2, 1, 22, 2), "first %d", 1));
    add(new FixedText(Rect(2, 2, 22, 3), "between"));
    auto* second = add(new FormatText(Rect(2, 3, 22, 4), "second %d %d", 2));
    FormatSlot record[3] = {format_int(1), format_int(2), format_int(3)};
    EXPECT_EQ(dialog->data_size(), 12);
    dialog->set_data(record);
    dialog->redraw();
    EXPECT_EQ(rows(first)[0], "first 1             ");
    EXPECT_EQ(rows(second)[0], "second 2 3          ");
}

TEST_F(TextTest, FormattedTextWithoutARecordOrTextShowsNoValues)
{
    auto* unset = add(new FormatText(Rect(2, 1, 12, 2), "n=%d", 1));
    // With no record set, the number is shown as 0.
    EXPECT_EQ(unset->display_text(), "n=0");
    auto* empty = add(new FormatText(Rect(2, 2, 12, 3), "", 0));
    // An empty format is kept as a null pointer, yet display_text must still give an empty string.
    EXPECT_EQ(empty->text, nullptr);
    EXPECT_EQ(empty->display_text(), "");
    EXPECT_EQ(empty->data_size(), 0);
}

} // namespace
} // namespace corvane::testing
