#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/terminal/key_press.h"
#include "platform/keyboard_scan_codes.h"
#include "hosts/terminal/terminal_input.h"

namespace hosts {
namespace {

constexpr uint8_t S = KEYMOD_SHIFT;
constexpr uint8_t C = KEYMOD_CTRL;
constexpr uint8_t A = KEYMOD_ALT;

std::vector<TerminalEvent> parse(std::string_view bytes, bool flush = true)
{
    TerminalInput input;
    std::vector<TerminalEvent> out;
    input.feed(bytes, out);
    if (flush)
        input.flush(out);
    return out;
}

std::vector<KeyPress> keys(std::string_view bytes)
{
    std::vector<KeyPress> result;
    for (const TerminalEvent& e : parse(bytes)) {
        EXPECT_EQ(e.kind, TerminalEvent::Kind::KEY);
        result.push_back(e.key);
    }
    return result;
}

struct KeyCase {
    const char* bytes;
    KeyPress expected;
};

TEST(TerminalInput, EachSequenceGivesItsKey)
{
    const KeyCase cases[] = {
        // Plain characters on the US layout.
        {"a", {pc::SCAN_A, 0}},
        {"Z", {pc::SCAN_Z, S}},
        {"7", {static_cast<uint16_t>(pc::SCAN_1 + 6), 0}},
        {"&", {static_cast<uint16_t>(pc::SCAN_1 + 6), S}},
        {"|", {pc::SCAN_BACKSLASH, S}},
        {" ", {pc::SCAN_SPACE, 0}},
        {"\r", {pc::SCAN_ENTER, 0}},
        {"\t", {pc::SCAN_TAB, 0}},
        {"\x7f", {pc::SCAN_BACKSPACE, 0}},
        {"\x08", {pc::SCAN_BACKSPACE, 0}},
        // Control bytes are the Ctrl combinations that type them.
        {"\x01", {pc::SCAN_A, C}},
        {"\x18", {pc::SCAN_X, C}},
        {"\x03", {pc::SCAN_C, C}},
        {std::string_view("\0", 1).data(), {pc::SCAN_SPACE, C}},
        // Alt as an Esc prefix.
        {"\x1bx", {pc::SCAN_X, A}},
        {"\x1bX", {pc::SCAN_X, static_cast<uint8_t>(A | S)}},
        {"\x1b" "1", {pc::SCAN_1, A}},
        {"\x1b\x7f", {pc::SCAN_BACKSPACE, A}},
        // Cursor keys, normal and application mode, with modifiers.
        {"\x1b[A", {pc::SCAN_UP, 0}},
        {"\x1bOB", {pc::SCAN_DOWN, 0}},
        {"\x1b[1;5C", {pc::SCAN_RIGHT, C}},
        {"\x1b[1;2D", {pc::SCAN_LEFT, S}},
        {"\x1b[1;3A", {pc::SCAN_UP, A}},
        {"\x1b\x1b[D", {pc::SCAN_LEFT, A}},
        {"\x1b[H", {pc::SCAN_HOME, 0}},
        {"\x1b[F", {pc::SCAN_END, 0}},
        {"\x1bOH", {pc::SCAN_HOME, 0}},
        // The editing block in VT220 form, rxvt's Home/End, with modifiers.
        {"\x1b[1~", {pc::SCAN_HOME, 0}},
        {"\x1b[2~", {pc::SCAN_INSERT, 0}},
        {"\x1b[3~", {pc::SCAN_DELETE, 0}},
        {"\x1b[4~", {pc::SCAN_END, 0}},
        {"\x1b[5~", {pc::SCAN_PAGE_UP, 0}},
        {"\x1b[6~", {pc::SCAN_PAGE_DOWN, 0}},
        {"\x1b[7~", {pc::SCAN_HOME, 0}},
        {"\x1b[8~", {pc::SCAN_END, 0}},
        {"\x1b[2;5~", {pc::SCAN_INSERT, C}},
        {"\x1b[3;2~", {pc::SCAN_DELETE, S}},
        {"\x1b[6;5~", {pc::SCAN_PAGE_DOWN, C}},
        // Function keys in every common form.
        {"\x1bOP", {pc::SCAN_F1, 0}},
        {"\x1bOS", {pc::function_key_scan(4), 0}},
        {"\x1b[1;2P", {pc::SCAN_F1, S}},
        {"\x1b[11~", {pc::SCAN_F1, 0}},
        {"\x1b[15~", {pc::function_key_scan(5), 0}},
        {"\x1b[17~", {pc::function_key_scan(6), 0}},
        {"\x1b[21~", {pc::SCAN_F10, 0}},
        {"\x1b[21;3~", {pc::SCAN_F10, A}},
        {"\x1b[15;5~", {pc::function_key_scan(5), C}},
        {"\x1b[23~", {pc::SCAN_F11, 0}},
        {"\x1b[24~", {pc::SCAN_F12, 0}},
        {"\x1b[[A", {pc::SCAN_F1, 0}},
        {"\x1b[[E", {pc::function_key_scan(5), 0}},
        {"\x1b[Z", {pc::SCAN_TAB, S}},
        // Extended key reports: modifyOtherKeys and CSI u.
        {"\x1b[27;5;9~", {pc::SCAN_TAB, C}},
        {"\x1b[97;7u", {pc::SCAN_A, static_cast<uint8_t>(A | C)}},
        {"\x1b[13;5u", {pc::SCAN_ENTER, C}},
        {"\x1bOM", {pc::SCAN_KEYPAD_ENTER, 0}},
    };
    for (const KeyCase& c : cases) {
        std::string_view bytes = c.bytes[0] == 0 ? std::string_view("\0", 1) : std::string_view(c.bytes);
        std::vector<KeyPress> got = keys(bytes);
        ASSERT_EQ(got.size(), 1u) << "for bytes of length " << bytes.size() << ": " << bytes.substr(1);
        EXPECT_EQ(got[0], c.expected) << "for " << bytes.substr(1) << ": scan " << std::hex << got[0].scan << " mods "
                                      << int(got[0].mods);
    }
}

TEST(TerminalInput, LoneEscWaitsForTheTimeout)
{
    TerminalInput input;
    std::vector<TerminalEvent> out;
    input.feed("\x1b", out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(input.has_pending());
    input.flush(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key, (KeyPress{pc::SCAN_ESC, 0}));
    EXPECT_FALSE(input.has_pending());
}

TEST(TerminalInput, SequenceSplitAcrossReadsIsJoined)
{
    TerminalInput input;
    std::vector<TerminalEvent> out;
    input.feed("\x1b[1;", out);
    input.feed("5", out);
    EXPECT_TRUE(out.empty());
    input.feed("Cq", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].key, (KeyPress{pc::SCAN_RIGHT, C}));
    EXPECT_EQ(out[1].key, (KeyPress{pc::SCAN_Q, 0}));
}

TEST(TerminalInput, EscapesTypedInARowStayApart)
{
    std::vector<KeyPress> got = keys("\x1b\x1b");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (KeyPress{pc::SCAN_ESC, 0}));
    EXPECT_EQ(got[1], (KeyPress{pc::SCAN_ESC, 0}));
    // Esc then '[' with nothing after it was typed by hand.
    got = keys("\x1b[");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (KeyPress{pc::SCAN_ESC, 0}));
    EXPECT_EQ(got[1], (KeyPress{pc::SCAN_LEFT_BRACKET, 0}));
}

