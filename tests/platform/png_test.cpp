// Screenshots: the picture the display shows, as a PNG file read back here.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/png_writer.h"
#include "platform/vga.h"

namespace {

// Saves the display of an emulated PC as a PNG and decodes it again with libpng, so size and
// colours are checked as another program would see them. The picture is drawn through text memory
// or INT 10h, written under a temporary folder and read back as packed RGB. Pixel access has no
// bounds check, so the height is asserted before a pixel is looked at.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const
    {
        // Three bytes per pixel without row padding: at width 640, pixel (9, 17) starts at byte
        // (17 * 640 + 9) * 3 = 32667.
        size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

// On either failure width and height stay 0, so the caller's size checks fail.
Picture read_png(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

class PngTest : public ::testing::Test {
protected:
    PngTest() : machine(config()) {}
    ~PngTest() override { std::filesystem::remove_all(dir); }
    static pc::MachineConfig config()
    {
        pc::MachineConfig c;
        c.clock = pc::ClockKind::VIRTUAL;
        return c;
    }
    void set_mode(uint8_t mode)
    {
        pc::Regs r;
        r.ax = mode;
        pc::int86(0x10, r);
    }

    pc::Machine machine;
    // Only a path: a test that saves a file must create the folder first.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("corvane_png_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(PngTest, ScreenshotsHaveTheSizeAndColoursOfEachMode)
{
    std::filesystem::create_directories(dir);
    struct {
        uint8_t mode;
        int height;
    } cases[] = {{0x03, 400}, {0x10, 350}, {0x12, 480}};
    for (const auto& c : cases) {
        set_mode(c.mode);
        pc::Regs r;
        if (c.mode == 0x03) {
            // The cell covers x 8-15 and y 16-31, so the pixel checked at (9, 17) lies inside it.
            pc::poke16(pc::TEXT_BUFFER_COLOUR + 2 * 81, 0x4EDB);  // a yellow block at column 1, row 1
        } else {
            r.ax = 0x0C0E;
            r.cx = 9;
            r.dx = 17;
            pc::int86(0x10, r);
        }
        std::string path = (dir / ("mode" + std::to_string(c.mode) + ".png")).string();
        ASSERT_TRUE(pc::write_png(machine, path));
        Picture picture = read_png(path);
        EXPECT_EQ(picture.width, 640);
        ASSERT_EQ(picture.height, c.height) << "mode " << int(c.mode);
        EXPECT_EQ(picture.at(9, 17), 0xFFFF55u);
        EXPECT_EQ(picture.at(0, 0), 0u);
        EXPECT_EQ(picture.at(639, c.height - 1), 0u);
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    }
}

TEST_F(PngTest, AnUnwritablePathFailsCleanly)
{
    // The folder is not created in this test, so the parents of the file are missing.
    std::string path = (dir / "no" / "such" / "folder" / "shot.png").string();
    EXPECT_FALSE(pc::write_png(machine, path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
