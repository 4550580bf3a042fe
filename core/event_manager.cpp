/*
 * Mouse driver reports and BIOS keystrokes become Event records, at most one per poll call.
 * mouse_callback stores the live buttons and position and queues a report for a button change;
 * read_mouse_state takes the oldest report, or the live state when none waits; poll_mouse_event
 * compares that with `tracking` to choose the event kind. detect_mouse has to run before
 * start_events, which does nothing while the button count is 0, and mouse polls stay empty until
 * start_events has set mouse_events_on. Keyboard polling needs neither, and the key translators
 * are plain table lookups.
 */
#include "core/event_manager.h"

#include <array>
#include <string_view>

#include "core/keys.h"
#include "core/upper_case.h"
#include "platform/bios_data.h"
#include "platform/pc.h"

namespace corvane {

uint16_t double_click_delay = 8;
uint16_t auto_repeat_delay = 8;
bool swap_mouse_buttons = false;

uint8_t mouse_button_count = 0;
bool mouse_events_on = false;
uint8_t mouse_buttons = 0;
Point mouse_where;
uint8_t mouse_report_flag = 0;
MouseQueue mouse_queue;
MouseReadScale mouse_read_scale = default_mouse_read_scale;

namespace {

constexpr uint8_t INT_KEYBOARD = 0x16;
constexpr uint8_t INT_MOUSE = 0x33;

// Mouse driver functions.
constexpr uint16_t MOUSE_RESET = 0x00;
constexpr uint16_t MOUSE_SHOW = 0x01;
constexpr uint16_t MOUSE_HIDE = 0x02;
constexpr uint16_t MOUSE_READ = 0x03;
constexpr uint16_t MOUSE_PLACE = 0x04;
constexpr uint16_t MOUSE_SET_CALLBACK = 0x0C;

// Condition bits of a report: left or right button pressed or released.
constexpr uint16_t REPORT_BUTTON_CHANGES = 0x1E;

// Driver units are eighths of a cell.
constexpr int MOUSE_UNIT_SHIFT = 3;

// What the state machine remembers between polls.
struct ClickTracking {
    // The last_* fields hold what was last delivered as an event; a poll that finds nothing new
    // leaves them alone.
    uint8_t last_buttons = 0;
    uint8_t last_double = 0;
    Point last_where;
    // The latest press: its button set, cell and tick, against which the next press is measured
    // for a double click.
    uint8_t press_buttons = 0;
    Point press_where;
    uint16_t press_ticks = 0;
    uint16_t auto_ticks = 0;
    // Ticks to wait for the next auto-repeat: auto_repeat_delay after a press, then 1 once
    // repeating has begun.
    uint16_t auto_delay = 0;
};
ClickTracking tracking;

// A 16-bit count that wraps, so callers subtract in uint16_t: from 0xFFFE to 0x0003 is still 5
// ticks.
uint16_t tick_count()
{
    return pc::peek16(pc::BDA_TICK_COUNTER);
}

Point cell_of(uint16_t x, uint16_t y)
{
    return {static_cast<int16_t>(x >> MOUSE_UNIT_SHIFT), static_cast<int16_t>(y >> MOUSE_UNIT_SHIFT)};
}

void call_mouse(uint16_t function)
{
    pc::Regs r;
    r.ax = function;
    pc::int86(INT_MOUSE, r);
}

struct MouseState {
    uint8_t buttons;
    Point where;
    uint16_t ticks;
};

// Queued changes go first, so a press and a release that both fall between two polls still come
// out as two events, each with the tick at which it happened.
MouseState read_mouse_state()
{
    // Reading the tick counter is itself an interrupt point, so it happens
    // before interrupts are shut out; the callback cannot run below.
    uint16_t now = tick_count();
    MouseState s;
    // The interrupt state is put back as found, so a caller that already had interrupts off does
    // not get them switched on.
    bool enabled = pc::interrupts_enabled();
    pc::cli();
    // The callback writes both the queue and the live state, so the emptiness test and the read
    // that follows must not be split by it.
    if (!mouse_queue.is_empty()) {
        MouseReport oldest = mouse_queue.pop();
        s = {static_cast<uint8_t>(oldest.buttons), Point{oldest.x, oldest.y}, oldest.ticks};
    } else {
        s = {mouse_buttons, mouse_where, now};
    }
    if (enabled)
        pc::sti();
    // Swapping applies only when exactly one of the two is held: 0x01 ^ 0x03 gives 0x02, but 0x00
    // would turn into 0x03 and 0x03 into 0x00.
    uint8_t pair = s.buttons & (MOUSE_LEFT_BUTTON | MOUSE_RIGHT_BUTTON);
    if (swap_mouse_buttons && (pair == MOUSE_LEFT_BUTTON || pair == MOUSE_RIGHT_BUTTON))
        s.buttons ^= MOUSE_LEFT_BUTTON | MOUSE_RIGHT_BUTTON;
    return s;
}

// Alt-letter table from scan code 0x10, Alt-digit table from 0x78.
constexpr uint8_t ALT_LETTERS_FIRST_SCAN = 0x10;
// Zeros fill the scan codes between the letter rows: Q is 0x10, and A, at index 14, is 0x1E. The
// explicit length is needed because the view would otherwise end at the first zero.
constexpr std::string_view ALT_LETTERS = std::string_view("QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM", 35);
constexpr uint8_t ALT_DIGITS_FIRST_SCAN = 0x78;
constexpr std::string_view ALT_DIGITS = "1234567890-=";
constexpr uint8_t ALT_SPACE_SCAN = 0x02;
constexpr char ALT_SPACE_CHAR = static_cast<char>(0xF0);

struct CtrlArrow {
    uint8_t ctrl_char;
    uint16_t key_code;
};
// A control character is its letter less 0x40, so 0x13 is Ctrl-S.
constexpr std::array<CtrlArrow, 10> CTRL_ARROWS = {{
    {0x13, KEY_LEFT},
    {0x04, KEY_RIGHT},
    {0x05, KEY_UP},
    {0x18, KEY_DOWN},
    {0x01, KEY_HOME},
    {0x06, KEY_END},
    {0x07, KEY_DELETE},
    {0x16, KEY_INSERT},
    {0x12, KEY_PAGE_UP},
    {0x03, KEY_PAGE_DOWN},
}};

} // namespace

void default_mouse_read_scale(uint16_t&, uint16_t&) {}

void detect_mouse()
{
    mouse_button_count = 0;
    // Without a driver the vector may be null, and the interrupt must not be raised through it.
    if (pc::get_vector(INT_MOUSE).is_null())
        return;
    pc::Regs r;
    r.ax = MOUSE_RESET;
    pc::int86(INT_MOUSE, r);
    // The reset answers 0 in AX when there is no mouse; the count then stays 0, which turns the
    // other mouse calls off.
    if (r.ax == 0)
        return;
    uint8_t buttons = static_cast<uint8_t>(r.bx);
    pc::Regs place;
    place.ax = MOUSE_PLACE;
    pc::int86(INT_MOUSE, place);
    mouse_button_count = buttons;
}

void mouse_callback(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y)
{
    mouse_buttons = static_cast<uint8_t>(buttons);
    mouse_where = cell_of(x, y);
    // Plain movement (condition 0x01) is not queued and only overwrites the live position, so
    // several moves between polls merge into one.
    if ((condition & REPORT_BUTTON_CHANGES) != 0)
        mouse_queue.push({tick_count(), buttons, mouse_where.x, mouse_where.y});
    mouse_report_flag = 1;
}

void start_events()
{
    if (mouse_button_count == 0)
        return;
    // A press always has a nonzero button set, so 0 here keeps the first press from counting as a
    // double click.
    tracking.press_buttons = 0;
    tracking.last_double = 0;
    mouse_queue.clear();

    pc::Regs r;
    r.ax = MOUSE_READ;
    pc::int86(INT_MOUSE, r);
    mouse_buttons = static_cast<uint8_t>(r.bx);
    uint16_t x = r.cx;
    uint16_t y = r.dx;
    mouse_read_scale(x, y);
    mouse_where = cell_of(x, y);
    // Starting from the driver's present state keeps a button that is already held from being
    // reported as a new press, and the pointer's present place from being reported as a move.
    tracking.last_buttons = mouse_buttons;
    tracking.last_where = mouse_where;

    // The driver calls a far routine with the condition in AX, the buttons
    // in BX and the position in CX, DX.
    pc::FarPtr routine = pc::register_handler("corvane.mouse_callback", [](pc::Regs& regs) {
        mouse_callback(regs.ax, regs.bx, regs.cx, regs.dx);
    });
    pc::Regs install;
    install.ax = MOUSE_SET_CALLBACK;
    install.cx = 0xFFFF;
    install.es = routine.seg;
    install.dx = routine.off;
    pc::int86(INT_MOUSE, install);

    call_mouse(MOUSE_SHOW);
    mouse_events_on = true;
}

void stop_events()
{
    // The driver counts hides against shows, so a second hide without a show between them would
    // keep the pointer hidden after the next start.
    if (mouse_button_count == 0 || !mouse_events_on)
        return;
    mouse_events_on = false;
    call_mouse(MOUSE_HIDE);
    pc::Regs remove;
    remove.ax = MOUSE_SET_CALLBACK;
    remove.cx = 0;
    remove.es = 0;
    remove.dx = 0;
    pc::int86(INT_MOUSE, remove);
}

void show_mouse_pointer()
{
    if (mouse_button_count != 0)
        call_mouse(MOUSE_SHOW);
}

void hide_mouse_pointer()
{
    if (mouse_button_count != 0)
        call_mouse(MOUSE_HIDE);
}

// Delivers one event at most, trying a press or release first, then a move, then an auto-repeat. A
// press or release also records its position, so no separate move follows for it.
void poll_mouse_event(Event& event)
{
    event.clear();
    if (!mouse_events_on)
        return;
    MouseState s = read_mouse_state();
    uint8_t b = s.buttons;
    uint16_t kind = EVT_NOTHING;
    // Moves, repeats and the release inherit the flag of the press they belong to.
    uint8_t double_flag = tracking.last_double;

    if (b != tracking.last_buttons) {
        if (tracking.last_buttons == 0) {
            // With a delay of 8, a press at tick 100 and another at 107 in the same cell make a
            // double click; at 108 they do not. Each press becomes the new reference, so a third
            // quick one is flagged too.
            double_flag = (b == tracking.press_buttons && s.where == tracking.press_where &&
                           static_cast<uint16_t>(s.ticks - tracking.press_ticks) < double_click_delay)
                              ? 1
                              : 0;
            tracking.press_buttons = b;
            tracking.press_where = s.where;
            tracking.press_ticks = s.ticks;
            tracking.auto_ticks = s.ticks;
            tracking.auto_delay = auto_repeat_delay;
            kind = EVT_MOUSE_DOWN;
        } else if (b == 0) {
            kind = EVT_MOUSE_UP;
        } else {
            // The set of held buttons changed while some stayed down: the
            // change is ignored and the old set goes on being held.
            b = tracking.last_buttons;
        }
    }
    if (kind == EVT_NOTHING) {
        if (s.where != tracking.last_where) {
            // A move does not restart the repeat timer, so an overdue repeat can follow at the
            // next poll.
            kind = EVT_MOUSE_MOVE;
        } else if (b != 0 && static_cast<uint16_t>(s.ticks - tracking.auto_ticks) >= tracking.auto_delay) {
            // For a press at tick 100 with a delay of 8, the first repeat is due at 108 and the
            // next at 109.
            tracking.auto_ticks = s.ticks;
            tracking.auto_delay = 1;
            kind = EVT_MOUSE_AUTO;
        }
    }
    if (kind == EVT_NOTHING)
        return;

    tracking.last_buttons = b;
    tracking.last_where = s.where;
    tracking.last_double = double_flag;
    event.what = kind;
    event.mouse.buttons = b;
    event.mouse.double_click = double_flag;
    event.mouse.where = s.where;
}

void poll_key_event(Event& event)
{
    event.clear();
    pc::Regs status;
    // Function 1 only looks, and sets the zero flag when no key waits. Function 0 removes the key
    // but would block on an empty buffer, so it is called second.
    status.ax = 0x0100;
    pc::int86(INT_KEYBOARD, status);
    if (status.zero())
        return;
    pc::Regs read;
    read.ax = 0x0000;
    pc::int86(INT_KEYBOARD, read);
    event.what = EVT_KEY_DOWN;
    event.key.key_code = read.ax;
}

char alt_key_char(uint16_t key_code)
{
    // A nonzero low byte is an ordinary character, not an Alt combination.
    if ((key_code & 0xFF) != 0)
        return 0;
    uint8_t scan = static_cast<uint8_t>(key_code >> 8);
    if (scan == ALT_SPACE_SCAN)
        return ALT_SPACE_CHAR;
    // Codes in the gaps between rows read a zero from the table, which means no character: 0x1E00
    // gives 'A', 0x1A00 gives 0.
    if (scan >= ALT_LETTERS_FIRST_SCAN && scan < ALT_LETTERS_FIRST_SCAN + ALT_LETTERS.size())
        return ALT_LETTERS[scan - ALT_LETTERS_FIRST_SCAN];
    if (scan >= ALT_DIGITS_FIRST_SCAN && scan < ALT_DIGITS_FIRST_SCAN + ALT_DIGITS.size())
        return ALT_DIGITS[scan - ALT_DIGITS_FIRST_SCAN];
    return 0;
}

uint16_t alt_key_code(char ch)
{
    // Without this test a 0 would match the first gap in ALT_LETTERS and yield 0x1A00.
    if (ch == 0)
        return 0;
    ch = upper_case(ch);
    if (ch == ALT_SPACE_CHAR)
        return KEY_ALT_SPACE;
    // The index is added back to the first scan code: 'a' becomes 'A', index 14, so 0x1E00.
    if (auto i = ALT_LETTERS.find(ch); i != std::string_view::npos)
        return static_cast<uint16_t>((ALT_LETTERS_FIRST_SCAN + i) << 8);
    if (auto i = ALT_DIGITS.find(ch); i != std::string_view::npos)
        return static_cast<uint16_t>((ALT_DIGITS_FIRST_SCAN + i) << 8);
    return 0;
}

// Only the character byte is compared, whatever the scan code; a key not in the table comes back
// unchanged.
uint16_t ctrl_key_to_arrow(uint16_t key_code)
{
    uint8_t ch = static_cast<uint8_t>(key_code);
    for (const CtrlArrow& entry : CTRL_ARROWS)
        if (entry.ctrl_char == ch)
            return entry.key_code;
    return key_code;
}

// No driver call is made here, and with the count at 0 stop_events returns at once, so call
// stop_events first if events are running.
void reset_event_manager()
{
    double_click_delay = 8;
    auto_repeat_delay = 8;
    swap_mouse_buttons = false;
    mouse_button_count = 0;
    mouse_events_on = false;
    mouse_buttons = 0;
    mouse_where = {};
    mouse_report_flag = 0;
    mouse_queue.clear();
    mouse_read_scale = default_mouse_read_scale;
    tracking = {};
}

} // namespace corvane
