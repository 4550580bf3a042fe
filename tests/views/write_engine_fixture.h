// The write engine's tests: cells from text, and a screen hook that records
// every run the writer hands it, with the pointer's show count at the time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/event_manager.h"
#include "core/screen.h"
#include "platform/mouse_driver.h"
#include "platform/pc.h"
#include "tests/views/views_fixture.h"

namespace corvane::testing {

inline DrawBuffer letters(const char* s, uint8_t attr)
{
    DrawBuffer b{};
    for (int i = 0; s[i]; ++i)
        b[static_cast<size_t>(i)] = make_cell(static_cast<uint8_t>(s[i]), attr);
    return b;
}

// Records every run the writer hands to the screen hook.
struct StoredRun {
    int column;
    int row;
    int count;
    bool shadow;
    int pointer_show_count = 0;
    bool operator==(const StoredRun&) const = default;
};
inline std::vector<StoredRun> runs;
inline std::function<void()> during_store;

inline void recording_hook(pc::FarPtr dest, const uint16_t* source, uint16_t count, bool shadow, uint8_t attr)
{
    int cell_index = (dest.off - screen_buffer.off) / 2;
    runs.push_back({cell_index % screen_width, cell_index / screen_width, count, shadow,
                    pc::Machine::current().mouse().show_count()});
    default_screen_run_hook(dest, source, count, shadow, attr);
    if (during_store) {
        auto once = std::move(during_store);
        during_store = nullptr;
        once();
    }
}

class WriteEngine : public ViewsTest {
protected:
    WriteEngine() { runs.clear(); }
    ~WriteEngine() override
    {
        during_store = nullptr;
        screen_run_hook = default_screen_run_hook;
    }

    void record_runs()
    {
        retrace_sync = true;
        screen_run_hook = recording_hook;
    }
};

} // namespace corvane::testing
