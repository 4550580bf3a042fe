/*
 * Renders the machine's frame, repacks its 32-bit pixels as RGB bytes and lets libpng encode them
 * into the stream that write_whole_file opens. The pixel buffer and the row table pointing into it
 * are built before any file is created, and both must outlive the encoding. A false from the
 * encoder makes write_whole_file drop its temporary file and return an error.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/machine.h"
#include "platform/output_file.h"
#include "platform/vga.h"

namespace pc {

namespace {
// libpng reports errors by longjmp; everything that needs cleaning up lives
// outside this function, so the jump skips no destructors.
bool encode(std::FILE* file, const std::vector<png_bytep>& rows, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // An error in a libpng call below comes back here with setjmp returning nonzero. Both pointers
    // were set before setjmp and stay unchanged until then, so they can still be freed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // True means only that libpng met no error: bytes still in the stdio buffer are checked by the
    // fclose in write_whole_file.
    return true;
}
}

bool write_png(Machine& machine, const std::string& path)
{
    Vga& vga = machine.vga();
    const int width = vga.frame_width(), height = vga.frame_height();
    std::vector<uint32_t> frame(size_t(width) * size_t(height));
    vga.render(frame.data());

    std::vector<uint8_t> rgb(frame.size() * 3);
    for (size_t i = 0; i < frame.size(); ++i) {
        rgb[i * 3] = static_cast<uint8_t>(frame[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(frame[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(frame[i]);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = rgb.data() + size_t(y) * size_t(width) * 3;

    int err = write_whole_file(path, [&](std::FILE* file) { return encode(file, rows, width, height); });
    // Set last, since the cleanup in write_whole_file can overwrite errno; success leaves 0.
    errno = err;
    return err == 0;
}

} // namespace pc
