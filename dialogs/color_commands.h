// The broadcasts by which the parts of the colour dialog talk to each
// other. Their info carries a colour or attribute byte in its low bits, an
// item chain, or a palette index.
#pragma once

#include <cstdint>

namespace corvane {

// From the foreground chooser and the monochrome selector: the new
// foreground colour.
inline constexpr uint16_t CMD_FOREGROUND_CHANGED = 71;
// From the background chooser and the monochrome selector: the new
// background colour.
inline constexpr uint16_t CMD_BACKGROUND_CHANGED = 72;
// From the sample: the whole attribute byte now being edited.
inline constexpr uint16_t CMD_COLOR_SET = 73;
// From the group list: the focused group's chain of items.
inline constexpr uint16_t CMD_NEW_COLOR_ITEM = 74;
// From the item list: the focused item's palette index.
inline constexpr uint16_t CMD_NEW_COLOR_INDEX = 75;

} // namespace corvane
