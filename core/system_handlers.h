// The critical-error and break handlers: five interrupt hooks that keep DOS
// from aborting the program with its own questions, make Ctrl-Break and
// Ctrl-C harmless, ask for the right diskette on a one-drive machine, and
// give five key combinations that the BIOS mixes up codes of their own.
#pragma once

#include <array>
#include <cstdint>

#include "platform/regs.h"

namespace corvane {

// Asked whenever an error needs the user: 0 means retry (or: the diskette is
// in place), anything else means fail. `code` indexes `error_messages`.
using SystemErrorHandler = uint16_t (*)(uint16_t code, uint8_t drive);
extern SystemErrorHandler system_error_handler;

// Attribute pairs of the prompt line: normal in the low byte, highlight high.
extern uint16_t error_colour_attrs;   // 0x4E4F: white and yellow on red
extern uint16_t error_mono_attrs;     // 0x7070

// Set by the Ctrl-Break hook, for the application to poll and clear.
extern bool break_pressed;
// The hooks are installed.
extern bool system_handlers_on;

// Error codes beyond the DOS critical-error codes 0-12.
inline constexpr uint16_t SYSERR_WRITE_PROTECTED = 0;
inline constexpr uint16_t SYSERR_NOT_READY = 2;
inline constexpr uint16_t SYSERR_PRINTER_OUT_OF_PAPER = 9;
inline constexpr uint16_t SYSERR_GENERAL_FAILURE = 12;
inline constexpr uint16_t SYSERR_BAD_FAT_IMAGE = 13;
inline constexpr uint16_t SYSERR_DEVICE_ACCESS = 14;
inline constexpr uint16_t SYSERR_INSERT_DISKETTE = 15;
inline constexpr uint8_t SYSERR_NO_DRIVE = 0xFF;

// A resident debugger puts these four bytes just before its own keyboard
// handler; finding them there leaves the keyboard vector to the debugger.
inline constexpr std::array<uint8_t, 4> DEBUGGER_KEYBOARD_MARKER = {0x44, 0x42, 0x47, 0x4B};

// One entry of the keyboard hook's table: a key press with any of the
// shift bits of `shift_mask` held is stored as `key_code`.
struct KeyTranslation {
    uint8_t scan_code;
    uint8_t shift_mask;
    uint16_t key_code;
};
extern const std::array<KeyTranslation, 5> key_translation_table;

// Save the break-checking state and the five vectors, install the hooks and
// swallow a pending Ctrl-C. Does nothing while the hooks are installed.
void start_system_handlers();
// Put everything back; a second call does nothing.
void stop_system_handlers();

// The hooks, as installed on vectors 0x09, 0x1B, 0x21, 0x23 and 0x24.
void keyboard_hook(pc::Regs& regs);
void break_hook(pc::Regs& regs);
void dos_hook(pc::Regs& regs);
void ctrl_c_hook(pc::Regs& regs);
void critical_error_hook(pc::Regs& regs);

// Forget every setting and state, as at program start (tests run many
// programs, each on a fresh machine).
void reset_system_handlers();

} // namespace corvane