TEST(TerminalInput, NoiseIsSkippedAndWhatFollowsSurvives)
{
    // Unknown sequences, query answers, focus reports, UTF-8 text no PC key
    // types, a sequence cut short by a control byte, and runaway parameters.
    std::string noise = "\x1b[?1;2c" "\x1b[I" "\xe2\x82\xac" "\x1b[99~" "\x1b[12" "\x03";
    std::vector<KeyPress> got = keys(noise + "k");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (KeyPress{pc::SCAN_C, C}));
    EXPECT_EQ(got[1], (KeyPress{pc::SCAN_K, 0}));

    std::string runaway = "\x1b[" + std::string(200, '1');
    got = keys(runaway + "~j");
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), (KeyPress{pc::SCAN_J, 0}));
}

TEST(TerminalInput, AnOverlongSequenceIsDroppedWholeHoweverItsBytesArrive)
{
    // Parameters, intermediates and the final byte all go; the key after
    // it, or the byte that breaks it off, stays. Read whole, or in pieces
    // as a slow line delivers it, the keys are the same.
    const std::string params(100, '5');
    const struct {
        std::string bytes;
        std::vector<KeyPress> expected;
    } cases[] = {
        {"\x1b[" + params + "~j", {{pc::SCAN_J, 0}}},
        {"\x1b[=64" + params + "*//xj", {{pc::SCAN_J, 0}}},
        {"\x1b[" + params + "!!" + "5A", {{static_cast<uint16_t>(pc::SCAN_1 + 4), 0}, {pc::SCAN_A, S}}},
        {"\x1b[" + params + "\x03", {{pc::SCAN_C, C}}},
    };
    for (const auto& c : cases) {
        for (size_t piece : {c.bytes.size(), size_t{1}, size_t{7}, size_t{64}}) {
            SCOPED_TRACE(piece);
            TerminalInput input;
            std::vector<TerminalEvent> out;
            for (size_t at = 0; at < c.bytes.size(); at += piece)
                input.feed(std::string_view(c.bytes).substr(at, piece), out);
            input.flush(out);
            std::vector<KeyPress> got;
            for (const TerminalEvent& e : out)
                got.push_back(e.key);
            EXPECT_EQ(got, c.expected);
        }
    }
}

