#include <gtest/gtest.h>

#include "graphics/adapter_detect.h"
#include "graphics/mode_table.h"
#include "graphics_fixture.h"

namespace {

using corvane::detect_adapter;
using pc::AdapterKind;

struct AdapterCase {
    AdapterKind kind;
    uint8_t expected;
    bool mono_crtc;
    bool colour_crtc;
};

class DetectAdapter : public ::testing::TestWithParam<AdapterCase> {};

// Every kind of PC the platform builds is told apart; the monochrome ones
// only by the CRTC probe and the bounded sampling of the sync bit.
TEST_P(DetectAdapter, RecognisesTheAdapterAndItsControllers)
{
    const AdapterCase& c = GetParam();
    pc::Machine machine(graphics_test::config_for(c.kind));
    EXPECT_EQ(detect_adapter(), c.expected);
    EXPECT_EQ(corvane::probe_crtc(0x3B4), c.mono_crtc);
    EXPECT_EQ(corvane::probe_crtc(0x3D4), c.colour_crtc);
    // A second detection sees the same card: the probes put back what they
    // changed and the sampling has no lasting effect.
    EXPECT_EQ(detect_adapter(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, DetectAdapter,
                         ::testing::Values(AdapterCase{AdapterKind::VGA, corvane::ADAPTER_VGA, false, true},
                                           AdapterCase{AdapterKind::EGA, corvane::ADAPTER_EGA, false, true},
                                           AdapterCase{AdapterKind::CGA, corvane::ADAPTER_CGA, false, true},
                                           AdapterCase{AdapterKind::MDA, corvane::ADAPTER_MDA, true, false},
                                           AdapterCase{AdapterKind::HERCULES, corvane::ADAPTER_MONO_GRAPHICS,
                                                       true, false}));

TEST(ProbeCrtc, RestoresTheCursorLocationRegister)
{
    pc::Machine machine(graphics_test::config_for(AdapterKind::VGA));
    pc::out8(0x3D4, 0x0F);
    pc::out8(0x3D5, 0x5A);
    EXPECT_TRUE(corvane::probe_crtc(0x3D4));
    pc::out8(0x3D4, 0x0F);
    EXPECT_EQ(pc::in8(0x3D5), 0x5A);
}

// The BIOS answers are classified by tables; unknown codes fall through to
// the next step. These machines fake the BIOS to reach every entry.
struct BiosAnswer {
    bool combination_answers;
    uint8_t display_code;
    bool ega_answers;
    uint8_t switches;
    uint8_t expected;  // on a machine whose colour CRTC answers
};

class DetectFromBios : public ::testing::TestWithParam<BiosAnswer> {};

TEST_P(DetectFromBios, MapsDisplayCodesAndSwitches)
{
    const BiosAnswer& a = GetParam();
    pc::Machine machine(graphics_test::config_for(AdapterKind::CGA));
    pc::set_vector(0x10, pc::register_handler("test.fake_video_bios", [a](pc::Regs& r) {
        if (r.ax == 0x1A00 && a.combination_answers) {
            r.set_al(0x1A);
            r.bx = a.display_code;
        } else if (r.ah() == 0x12 && r.bl() == 0x10 && a.ega_answers) {
            r.bx = 0x0003;
            r.cx = a.switches;
        }
    }));
    EXPECT_EQ(detect_adapter(), a.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DetectFromBios,
    ::testing::Values(BiosAnswer{true, 0x01, false, 0, corvane::ADAPTER_MDA},
                      BiosAnswer{true, 0x02, false, 0, corvane::ADAPTER_CGA},
                      BiosAnswer{true, 0x04, false, 0, corvane::ADAPTER_EGA},
                      BiosAnswer{true, 0x0A, false, 0, corvane::ADAPTER_EGA},
                      BiosAnswer{true, 0x05, false, 0, corvane::ADAPTER_MONO_GRAPHICS},
                      BiosAnswer{true, 0x07, false, 0, corvane::ADAPTER_VGA},
                      BiosAnswer{true, 0x08, false, 0, corvane::ADAPTER_VGA},
                      BiosAnswer{true, 0x0B, false, 0, corvane::ADAPTER_MCGA},
                      BiosAnswer{true, 0x0C, false, 0, corvane::ADAPTER_MCGA},
                      // No display, reserved and undefined codes: on to the next step.
                      BiosAnswer{true, 0x00, true, 0x09, corvane::ADAPTER_EGA},
                      BiosAnswer{true, 0x06, false, 0, corvane::ADAPTER_CGA},
                      BiosAnswer{true, 0x0D, true, 0x0B, corvane::ADAPTER_MONO_GRAPHICS},
                      BiosAnswer{true, 0xFF, false, 0, corvane::ADAPTER_CGA},
                      // EGA switch settings, bits 1-3.
                      BiosAnswer{false, 0, true, 0x00, corvane::ADAPTER_CGA},
                      BiosAnswer{false, 0, true, 0x06, corvane::ADAPTER_CGA},
                      BiosAnswer{false, 0, true, 0x02, corvane::ADAPTER_EGA},
                      BiosAnswer{false, 0, true, 0x09, corvane::ADAPTER_EGA},
                      BiosAnswer{false, 0, true, 0x04, corvane::ADAPTER_MONO_GRAPHICS},
                      BiosAnswer{false, 0, true, 0x0B, corvane::ADAPTER_MONO_GRAPHICS},
                      BiosAnswer{false, 0, true, 0x0C, corvane::ADAPTER_CGA}));

TEST(ResolveMode, KeepsSupportedModesAndFallsBackPerAdapter)
{
    using corvane::resolve_mode;
    struct Case {
        uint16_t request;
        uint8_t adapter;
        uint8_t expected;
    };
    const Case cases[] = {
        {0x12, corvane::ADAPTER_VGA, 0x12},
        {0x10, corvane::ADAPTER_VGA, 0x10},
        {0x03, corvane::ADAPTER_VGA, 0x03},   // in the table, so kept (and then refused)
        {0x12, corvane::ADAPTER_EGA, 0x10},   // not an EGA mode
        {0x0112, corvane::ADAPTER_VGA, 0x12}, // the 8 x 8 font flag has no effect
        {0xFF, corvane::ADAPTER_VGA, 0x12},
        {0xFF, corvane::ADAPTER_EGA, 0x10},
        {0xFF, corvane::ADAPTER_MDA, 0x07},
        {0xFF, corvane::ADAPTER_MONO_GRAPHICS, 0x07},
        {0xFF, corvane::ADAPTER_CGA, 0x03},
        {0xFF, corvane::ADAPTER_MCGA, 0x03},
        {0xFF, corvane::ADAPTER_NONE, 0x03},
        {0x0E, corvane::ADAPTER_VGA, 0x12},   // listed, but no segment: unsupported
        {0x13, corvane::ADAPTER_MCGA, 0x03},
        {0x14, corvane::ADAPTER_VGA, 0x12},   // beyond the table
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolve_mode(c.request, c.adapter), c.expected) << "request " << c.request << " adapter "
                                                                  << int(c.adapter);
}

} // namespace
