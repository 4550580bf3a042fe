// The flag words of a view: its state, its options, how it follows its
// owner's size changes and how the user may drag it.
#pragma once

#include <cstdint>

namespace corvane {

inline constexpr uint16_t STATE_VISIBLE = 0x0001;
inline constexpr uint16_t STATE_CURSOR_VISIBLE = 0x0002;
inline constexpr uint16_t STATE_CURSOR_INSERT = 0x0004;
inline constexpr uint16_t STATE_SHADOW = 0x0008;
inline constexpr uint16_t STATE_ACTIVE = 0x0010;
inline constexpr uint16_t STATE_SELECTED = 0x0020;
inline constexpr uint16_t STATE_FOCUSED = 0x0040;
inline constexpr uint16_t STATE_DRAGGING = 0x0080;
inline constexpr uint16_t STATE_DISABLED = 0x0100;
inline constexpr uint16_t STATE_MODAL = 0x0200;
inline constexpr uint16_t STATE_EXPOSED = 0x0800;

// The group maintains active, selected, focused and exposed; they are never stored.
inline constexpr uint16_t STATE_STORED_MASK = 0xF78F;

inline constexpr uint16_t OPT_SELECTABLE = 0x0001;
inline constexpr uint16_t OPT_TOP_SELECT = 0x0002;
inline constexpr uint16_t OPT_FIRST_CLICK = 0x0004;
inline constexpr uint16_t OPT_FRAMED = 0x0008;
inline constexpr uint16_t OPT_PRE_PROCESS = 0x0010;
inline constexpr uint16_t OPT_POST_PROCESS = 0x0020;
inline constexpr uint16_t OPT_BUFFERED = 0x0040;
inline constexpr uint16_t OPT_TILEABLE = 0x0080;
inline constexpr uint16_t OPT_CENTER_X = 0x0100;
inline constexpr uint16_t OPT_CENTER_Y = 0x0200;
inline constexpr uint16_t OPT_CENTERED = OPT_CENTER_X | OPT_CENTER_Y;

inline constexpr uint8_t GROW_LO_X = 0x01;
inline constexpr uint8_t GROW_LO_Y = 0x02;
inline constexpr uint8_t GROW_HI_X = 0x04;
inline constexpr uint8_t GROW_HI_Y = 0x08;
inline constexpr uint8_t GROW_ALL = 0x0F;
inline constexpr uint8_t GROW_REL = 0x10;

inline constexpr uint8_t DRAG_MOVE = 0x01;
inline constexpr uint8_t DRAG_GROW = 0x02;
inline constexpr uint8_t DRAG_LIMIT_LO_X = 0x10;
inline constexpr uint8_t DRAG_LIMIT_LO_Y = 0x20;
inline constexpr uint8_t DRAG_LIMIT_HI_X = 0x40;
inline constexpr uint8_t DRAG_LIMIT_HI_Y = 0x80;
inline constexpr uint8_t DRAG_LIMIT_ALL = 0xF0;

// Routing phases of a group's event delivery.
inline constexpr uint8_t PHASE_FOCUSED = 0;
inline constexpr uint8_t PHASE_PRE = 1;
inline constexpr uint8_t PHASE_POST = 2;

// How `set_current` treats the old and the new current subview.
enum class SelectMode { SELECT_NORMAL, SELECT_ENTER, SELECT_LEAVE };
inline constexpr SelectMode SELECT_NORMAL = SelectMode::SELECT_NORMAL;
inline constexpr SelectMode SELECT_ENTER = SelectMode::SELECT_ENTER;
inline constexpr SelectMode SELECT_LEAVE = SelectMode::SELECT_LEAVE;

} // namespace corvane