TEST(TerminalInput, EightBitMetaIsAltWithTheKeyOfTheLowSevenBits)
{
    // Alt in xterm's default mode sets the eighth bit: UTF-8 encoded in a
    // UTF-8 terminal (U+0080-U+00FF), raw bytes in any other. Either way
    // what follows is read on its own.
    struct Case {
        std::string bytes;
        std::vector<KeyPress> expected;
    };
    const Case cases[] = {
        {"\xC3\xB8", {{pc::SCAN_X, A}}},                                   // 0x80 | 'x'
        {"\xC3\x98", {{pc::SCAN_X, static_cast<uint8_t>(A | S)}}},         // 0x80 | 'X'
        {"\xC2\xB1", {{pc::SCAN_1, A}}},                                   // 0x80 | '1'
        {"\xC2\x81", {{pc::SCAN_A, static_cast<uint8_t>(A | C)}}},         // 0x80 | Ctrl+A
        {"\xC2\x8D", {{pc::SCAN_ENTER, A}}},
        {"\xC3\xBF", {{pc::SCAN_BACKSPACE, A}}},                           // 0x80 | DEL
        {"\xC3\xA6q", {{pc::SCAN_F, A}, {pc::SCAN_Q, 0}}},
        {"\xF8q", {{pc::SCAN_X, A}, {pc::SCAN_Q, 0}}},                      // raw: no UTF-8 starts with F8
        {"\xE1" "b", {{pc::SCAN_A, A}, {pc::SCAN_B, 0}}},                   // raw: a lead byte broken off
        {"\xB8", {{pc::SCAN_8, A}}},                                        // raw: a lone continuation byte
        {"\xE9", {{pc::SCAN_I, A}}},                                        // raw, last: found on the timeout
        {"\x1b\xE9", {{pc::SCAN_ESC, 0}, {pc::SCAN_I, A}}},
        {"\xE2\x82\xAC" "z", {{pc::SCAN_Z, 0}}},                            // beyond U+00FF: text no key types
    };
    for (const Case& c : cases) {
        std::vector<KeyPress> got = keys(c.bytes);
        EXPECT_EQ(got, c.expected) << "for " << testing::PrintToString(c.bytes);
    }

    // A terminal that sends Alt as an Esc prefix makes those characters text.
    TerminalInput input;
    input.set_eight_bit_meta(false);
    std::vector<TerminalEvent> out;
    input.feed("\xC3\xB8\xF8" "a", out);
    input.flush(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].key, (KeyPress{pc::SCAN_X, A})) << "raw bytes are still meta";
    EXPECT_EQ(out[1].key, (KeyPress{pc::SCAN_A, 0}));
}

TEST(TerminalInput, ModeAnswersAreReportedNotTyped)
{
    std::vector<TerminalEvent> got = parse("\x1b[?1036;2$y" "k" "\x1b[?1036;0$y" "\x1b[?2004;1$y");
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].kind, TerminalEvent::Kind::MODE);
    EXPECT_EQ(got[0].mode, (ModeReport{1036, 2}));
    EXPECT_EQ(got[1].key, (KeyPress{pc::SCAN_K, 0}));
    EXPECT_EQ(got[2].mode, (ModeReport{1036, 0}));
    EXPECT_EQ(got[3].mode, (ModeReport{2004, 1}));
    // An ANSI (not private) mode answer, or one without its '$', is noise.
    EXPECT_TRUE(parse("\x1b[4;1$y\x1b[?1036;1y").empty());
}

TEST(TerminalInput, SgrMouseReportsPressDragAndRelease)
{
    std::vector<TerminalEvent> got = parse("\x1b[<0;10;5M\x1b[<32;11;6M\x1b[<0;12;6m\x1b[<2;1;1M\x1b[<1;3;4m\x1b[<35;7;8M");
    std::vector<MouseReport> expected = {
        {MouseAction::PRESS, 0, 9, 4},   {MouseAction::MOVE, 0, 10, 5},   {MouseAction::RELEASE, 0, 11, 5},
        {MouseAction::PRESS, 1, 0, 0},   {MouseAction::RELEASE, 2, 2, 3}, {MouseAction::MOVE, -1, 6, 7},
    };
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, TerminalEvent::Kind::MOUSE) << i;
        EXPECT_EQ(got[i].mouse, expected[i]) << i;
    }
}

TEST(TerminalInput, WheelAndModifiedClicksAreHandled)
{
    // The wheel has no PC counterpart; Ctrl or Shift with a click still clicks.
    std::vector<TerminalEvent> got = parse("\x1b[<64;5;5M\x1b[<65;5;5M\x1b[<16;3;3M\x1b[<4;3;3m");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].mouse, (MouseReport{MouseAction::PRESS, 0, 2, 2}));
    EXPECT_EQ(got[1].mouse, (MouseReport{MouseAction::RELEASE, 0, 2, 2}));
}

TEST(KeyForChar, EveryPrintableAsciiHasAKey)
{
    for (int c = 0x20; c < 0x7F; ++c)
        EXPECT_TRUE(key_for_byte(static_cast<unsigned char>(c)).is_valid()) << c;
    EXPECT_FALSE(key_for_byte(0x80).is_valid());
    EXPECT_FALSE(key_for_byte(0xFF).is_valid());
}

} // namespace
} // namespace hosts
