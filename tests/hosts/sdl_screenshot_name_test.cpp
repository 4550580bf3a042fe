/*
 * Checks in a scratch directory that next_screenshot_name returns the lowest free number, counting
 * from 0001, as a path inside that directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hosts/sdl/sdl_host.h"

namespace hosts {
namespace {

TEST(SdlScreenshotName, NumbersCountUpAndNeverOverwrite)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("sdl_screenshot_name_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    EXPECT_EQ(next_screenshot_name(dir.string()), (dir / "codemo-0001.png").string());
    // Each temporary stream closes at the end of its statement, so both files exist before the
    // next name is asked for.
    std::ofstream(dir / "codemo-0001.png") << "x";
    std::ofstream(dir / "codemo-0002.png") << "x";
    EXPECT_EQ(next_screenshot_name(dir.string()), (dir / "codemo-0003.png").string());
    // A gap is filled first; the files there stay as they are.
    fs::remove(dir / "codemo-0001.png");
    EXPECT_EQ(next_screenshot_name(dir.string()), (dir / "codemo-0001.png").string());
    fs::remove_all(dir);
}

} // namespace
} // namespace hosts
