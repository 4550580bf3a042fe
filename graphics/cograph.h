// The COGRAPH screen driver's module start-up and its replacements of the
// framework's video entry points: the user interface then runs in 16-colour
// EGA or VGA graphics, or the program stops when neither is present.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvane {

inline constexpr int EXIT_MODE_NOT_SUPPORTED = 255;
inline constexpr std::string_view MODE_NOT_SUPPORTED_MESSAGE = "That mode not supported in COGRAPH yet ";

// Points start_video, set_screen_mode and stop_video at the driver and
// empties the used owner ids. Runs after the event-and-video module's.
void init_cograph_module();

void graphics_start_video();
void graphics_set_screen_mode(uint16_t mode);
void graphics_stop_video();

// Point interrupts 0x10 and 0x33 at the video and mouse hooks, keeping
// the old vectors; and put the old vectors back.
void install_hooks();
void remove_hooks();

// Back to the controller's power-on state: bit mask 0xFF, write and read
// mode 0, replace, colour don't care 0x0F.
void reset_graphics_controller();

} // namespace corvane
