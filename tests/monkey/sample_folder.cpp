/*
 * Writes a fixed set of files, the same bytes on every call, over any of the same names.
 */
#include "tests/monkey/sample_folder.h"

#include <filesystem>
#include <fstream>

namespace invariants {

namespace {

void write_file(const std::filesystem::path& path, const std::string& content)
{
    // The temporary stream closes the file as this statement ends.
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace

void fill_sample_folder(const std::string& folder)
{
    namespace fs = std::filesystem;
    fs::path dir(folder);
    // Makes the parent folder too, and comes first because opening a file creates no directories.
    fs::create_directories(dir / "SUB");
    std::string lines;
    for (int i = 1; i <= 300; ++i)
        lines += "Line " + std::to_string(i) + " of a text that is longer than the screen is high.\r\n";
    write_file(dir / "LONG.TXT", lines);
    write_file(dir / "SHORT.TXT", "One line.\r\n");
    write_file(dir / "EMPTY.TXT", "");
    write_file(dir / "WIDE.TXT", std::string(400, 'w') + "\r\n" + std::string(300, 'v') + "\n");
    std::string binary;
    // As 7 is odd, every 256 bytes hold each value once: i = 37 gives 259, stored as 3.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7) & 0xFF);
    write_file(dir / "DATA.BIN", binary);
    write_file(dir / "SUB" / "README.TXT", "A file in a subfolder.\r\n");
    write_file(dir / "SUB" / "NOTES.DOC", "Notes\tafter a tab.\r\n");
}

} // namespace invariants
