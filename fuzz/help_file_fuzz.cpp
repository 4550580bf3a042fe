// The help file as the demo reads it: the input is "DEMOHELP.HLP" in the
// demo's folder. F1 opens the help window on it, the keys walk its
// keywords and follow them; then every topic the index names is read and
// laid out at several widths, lines and keywords alike. Afterwards every
// byte of the heap is free again.
#include <algorithm>

#include "app/app_base.h"
#include "demo/demo_app.h"
#include "demo/help_file_name.h"
#include "fuzz/fuzz_demo.h"
#include "help/help_file.h"
#include "help/help_index.h"
#include "help/help_topic.h"
#include "objects/buffered_stream.h"
#include "objects/file_stream.h"
#include "platform/keyboard_scan_codes.h"
#include "views/commands.h"

using namespace corvane;

namespace {

// Topics read straight from the index, at most; enough to reach any kind
// of damage, few enough to keep a run quick.
constexpr int MAX_TOPICS = 64;

void show_help_window()
{
    fuzz::queue_keys({pc::SCAN_TAB, pc::SCAN_ENTER, pc::SCAN_PAGE_DOWN, pc::SCAN_TAB, pc::SCAN_TAB,
                      pc::SCAN_ENTER, pc::SCAN_END, pc::SCAN_UP, pc::SCAN_ESC});
    Event e;
    e.what = EVT_COMMAND;
    e.message.command = CMD_HELP;
    e.message.info = nullptr;
    application->put_event(e);
    Event got;
    fuzz::demo().get_event(got);
}

void read_every_topic()
{
    std::string name = "C:\\" + std::string(codemo::HELP_FILE_NAME);
    auto* file = new HelpFile(new FileStream(name, STREAM_OPEN_READ));
    if (file->stream->status == STREAM_OK && file->index) {
        int count = std::min<int>(file->index->index_size, MAX_TOPICS);
        for (int number = -1; number <= count; ++number) {
            if (HelpTopic* topic = file->get_topic(number)) {
                fuzz::lay_out(*topic);
                topic->destroy();
            }
        }
    }
    file->destroy();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::start_input();
    fuzz::write_demo_file(std::string(codemo::HELP_FILE_NAME), data, size);
    show_help_window();
    read_every_topic();
    fuzz::finish_input("help file");
    return 0;
}
