#include "core/system_handlers.h"

#include "core/error_prompt.h"
#include "core/keys.h"
#include "platform/bios_data.h"
#include "platform/pc.h"

namespace corvane {

SystemErrorHandler system_error_handler = default_error_prompt;
uint16_t error_colour_attrs = 0x4E4F;
uint16_t error_mono_attrs = 0x7070;
bool break_pressed = false;
bool system_handlers_on = false;

const std::array<KeyTranslation, 5> key_translation_table = {{
    {0x39, SHIFT_FLAG_ALT, KEY_ALT_SPACE},
    {0x52, SHIFT_FLAG_CTRL, KEY_CTRL_INSERT},
    {0x52, SHIFT_FLAG_LEFT_SHIFT | SHIFT_FLAG_RIGHT_SHIFT, KEY_SHIFT_INSERT},
    {0x53, SHIFT_FLAG_CTRL, KEY_CTRL_DELETE},
    {0x53, SHIFT_FLAG_LEFT_SHIFT | SHIFT_FLAG_RIGHT_SHIFT, KEY_SHIFT_DELETE},
}};

namespace {

constexpr uint8_t INT_VIDEO = 0x10;
constexpr uint8_t INT_KEYBOARD = 0x09;
constexpr uint8_t INT_CTRL_BREAK = 0x1B;
constexpr uint8_t INT_DOS = 0x21;
constexpr uint8_t INT_CTRL_C = 0x23;
constexpr uint8_t INT_CRITICAL_ERROR = 0x24;

constexpr uint16_t PORT_KEYBOARD_DATA = 0x60;
constexpr uint8_t SCAN_RELEASE_BIT = 0x80;
constexpr uint8_t BREAK_FLAG_BIT = 0x80;

// The key buffer's slots, as offsets from the BIOS data segment.
constexpr uint16_t KEY_BUFFER_FIRST = 0x1E;
constexpr uint16_t KEY_BUFFER_LIMIT = 0x3E;

constexpr uint16_t EQUIPMENT_DRIVE_BITS = 0xC1;
constexpr uint16_t EQUIPMENT_ONE_DISKETTE = 0x01;
constexpr uint8_t DRIVE_ROLE_UNKNOWN = 0xFF;

constexpr uint8_t CRITICAL_AH_NOT_DISK = 0x80;
constexpr uint16_t DEVICE_ATTR_CHARACTER = 0x8000;
constexpr uint8_t CRITICAL_ANSWER_RETRY = 1;
constexpr uint8_t CRITICAL_ANSWER_FAIL = 3;

constexpr uint16_t DOS_ACCESS_DENIED = 5;
constexpr uint8_t DEVICE_INFO_IS_DEVICE = 0x80;
constexpr uint8_t DEVICE_INFO_DRIVE_BITS = 0x3F;

struct SavedVectors {
    pc::FarPtr keyboard;
    pc::FarPtr ctrl_break;
    pc::FarPtr dos;
    pc::FarPtr ctrl_c;
    pc::FarPtr critical_error;
};

SavedVectors saved_vectors;
uint8_t saved_break_state = 0;

// A DOS call of the hooks' own, past the DOS hook.
pc::Regs call_saved_dos(uint16_t ax, uint16_t bx = 0)
{
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    pc::call_far(saved_vectors.dos, r);
    return r;
}

uint8_t current_drive()
{
    return call_saved_dos(0x1900).al();
}

uint8_t path_byte(const pc::Regs& regs, uint16_t index)
{
    if (regs.host_buffer)
        return static_cast<const uint8_t*>(regs.host_buffer)[index];
    return pc::peek8(pc::linear(regs.ds, static_cast<uint16_t>(regs.dx + index)));
}

int drive_of_path(const pc::Regs& regs)
{
    uint8_t letter = path_byte(regs, 0);
    if (letter != 0 && path_byte(regs, 1) == ':')
        return (letter & 0x1F) - 1;
    return current_drive();
}

int drive_of_handle(uint16_t handle)
{
    pc::Regs r = call_saved_dos(0x4400, handle);
    if (r.carry() || (r.dl() & DEVICE_INFO_IS_DEVICE))
        return -1;
    // Bit 6 of the information says whether the file was written to; only
    // bits 0-5 name the drive.
    return r.dl() & DEVICE_INFO_DRIVE_BITS;
}

// The drive a DOS function works on, or -1 when it needs no diskette test.
int drive_of_call(const pc::Regs& regs)
{
    switch (regs.ah()) {
    case 0x39: // make directory
    case 0x3A: // remove directory
    case 0x3B: // change directory
    case 0x3C: // create file
    case 0x3D: // open file
    case 0x41: // delete file
    case 0x43: // attributes
    case 0x4B: // execute program
    case 0x4E: // find first
    case 0x56: // rename
        return drive_of_path(regs);
    case 0x3E: // close
    case 0x3F: // read
    case 0x40: // write
    case 0x42: // seek
    case 0x57: // date and time
        return drive_of_handle(regs.bx);
    case 0x36: // free space
    case 0x47: // current directory
        return regs.dl() == 0 ? current_drive() : regs.dl() - 1;
    default:
        return -1;
    }
}

uint16_t ask_user(uint16_t code, uint8_t drive)
{
    // A handler set to nothing cannot ask anyone: the operation fails.
    return system_error_handler ? system_error_handler(code, drive) : 1;
}

bool debugger_owns_keyboard(pc::FarPtr handler)
{
    uint32_t entry = handler.linear();
    for (size_t i = 0; i < DEBUGGER_KEYBOARD_MARKER.size(); ++i) {
        uint32_t at = (entry - DEBUGGER_KEYBOARD_MARKER.size() + i) & (pc::MEMORY_SIZE - 1);
        if (pc::peek8(at) != DEBUGGER_KEYBOARD_MARKER[i])
            return false;
    }
    return true;
}

void set_break_checking(uint8_t state)
{
    pc::Regs r;
    r.ax = 0x3301;
    r.set_dl(state);
    pc::int86(INT_DOS, r);
}

// Lets DOS act on a Ctrl-C typed before the hooks were in, through the new
// Ctrl-C handler, with its "^C" echo going nowhere.
void swallow_pending_ctrl_c()
{
    pc::FarPtr video = pc::get_vector(INT_VIDEO);
    pc::set_vector(INT_VIDEO, pc::register_handler("system.silent_video", [](pc::Regs&) {}));
    pc::Regs r;
    r.ax = 0x0B00;
    pc::int86(INT_DOS, r);
    pc::set_vector(INT_VIDEO, video);
}

} // namespace

void keyboard_hook(pc::Regs& regs)
{
    uint16_t old_tail = pc::peek16(pc::BDA_KEY_BUFFER_TAIL);
    uint8_t scan = pc::in8(PORT_KEYBOARD_DATA);
    uint8_t shifts = pc::peek8(pc::BDA_SHIFT_FLAGS);
    pc::call_far(saved_vectors.keyboard, regs);

    if (scan & SCAN_RELEASE_BIT)
        return;
    const KeyTranslation* match = nullptr;
    for (const KeyTranslation& entry : key_translation_table) {
        if (entry.scan_code == scan && (shifts & entry.shift_mask)) {
            match = &entry;
            break;
        }
    }
    // A tail that some program scribbled over is no place to store a key.
    if (!match || old_tail < KEY_BUFFER_FIRST || old_tail >= KEY_BUFFER_LIMIT || (old_tail & 1))
        return;
    uint32_t slot = pc::BDA_BASE + old_tail;
    if (pc::peek16(pc::BDA_KEY_BUFFER_TAIL) != old_tail) {
        pc::poke16(slot, match->key_code);
        return;
    }
    uint16_t new_tail = static_cast<uint16_t>(old_tail + 2);
    if (new_tail >= KEY_BUFFER_LIMIT)
        new_tail = KEY_BUFFER_FIRST;
    if (new_tail == pc::peek16(pc::BDA_KEY_BUFFER_HEAD))
        return;
    pc::poke16(slot, match->key_code);
    pc::poke16(pc::BDA_KEY_BUFFER_TAIL, new_tail);
}

void break_hook(pc::Regs&)
{
    pc::poke8(pc::BDA_BREAK_FLAG, static_cast<uint8_t>(pc::peek8(pc::BDA_BREAK_FLAG) & ~BREAK_FLAG_BIT));
    break_pressed = true;
}

void ctrl_c_hook(pc::Regs& regs)
{
    // Returning with the carry clear tells DOS to carry on with the call.
    regs.set_carry(false);
}

void dos_hook(pc::Regs& regs)
{
    uint8_t function = regs.ah();
    if (function >= 0x36 && function <= 0x57) {
        pc::sti();
        int drive = drive_of_call(regs);
        if (drive == 0 || drive == 1) {
            uint8_t role = pc::peek8(pc::LOW_SINGLE_DRIVE_LETTER);
            if (role != DRIVE_ROLE_UNKNOWN && role != drive) {
                if (ask_user(SYSERR_INSERT_DISKETTE, static_cast<uint8_t>(drive)) != 0) {
                    regs.ax = function == 0x36 ? 0xFFFF : DOS_ACCESS_DENIED;
                    regs.set_carry(true);
                    return;
                }
                pc::poke8(pc::LOW_SINGLE_DRIVE_LETTER, static_cast<uint8_t>(drive));
            }
        }
    }
    pc::call_far(saved_vectors.dos, regs);
}

void critical_error_hook(pc::Regs& regs)
{
    pc::sti();
    uint16_t code = regs.di & 0xFF;
    uint8_t drive = regs.al();
    if (code == SYSERR_PRINTER_OUT_OF_PAPER) {
        drive = SYSERR_NO_DRIVE;
    } else if (regs.ah() & CRITICAL_AH_NOT_DISK) {
        uint16_t attributes = pc::peek16(pc::linear(regs.bp, static_cast<uint16_t>(regs.si + 4)));
        if (attributes & DEVICE_ATTR_CHARACTER) {
            code = SYSERR_DEVICE_ACCESS;
            drive = SYSERR_NO_DRIVE;
        } else {
            code = SYSERR_BAD_FAT_IMAGE;
        }
    } else if (code > SYSERR_GENERAL_FAILURE) {
        // Codes of later DOS versions would collide with the program's own.
        code = SYSERR_GENERAL_FAILURE;
    }
    // Cancel is answered "fail": DOS then hands the caller the error code of
    // the operation (drive not ready and the like), as an ordinary failure.
    regs.set_al(ask_user(code, drive) == 0 ? CRITICAL_ANSWER_RETRY : CRITICAL_ANSWER_FAIL);
}

void start_system_handlers()
{
    if (system_handlers_on)
        return;
    pc::Regs r;
    r.ax = 0x3300;
    pc::int86(INT_DOS, r);
    saved_break_state = r.dl();
    set_break_checking(0);

    pc::cli();
    saved_vectors.keyboard = pc::get_vector(INT_KEYBOARD);
    saved_vectors.ctrl_break = pc::get_vector(INT_CTRL_BREAK);
    saved_vectors.dos = pc::get_vector(INT_DOS);
    saved_vectors.ctrl_c = pc::get_vector(INT_CTRL_C);
    saved_vectors.critical_error = pc::get_vector(INT_CRITICAL_ERROR);
    if (!debugger_owns_keyboard(saved_vectors.keyboard))
        pc::set_vector(INT_KEYBOARD, pc::register_handler("system.keyboard_hook", keyboard_hook));
    pc::set_vector(INT_CTRL_BREAK, pc::register_handler("system.break_hook", break_hook));
    if ((pc::peek16(pc::BDA_EQUIPMENT) & EQUIPMENT_DRIVE_BITS) == EQUIPMENT_ONE_DISKETTE)
        pc::set_vector(INT_DOS, pc::register_handler("system.dos_hook", dos_hook));
    pc::set_vector(INT_CTRL_C, pc::register_handler("system.ctrl_c_hook", ctrl_c_hook));
    pc::set_vector(INT_CRITICAL_ERROR, pc::register_handler("system.critical_error_hook", critical_error_hook));
    pc::sti();

    swallow_pending_ctrl_c();
    system_handlers_on = true;
}

void stop_system_handlers()
{
    if (!system_handlers_on)
        return;
    system_handlers_on = false;
    pc::cli();
    pc::set_vector(INT_KEYBOARD, saved_vectors.keyboard);
    pc::set_vector(INT_CTRL_BREAK, saved_vectors.ctrl_break);
    pc::set_vector(INT_DOS, saved_vectors.dos);
    pc::set_vector(INT_CTRL_C, saved_vectors.ctrl_c);
    pc::set_vector(INT_CRITICAL_ERROR, saved_vectors.critical_error);
    pc::sti();
    set_break_checking(saved_break_state);
}

void reset_system_handlers()
{
    system_error_handler = default_error_prompt;
    error_colour_attrs = 0x4E4F;
    error_mono_attrs = 0x7070;
    break_pressed = false;
    system_handlers_on = false;
    saved_vectors = {};
    saved_break_state = 0;
}

} // namespace corvane
