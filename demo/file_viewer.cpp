#include "demo/file_viewer.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/fills.h"
#include "core/format_text.h"
#include "core/heap.h"
#include "core/memory.h"
#include "demo/dos_paths.h"
#include "demo/line_collection.h"
#include "dialogs/message_box.h"
#include "objects/stream.h"
#include "platform/pc.h"
#include "views/view_flags.h"

namespace codemo {

using namespace corvane;

namespace {

constexpr int16_t LINES_INITIAL_CAPACITY = 5;
constexpr int16_t LINES_GROWTH = 5;
// The viewer's normal text: the scroll view palette's first entry.
constexpr uint16_t COLOR_TEXT = 1;

constexpr std::string_view CANNOT_OPEN_TEXT = "Cannot open file %s.";
constexpr std::string_view MEMORY_CUT_TEXT = "Not enough memory to show more than %d lines of file %s.";
constexpr std::string_view LINE_LIMIT_TEXT = "Only the first %d lines of file %s can be shown.";

constexpr char CR = '\r';
constexpr char LF = '\n';

// Device information (DOS 44h/00h): the handle is a device, not a file.
constexpr uint16_t DEVINFO_DEVICE = 0x0080;

// A file opened through DOS for reading, taken a line at a time through a
// buffer. A line ends at CR, LF or CR LF; no other byte is special.
class TextFileReader {
public:
    TextFileReader() = default;
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;
    ~TextFileReader() { close(); }

    // Regular files only: a device would wait for input or never end.
    bool open(std::string_view name)
    {
        std::string asciiz(name);
        pc::Regs r;
        r.ax = 0x3D00;  // open for reading
        r.host_buffer = asciiz.data();
        r.host_buffer_size = asciiz.size() + 1;
        pc::int86(0x21, r);
        if (r.carry())
            return false;
        handle_ = r.ax;
        is_open_ = true;
        pc::Regs info;
        info.ax = 0x4400;  // device information
        info.bx = handle_;
        pc::int86(0x21, info);
        if (info.carry() || (info.dx & DEVINFO_DEVICE)) {
            close();
            return false;
        }
        return true;
    }

    bool failed() const { return failed_; }

    // Back to the first byte, to read the file again.
    bool rewind()
    {
        pc::Regs r;
        r.ax = 0x4200;  // seek from the start
        r.bx = handle_;
        pc::int86(0x21, r);
        next_ = filled_ = 0;
        ended_ = false;
        failed_ = failed_ || r.carry();
        return !failed_;
    }

    // No byte left to read (or the file could not be read further).
    bool at_end()
    {
        return !fill();
    }

    // The next line without its end, at most MAX_LINE_LENGTH characters;
    // the rest of a longer line is passed over. False on a read error.
    bool read_line(std::string& line)
    {
        line.clear();
        while (fill()) {
            const char* from = buffer_.data() + next_;
            const char* stop = buffer_.data() + filled_;
            const char* end = std::find_if(from, stop, [](char c) { return c == CR || c == LF; });
            const size_t room = static_cast<size_t>(MAX_LINE_LENGTH) - line.size();
            line.append(from, std::min(static_cast<size_t>(end - from), room));
            next_ = static_cast<size_t>(end - buffer_.data());
            if (end == stop)
                continue;
            ++next_;
            // The LF of a CR LF may come with the next read.
            if (*end == CR && fill() && buffer_[next_] == LF)
                ++next_;
            return !failed_;
        }
        return !failed_;
    }

private:
    // At least one unread byte in the buffer, reading more when it is empty.
    bool fill()
    {
        if (next_ < filled_)
            return true;
        if (!is_open_ || failed_ || ended_)
            return false;
        pc::Regs r;
        r.ax = 0x3F00;  // read
        r.bx = handle_;
        r.cx = static_cast<uint16_t>(buffer_.size());
        r.host_buffer = buffer_.data();
        r.host_buffer_size = buffer_.size();
        pc::int86(0x21, r);
        if (r.carry()) {
            failed_ = true;
            return false;
        }
        next_ = 0;
        filled_ = std::min<size_t>(r.ax, buffer_.size());
        ended_ = filled_ == 0;
        return !ended_;
    }

    void close()
    {
        if (!is_open_)
            return;
        pc::Regs r;
        r.ax = 0x3E00;  // close
        r.bx = handle_;
        pc::int86(0x21, r);
        is_open_ = false;
    }

