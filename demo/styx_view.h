// The Styx picture: a line segment that wanders and bounces inside the view,
// trailing its fifteen previous positions in fading colours. The view owns
// its cells under an owner id of its own, so its pixel lines appear only
// where it is visible, whatever lies in front of it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/owner_ids.h"
#include "graphics/plot_types.h"
#include "views/view.h"

namespace codemo {

inline constexpr uint16_t TYPE_ID_STYX_VIEW = 10090;

inline constexpr int STYX_RING_SIZE = 16;

// What the user reads when every owner id is taken.
inline constexpr std::string_view STYX_NO_OWNER_TEXT = "Too many Styx windows are open.";

// The colour of a line by its age, 0 the newest; the oldest is black and
// so erases the line it was.
extern const std::array<uint8_t, STYX_RING_SIZE> styx_colours;

// One position of the segment, in logical units from the view's top-left.
struct StyxLine {
    int16_t x1 = 0;
    int16_t y1 = 0;
    int16_t x2 = 0;
    int16_t y2 = 0;
    constexpr bool operator==(const StyxLine&) const = default;
};

class StyxView : public corvane::View {
public:
    explicit StyxView(const corvane::Rect& bounds);
    // Only the view's fields are stored; the id, the ring and the steps are
    // the view's own at run time, so a loaded view takes a fresh id and
    // starts anew.
    explicit StyxView(corvane::Stream& s);

    void draw() override;
    void handle_event(corvane::Event& event) override;
    // A view that found no free owner id says so and refuses to be built.
    bool valid(uint16_t command) override;

    // The view's extent on the screen, in logical units.
    corvane::PlotRect logical_extent() const;
    // One step: the newest line moves and bounces, and the whole ring is
    // drawn again in the colours of its ages.
    void animate();

    uint8_t owner_id = corvane::NO_OWNER_ID;
    uint8_t head = 0;
    std::array<int16_t, 4> velocity{};  // steps of x1, y1, x2, y2
    std::array<StyxLine, STYX_RING_SIZE> lines{};

protected:
    ~StyxView() override;

private:
    void start_anew();
};

} // namespace codemo
