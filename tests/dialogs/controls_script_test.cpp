// A dialog of an input line, a radio group and a check group driven by a
// script on the headless host, as a user would: typing, editing keys, a
// selection dragged with the mouse and replaced, Tab from control to
// control, hot keys with and without Alt, labels, and the record that
// get_data gives once OK is pressed, in the EGA and in the VGA mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

#ifdef DIALOGS_CONTROLS_PROGRAM

struct Mode {
    const char* adapter;
    int line_row;  // the screen row of the input line: the dialog is centred
};

// The script, with the input line's row filled in; expect lines make the
// program's exit code 1 when the screen is not as it should be.
std::string script(const Mode& m, const std::string& out)
{
    const std::string row = std::to_string(m.line_row);
    const std::string other_row = std::to_string(m.line_row + 5);
    const std::string shot = out + "/" + m.adapter;
    std::ostringstream s;
    s << "key Enter\nidle\n"
      // The start text is all selected: typing replaces it.
      << "type \"ada lovelace\"\n"
      << "key Home Del\ntype \"A\"\n"
      // Shift+arrows move the cursor as the arrows do.
      << "key Shift+Right Shift+Right Shift+Right Del\ntype \"L\"\n"
      << "expect " << row << " \"Name       Ada Lovelace\"\n"
      // Drag across the surname, then type over it.
      << "drag 30 " << row << " 38 " << row << "\n"
      << "screenshot " << shot << "_selection.png\n"
      << "type \"Byron\"\n"
      << "expect " << row << " \"Name       Ada Byron\"\n"
      // Tab to the paper sizes: moving chooses.
      << "key Tab Down Right\n"
      << "expect " << other_row << " \"( ) Legal     (\xE2\x80\xA2) Tabloid\"\n"
      // Tab to the options: Space, arrows, a plain hot key, then Alt+I.
      << "key Tab Space Down Down Space\ntype \"w\"\nkey Alt+I\n"
      // The paper label's hot key, then A5's.
      << "key Alt+P Alt+5\n"
      << "screenshot " << shot << "_radio.png\n"
      << "key Alt+N\n"
      << "dump " << shot << "_filled.txt\n"
      << "screenshot " << shot << "_filled.png\n"
      << "key Enter\nidle\n"
      << "expect " << m.line_row + 4 << " \"Name: \\\"Ada Byron\\\"\"\n"
      << "expect " << m.line_row + 5 << " \"Paper: 4  Options: 000E\"\n"
      << "screenshot " << shot << "_record.png\n"
      << "key Esc Esc\n";
    return s.str();
}

class ControlsScript : public ::testing::TestWithParam<Mode> {};

TEST_P(ControlsScript, TheRecordReadBackHoldsWhatTheUserDid)
{
    const Mode& m = GetParam();
    const std::string dir = std::string(CORVANE_BINARY_DIR) + "/tests/dialogs_controls";
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    const std::string script_path = dir + "/" + m.adapter + ".script";
    std::ofstream(script_path) << script(m, dir);

    const std::string command = std::string("'") + DIALOGS_CONTROLS_PROGRAM + "' --host=headless --adapter=" +
                                m.adapter + " --script='" + script_path + "' 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string printed;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, out))
        printed.append(buffer, n);
    int status = pclose(out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << printed;

    // The line's 31 bytes (length 9, the name, zeros), paper 4, options
    // Italic + Underline + Wide.
    EXPECT_EQ(printed, "record 09416461204279726F6E" + std::string(21 * 2, '0') + "04000E00\n");
}

INSTANTIATE_TEST_SUITE_P(Adapters, ControlsScript, ::testing::Values(Mode{"vga", 8}, Mode{"ega", 6}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.adapter); });

#endif

} // namespace
