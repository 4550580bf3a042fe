// Writes codemo's manual page: codemo_manpage VERSION OUTPUT
#include <cstdio>
#include <string>

#include "tools/manpage/manual_page.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: codemo_manpage VERSION OUTPUT\n", stderr);
        return 2;
    }
    std::string page = manpage::codemo_manual_page(argv[1]);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    bool written = std::fwrite(page.data(), 1, page.size(), out) == page.size();
    // fclose comes first so that the file is closed even after a short write, and because buffered
    // bytes may fail to reach the disk only at that point.
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "codemo_manpage: %s could not be written\n", argv[2]);
        // No cut-off page stays behind under the output name.
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
