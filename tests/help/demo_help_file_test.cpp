// The demo's help file as the build makes it: a topic for every help
// context the demo hands out, keywords that lead to topics of the file,
// and text that fits the help window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/heap.h"
#include "help/help_file.h"
#include "help/help_topic.h"
#include "help/help_types.h"
#include "objects/file_stream.h"
#include "objects/type_registry.h"
#include "platform/machine.h"

namespace corvane::testing {
namespace {

// The help viewer's width in the help window as it opens.
constexpr int VIEWER_WIDTH = 46;

struct Expected {
    int context;
    const char* title;
};

// Every context the demo gives its views and menu items, and the dragging
// context of the framework, with the first line of its topic.
const Expected TOPICS[] = {
    {1, "Moving and resizing a window"},
    {2, "File viewer"},
    {3, "Puzzle"},
    {4, "Calculator"},
    {5, "Calendar"},
    {6, "ASCII chart"},
    {7, "The \xF0 menu"},
    {8, "About"},
    {9, "Puzzle"},
    {10, "Calendar"},
    {11, "Ascii table"},
    {13, "File menu"},
    {14, "Open"},
    {15, "Change dir"},
    {16, "DOS shell"},
    {17, "Exit"},
    {18, "Windows menu"},
    {19, "Resize/move"},
    {20, "Zoom"},
    {21, "Tile"},
    {22, "Cascade"},
    {23, "Next"},
    {25, "Close"},
    {26, "Options menu"},
    {27, "Mouse"},
    {28, "Colors"},
    {29, "Save desktop"},
    {30, "Retrieve desktop"},
    {31, "Open a File"},
    {37, "Change Directory"},
    {38, "Mouse options"},
    {39, "Colors"},
};

class DemoHelpFileTest : public ::testing::Test {
protected:
    DemoHelpFileTest()
    {
        pc::MachineConfig config;
        config.clock = pc::ClockKind::VIRTUAL;
        config.mounts = {pc::Mount{'C', CORVANE_BINARY_DIR "/demo"}};
        machine_ = std::make_unique<pc::Machine>(config);
        init_heap();
        reset_type_registry();
        register_help_types();
        file_ = new HelpFile(new FileStream("C:\\DEMOHELP.HLP", STREAM_OPEN_READ));
    }
    ~DemoHelpFileTest() override
    {
        file_->destroy();
        reset_type_registry();
    }

    std::unique_ptr<pc::Machine> machine_;
    HelpFile* file_ = nullptr;
};

TEST_F(DemoHelpFileTest, EveryHelpContextHasItsTopic)
{
    ASSERT_EQ(file_->stream->status, STREAM_OK) << "no DEMOHELP.HLP beside codemo";
    for (const Expected& e : TOPICS) {
        HelpTopic* topic = file_->get_topic(e.context);
        ASSERT_NE(topic, nullptr);
        topic->set_width(VIEWER_WIDTH);
        EXPECT_EQ(topic->get_line(1), e.title) << "context " << e.context;
        topic->destroy();
    }
    // The Styx window and the desktop have none.
    HelpTopic* none = file_->get_topic(0);
    none->set_width(VIEWER_WIDTH);
    EXPECT_EQ(none->get_line(2), " No help available in this context.");
    none->destroy();
}

TEST_F(DemoHelpFileTest, KeywordsLeadToTopicsAndEverythingFitsTheWindow)
{
    ASSERT_EQ(file_->stream->status, STREAM_OK);
    for (const Expected& e : TOPICS) {
        HelpTopic* topic = file_->get_topic(e.context);
        ASSERT_NE(topic, nullptr);
        topic->set_width(VIEWER_WIDTH);
        const int lines = topic->num_lines();
        for (int n = 1; n <= lines; ++n) {
            std::string line = topic->get_line(n);
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            EXPECT_LE(static_cast<int>(line.size()), VIEWER_WIDTH) << "context " << e.context << ": " << line;
        }
        // Every topic leads on to at least one other.
        EXPECT_GE(topic->get_num_cross_refs(), 1) << "context " << e.context;
        for (int k = 1; k <= topic->get_num_cross_refs(); ++k) {
            const HelpKeywordPlace ref = topic->get_cross_ref(k);
            // Whole on its line: no keyword is broken by the wrapping.
            EXPECT_LE(ref.column + ref.length, static_cast<int>(topic->get_line(ref.line).size()))
                << "context " << e.context << ", keyword " << k;
            HelpTopic* target = file_->get_topic(ref.topic);
            target->set_width(VIEWER_WIDTH);
            EXPECT_FALSE(target->get_line(1).empty()) << "context " << e.context << " leads to " << ref.topic;
            target->destroy();
        }
        topic->destroy();
    }
}

} // namespace
} // namespace corvane::testing