    std::array<char, 4096> buffer_{};
    size_t next_ = 0;
    size_t filled_ = 0;
    uint16_t handle_ = 0;
    bool is_open_ = false;
    bool ended_ = false;
    bool failed_ = false;
};

// Whether a block of `bytes` taken from the heap's top would still leave
// the memory reserve free, so reading never eats into it.
bool leaves_reserve(size_t bytes)
{
    const int free_paragraphs = heap_end().seg - heap_top().seg;
    const int needed = static_cast<int>((bytes + 15) / 16) + 1;
    return free_paragraphs >= needed + low_memory_size;
}

// One more line at the end of `lines`; false when memory would run low.
bool append_line(LineCollection& lines, std::string_view text)
{
    if (lines.count == lines.capacity) {
        const int16_t wanted = static_cast<int16_t>(std::min(lines.capacity + lines.growth, MAX_COLLECTION_SIZE));
        if (!leaves_reserve(static_cast<size_t>(wanted) * sizeof(void*)))
            return false;
        lines.set_capacity(wanted);
        if (lines.capacity != wanted)
            return false;
    }
    OwnedString* line = nullptr;
    if (!text.empty()) {
        if (!leaves_reserve(text.size() + 1))
            return false;
        line = own_string(text);
        if (!line)
            return false;
    }
    lines.insert(line);
    return true;
}

enum class ReadEnd { WHOLE_FILE, CANNOT_OPEN, MEMORY_LOW, LINE_LIMIT };

// Room for every line of the file at once, when it fits: growing a step at
// a time would copy the array over and over and leave the old copies
// scattered over the heap, so that a long file of short lines would run out
// of memory with most of it free.
bool make_room_for_lines(TextFileReader& file, LineCollection& lines)
{
    std::string line;
    int count = 0;
    while (count < MAX_COLLECTION_SIZE && !file.at_end()) {
        if (!file.read_line(line))
            return false;
        ++count;
    }
    if (file.failed() || !file.rewind())
        return false;
    if (count > lines.capacity && leaves_reserve(static_cast<size_t>(count) * sizeof(void*)))
        lines.set_capacity(static_cast<int16_t>(count));
    return true;
}

ReadEnd read_lines(std::string_view name, LineCollection& lines, int& widest)
{
    TextFileReader file;
    if (name.empty() || name.size() > MAX_PATH_LENGTH || is_device_name(name) || !file.open(name))
        return ReadEnd::CANNOT_OPEN;
    if (!make_room_for_lines(file, lines))
        return ReadEnd::CANNOT_OPEN;
    std::string line;
    while (!file.at_end()) {
        if (memory_is_low())
            return ReadEnd::MEMORY_LOW;
        if (lines.count == MAX_COLLECTION_SIZE)
            return ReadEnd::LINE_LIMIT;
        if (!file.read_line(line))
            return ReadEnd::CANNOT_OPEN;
        if (!append_line(lines, line))
            return ReadEnd::MEMORY_LOW;
        widest = std::max(widest, static_cast<int>(line.size()));
    }
    return file.failed() ? ReadEnd::CANNOT_OPEN : ReadEnd::WHOLE_FILE;
}

} // namespace

FileViewer::FileViewer(const Rect& bounds, ScrollBar* h_bar_, ScrollBar* v_bar_, std::string_view name)
    : ScrollView(bounds, h_bar_, v_bar_)
{
    grow_mode = GROW_HI_X | GROW_HI_Y;
    open_file(name);
}

FileViewer::FileViewer(Stream& s) : ScrollView(s)
{
    OwnedString* stored = s.read_str();
    std::string name(text_of(stored));
    free_string(stored);
    // A damaged record names nothing worth opening; the desktop's reader
    // reports the stream's error itself.
    if (s.status == STREAM_OK)
        open_file(name);
}

FileViewer::~FileViewer()
{
    delete file_lines;
    free_string(file_name);
}

void FileViewer::store(Stream& s) const
{
    ScrollView::store(s);
    s.write_str(file_name);
}

void FileViewer::open_file(std::string_view name)
{
    is_valid = true;
    free_string(file_name);
    file_name = own_string(name);
    delete file_lines;
    file_lines = new LineCollection(LINES_INITIAL_CAPACITY, LINES_GROWTH);
    if (!file_lines) {
        is_valid = false;
        set_limit(0, 0);
        return;
    }

    int widest = 0;
    const ReadEnd end = read_lines(name, *file_lines, widest);
    const FormatSlot name_slot = format_string(file_name);
    const FormatSlot count_slot = format_int(file_lines->count);
    switch (end) {
    case ReadEnd::WHOLE_FILE:
        break;
    case ReadEnd::CANNOT_OPEN: {
        // Whatever was read before a read error goes with the window.
        file_lines->dispose_all();
        widest = 0;
        is_valid = false;
        const FormatSlot params[] = {name_slot};
        message_box(CANNOT_OPEN_TEXT, params, BOX_ERROR | BOX_OK_BUTTON);
        break;
    }
    case ReadEnd::MEMORY_LOW: {
        // The lines that fitted are shown, and the user learns they are not all.
        const FormatSlot params[] = {count_slot, name_slot};
        message_box(MEMORY_CUT_TEXT, params, BOX_ERROR | BOX_OK_BUTTON);
        break;
    }
    case ReadEnd::LINE_LIMIT: {
        const FormatSlot params[] = {count_slot, name_slot};
        message_box(LINE_LIMIT_TEXT, params, BOX_ERROR | BOX_OK_BUTTON);
        break;
    }
    }
    set_limit(widest, file_lines->count);
}

// ---- view slots ------------------------------------------------------------

void FileViewer::draw()
{
    const uint8_t color = static_cast<uint8_t>(map_color(COLOR_TEXT));
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    DrawBuffer b;
    // Scroll bars read from a damaged file may hold offsets before the
    // text: the rows and columns before it are blank.
    const int skip = std::clamp(-delta.x, 0, width);
    const int from = std::max<int>(delta.x, 0);
    for (int y = 0; y < size.y; ++y) {
        fill_cells(b, 0, ' ', color, width);
        const int index = delta.y + y;
        if (file_lines && index >= 0 && index < file_lines->count) {
            const OwnedString* line = file_lines->line_at(static_cast<int16_t>(index));
            const int length = length_of(line);
            if (from < length && skip < width)
                move_bytes_to_cells(b, skip, line->chars() + from, color, std::min(width - skip, length - from));
        }
        write_row(0, y, width, 1, b);
    }
}

void FileViewer::set_state(uint16_t flags, bool enable)
{
    ScrollView::set_state(flags, enable);
    if (enable && (flags & STATE_EXPOSED))
        set_limit(limit.x, limit.y);
}

bool FileViewer::valid(uint16_t)
{
    return is_valid;
}

} // namespace codemo
