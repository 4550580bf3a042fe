// One run of the real codemo program on the headless host: a folder of its
// own as the working directory (drive C:), an input script written there,
// and the screen dumps the script made, compared with the committed ones.
#pragma once

#include <string>
#include <vector>

namespace scenario {

class CodemoRun {
public:
    CodemoRun();
    ~CodemoRun();
    CodemoRun(const CodemoRun&) = delete;
    CodemoRun& operator=(const CodemoRun&) = delete;

    // Runs codemo headless with `script`; `environment` is prefixed to the
    // command line as NAME=VALUE words. Answers the exit code (-1 when it
    // did not end normally).
    int run(const std::string& script, const std::string& environment = "", const std::string& arguments = "");

    // Runs this program instead of the codemo of the build (a copy of it
    // placed elsewhere, say).
    void set_program(const std::string& path) { program_ = path; }

    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& content, bool executable = false) const;

    // The dump's text rows and attribute rows.
    std::vector<std::string> text_rows(const std::string& dump) const;
    std::vector<std::string> attr_rows(const std::string& dump) const;

    // The dump equals tests/scenario/expected/<expected>. With
    // CORVANE_UPDATE_EXPECTED=1 in the environment the expectation is
    // written from the dump instead.
    void expect_dump(const std::string& dump, const std::string& expected) const;

    std::string errors() const { return read("stderr.txt"); }

private:
    std::string dir_;
    std::string program_ = CODEMO_PATH;
};

// A dump's text row split into its cells, one UTF-8 character each.
std::vector<std::string> cells_of(const std::string& row);

// The UTF-8 text of the three-bar glyph 0xF0 and the light shade 0xB0.
inline constexpr const char* GLYPH_SYSTEM_MENU = "\u2261";
inline constexpr const char* GLYPH_LIGHT_SHADE = "\u2591";

} // namespace scenario
