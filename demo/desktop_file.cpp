#include "demo/desktop_file.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/app_base.h"
#include "app/backdrop.h"
#include "app/desktop.h"
#include "core/memory.h"
#include "demo/demo_app.h"
#include "dialogs/message_box.h"
#include "objects/buffered_stream.h"
#include "platform/dos_errors.h"
#include "platform/pc.h"
#include "views/window.h"

namespace codemo {

using namespace corvane;

namespace {

constexpr uint8_t INT_DOS = 0x21;
constexpr uint16_t DOS_ERASE = 0x4100;
constexpr uint16_t DOS_RENAME = 0x5600;
// Room for two names of at most MAX_STREAM_NAME_LENGTH and their zeros.
constexpr size_t NAMES_BUFFER = 2 * (MAX_STREAM_NAME_LENGTH + 1);

void show_error(std::string_view text)
{
    message_box(text, nullptr, BOX_ERROR | BOX_OK_BUTTON);
}

// DOS erase and rename of files in the current directory; the DOS error
// code, or 0.
uint16_t dos_file_call(uint16_t function, std::string_view name, std::string_view new_name = {})
{
    std::array<char, NAMES_BUFFER> names{};
    std::copy(name.begin(), name.end(), names.begin());
    // Rename finds the new name behind the old one's zero.
    std::copy(new_name.begin(), new_name.end(), names.begin() + static_cast<std::ptrdiff_t>(name.size() + 1));
    pc::Regs r;
    r.ax = function;
    r.host_buffer = names.data();
    r.host_buffer_size = names.size();
    pc::int86(INT_DOS, r);
    return r.carry() ? r.ax : 0;
}

void write_desktop(Stream& s)
{
    desktop->for_each([&s](View* v) {
        if (v != desktop->backdrop)
            s.put(v);
    });
    s.put(nullptr);
}

// The whole new file takes the place of the old one: the old one goes only
// once the new one is complete, and a desktop file that cannot be removed
// (read-only) stays as it was.
bool replace_desktop_file(std::string_view temporary)
{
    uint16_t code = dos_file_call(DOS_ERASE, DESKTOP_FILE_NAME);
    if (code != 0 && code != pc::DOSERR_FILE_NOT_FOUND)
        return false;
    return dos_file_call(DOS_RENAME, temporary, DESKTOP_FILE_NAME) == 0;
}

// The temporary name to try in turn: CODEMO.$$$, then CODEMO.$01 and on.
std::string temporary_name(int attempt)
{
    if (attempt == 0)
        return std::string(DESKTOP_TEMPORARY_NAME);
    std::string name(DESKTOP_TEMPORARY_NAME.substr(0, DESKTOP_TEMPORARY_NAME.size() - 2));
    name += static_cast<char>('0' + attempt / 10);
    name += static_cast<char>('0' + attempt % 10);
    return name;
}

// Writes the desktop into a file made new for it; false, with `temporary`
// naming what has to be erased (or empty), when it failed.
bool write_temporary_file(std::string& temporary)
{
    temporary.clear();
    for (int attempt = 0; attempt < DESKTOP_TEMPORARY_NAMES; ++attempt) {
        std::string name = temporary_name(attempt);
        BufferedStream s(name, STREAM_CREATE_NEW, DESKTOP_BUFFER_SIZE);
        if (s.status == STREAM_INIT_ERROR && s.error_info == static_cast<int16_t>(pc::DOSERR_FILE_EXISTS))
            continue;
        if (s.status != STREAM_OK)
            return false;
        temporary = name;
        write_desktop(s);
        // Whatever still waits in the buffer must be on the disk before
        // the status can say the file is whole.
        s.flush();
        return s.status == STREAM_OK;
    }
    return false;
}

// A window saved on a larger screen, or given an impossible size by a
// damaged file, is fitted to the desktop before anything draws it; one
// wholly outside the desktop is brought back into it.
void fit_to_desktop(Window* w)
{
    Point min;
    Point max;
    w->size_limits(min, max);
    Point room{std::min(desktop->size.x, max.x), std::min(desktop->size.y, max.y)};
    Rect r = w->bounds();
    Point size{std::min(std::max(w->size.x, min.x), room.x), std::min(std::max(w->size.y, min.y), room.y)};
    size.x = std::max<int16_t>(size.x, 0);
    size.y = std::max<int16_t>(size.y, 0);
    r.b = r.a + size;
    Rect seen = r;
    seen.intersect(desktop->extent());
    if (seen.is_empty()) {
        Point a{std::clamp<int16_t>(r.a.x, 0, static_cast<int16_t>(room.x - size.x)),
                std::clamp<int16_t>(r.a.y, 0, static_cast<int16_t>(room.y - size.y))};
        r = Rect(a, a + size);
    }
    if (!r.equals(w->bounds()))
        w->change_bounds(r);
}

// Closes the desktop's windows and puts the stored ones in their place,
// each behind those read before it. True when the user has already been
// told that memory ran out.
bool load_desktop(Stream& s)
{
    if (!desktop->valid(CMD_CLOSE))
        return false;
    desktop->for_each([](View* v) { message(v, EVT_COMMAND, CMD_CLOSE, nullptr); });
    uint16_t highest = 0;
    bool told = false;
    // Null is the end mark, or a failure the status tells of; anything but
    // a window is a failure too.
    while (Window* w = s.get_as<Window>()) {
        fit_to_desktop(w);
        uint16_t number = w->number;
        if (View* v = application->valid_view(w)) {
            desktop->insert_before(v, desktop->backdrop);
            highest = std::max(highest, number);
        } else if (memory_is_low()) {
            told = true;   // valid_view said so
            break;
        }
    }
    // New windows take numbers above every restored one.
    if (highest >= window_counter)
        window_counter = highest == UINT16_MAX ? UINT16_MAX : static_cast<uint16_t>(highest + 1);
    return told;
}

} // namespace

void save_desktop()
{
    if (memory_is_low()) {
        application->out_of_memory();
        return;
    }
    std::string temporary;
    bool saved = write_temporary_file(temporary) && replace_desktop_file(temporary);
    if (!saved) {
        if (!temporary.empty())
            dos_file_call(DOS_ERASE, temporary);
        show_error(DESKTOP_SAVE_FAILED_TEXT);
    }
}

void retrieve_desktop()
{
    // Memory is looked at before the stream takes its buffer, which a heap
    // that is all but full could not give.
    if (memory_is_low()) {
        application->out_of_memory();
        return;
    }
    BufferedStream s(DESKTOP_FILE_NAME, STREAM_OPEN_READ, DESKTOP_BUFFER_SIZE);
    if (s.status != STREAM_OK) {
        show_error(DESKTOP_OPEN_FAILED_TEXT);
        return;
    }
    bool told = load_desktop(s);
    if (s.status == STREAM_OK || told)
        return;
    // Objects are refused while memory is low: that is what to say then.
    if (memory_is_low())
        application->out_of_memory();
    else
        show_error(DESKTOP_READ_FAILED_TEXT);
}

} // namespace codemo
