// Which display adapter the machine has, found from the video BIOS's
// identification answers and, for older cards, by probing the CRT
// controllers and the monochrome status port.
#pragma once

#include <cstdint>

namespace corvane {

inline constexpr uint8_t ADAPTER_MDA = 0;
inline constexpr uint8_t ADAPTER_MONO_GRAPHICS = 1;
inline constexpr uint8_t ADAPTER_CGA = 2;
inline constexpr uint8_t ADAPTER_EGA = 3;
inline constexpr uint8_t ADAPTER_VGA = 4;
inline constexpr uint8_t ADAPTER_MCGA = 5;
inline constexpr uint8_t ADAPTER_NONE = 6;

// How often the monochrome status port is read while looking for the
// vertical sync bit to change, and how long a CRTC probe waits.
inline constexpr int HERCULES_SAMPLES = 0x8000;
inline constexpr int PROBE_WAIT_ITERATIONS = 500;

uint8_t detect_adapter();

// True when a CRT controller answers at `port` (0x3B4 or 0x3D4): its cursor
// location register keeps a value written to it. The register is restored.
bool probe_crtc(uint16_t port);

} // namespace corvane
