// Notes in the test's own process: keys, typing and clicks go in as an
// input script's steps would, and the screen comes back as text and
// attributes. The VGA screen has 80 x 30 cells.
#include <string>

#include <gtest/gtest.h>

#include <corvane/testing/program_test.h>

#include "notes_app.h"

namespace {

constexpr int STATUS_ROW = 29;

bool has(const std::string& row, const std::string& text)
{
    return row.find(text) != std::string::npos;
}

class NotesTest : public corvane::testing::ProgramTest {
protected:
    void SetUp() override
    {
        start(notes::program_main);
        // Past the screen driver's banner: as in a script, the program reads
        // the key there, and has drawn its desktop once it waits again.
        ASSERT_TRUE(run("key Enter\nidle"));
    }
};

TEST_F(NotesTest, MenuBarAndStatusLineShowTheCommandsWithTheirKeysMarked)
{
    EXPECT_EQ(row(0).substr(0, 21), "  File  Window  Help ");
    EXPECT_EQ(row(STATUS_ROW).substr(0, 39), " F2 New note  Alt-F3 Close  Alt-X Exit ");
    EXPECT_EQ(attr(2, 0), 0x74);           // the hot letter F, red on grey
    EXPECT_EQ(attr(3, 0), 0x70);
    EXPECT_EQ(attr(1, STATUS_ROW), 0x74);  // the key F2
    EXPECT_EQ(attr(4, STATUS_ROW), 0x70);  // its text
}

TEST_F(NotesTest, TheDialogMakesANoteWindowInTheChosenColour)
{
    ASSERT_TRUE(key("F2"));
    EXPECT_TRUE(has(row(9), "New note"));
    ASSERT_TRUE(type("Call the plumber"));
    // Alt+C is the label's hot key: it selects the colours, Down picks Cyan.
    ASSERT_TRUE(key("Alt+C Down Enter"));
    EXPECT_FALSE(has(row(9), "New note"));
    EXPECT_TRUE(has(row(2), " Note 1 "));
    EXPECT_TRUE(has(row(3), "\u2551 Call the plumber "));
    EXPECT_EQ(attr(4, 3), 0x3E);  // yellow on cyan
    EXPECT_EQ(attr(2, 3), 0x3F);  // the frame of the selected window
}

TEST_F(NotesTest, NotesCascadeAndAltF3ClosesTheFrontOne)
{
    ASSERT_TRUE(run("key F2\ntype \"first\"\nkey Enter\nkey F2\ntype \"second\"\nkey Enter"));
    EXPECT_TRUE(has(row(2), " Note 1 "));
    EXPECT_TRUE(has(row(4), " Note 2 "));
    EXPECT_TRUE(has(row(5), "\u2551 second "));
    ASSERT_TRUE(key("Alt+F3"));
    EXPECT_FALSE(has(text(), "Note 2"));
    EXPECT_TRUE(has(row(3), "\u2551 first "));
}

TEST_F(NotesTest, CancelAndEscMakeNoNote)
{
    ASSERT_TRUE(key("F2"));
    ASSERT_TRUE(type("never"));
    ASSERT_TRUE(key("Esc"));
    // The dialog stands at column 14, row 9; its Cancel button at 53-62, 17-18.
    ASSERT_TRUE(key("F2"));
    ASSERT_TRUE(click(56, 17));
    EXPECT_FALSE(has(row(9), "New note"));
    EXPECT_FALSE(has(text(), "Note 1"));
}

TEST_F(NotesTest, TheMouseOpensTheMenuAndItsItems)
{
    ASSERT_TRUE(click(3, 0));
    EXPECT_TRUE(has(row(2), "New note...  F2"));
    EXPECT_TRUE(has(row(4), "Exit      Alt-X"));
    ASSERT_TRUE(click(5, 2));
    EXPECT_TRUE(has(row(9), "New note"));
}

TEST_F(NotesTest, AboutSaysWhatTheProgramIs)
{
    ASSERT_TRUE(key("Alt+H Enter"));
    EXPECT_TRUE(has(text(), "\u2551                 Notes                \u2551"));
    EXPECT_TRUE(has(text(), "\u2551      a small program on Corvane      \u2551"));
    ASSERT_TRUE(key("Enter"));
    EXPECT_FALSE(has(text(), "a small program on Corvane"));
}

TEST_F(NotesTest, AltXEndsTheProgram)
{
    ASSERT_TRUE(key("Alt+X"));
    EXPECT_TRUE(ended_with(0));
    EXPECT_FALSE(key("F2"));  // nothing runs any more
}

} // namespace
