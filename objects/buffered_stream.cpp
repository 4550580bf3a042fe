/*
 * Puts one buffer between callers and a file, for loading ahead or for holding back writes. The
 * counters tell which: buf_ptr below buf_end means bytes not yet delivered, above it bytes not yet
 * written. Reads and writes first call settle, which clears out pending content of the other kind.
 */
#include "objects/buffered_stream.h"

#include <algorithm>
#include <cstring>

#include "core/heap.h"
#include "platform/dos_errors.h"

namespace corvane {

namespace {
constexpr uint8_t SEEK_FROM_CURRENT = 1;
}

BufferedStream::BufferedStream(std::string_view name, uint16_t mode, uint16_t size) : FileStream(name, mode)
{
    buffer = size > 0 ? static_cast<uint8_t*>(heap_get(size)) : nullptr;
    if (!buffer) {
        // An error left by opening the file stays, instead of being replaced by the memory error.
        if (status == STREAM_OK)
            error(STREAM_INIT_ERROR, static_cast<int16_t>(pc::DOSERR_NOT_ENOUGH_MEMORY));
        return;
    }
    buf_size = size;
}

BufferedStream::~BufferedStream()
{
    // Before the buffer is freed, and while the FileStream part that does the writing still
    // exists.
    flush();
    if (buffer)
        heap_free(buffer, buf_size);
    buffer = nullptr;
}

bool BufferedStream::settle(Access next)
{
    if (buf_ptr > buf_end) {
        if (next == Access::WRITE)
            return status == STREAM_OK;
        FileStream::write(buffer, buf_ptr);
    } else if (buf_ptr < buf_end) {
        if (next == Access::READ)
            return status == STREAM_OK;
        // Give the undelivered bytes back; should that seek fail, the next
        // access fails in its own right.
        int32_t ignored = 0;
        // The file stands past the bytes delivered: with buf_end 512 and buf_ptr 100 it moves back
        // 412.
        dos_seek(SEEK_FROM_CURRENT, -int32_t{static_cast<uint16_t>(buf_end - buf_ptr)}, ignored);
    } else {
        return status == STREAM_OK;
    }
    buf_ptr = 0;
    buf_end = 0;
    return status == STREAM_OK;
}

void BufferedStream::flush()
{
    if (status == STREAM_OK)
        settle(Access::NONE);
}

int32_t BufferedStream::get_pos()
{
    int32_t position = FileStream::get_pos();
    if (position < 0)
        return position;
    // The file position counts all loaded bytes: at 512, with 512 loaded and 10 delivered, the
    // caller stands at 10.
    return position - buf_end + buf_ptr;
}

int32_t BufferedStream::get_size()
{
    flush();
    return FileStream::get_size();
}

void BufferedStream::read(void* to, uint16_t count)
{
    auto* out = static_cast<uint8_t*>(to);
    if (status != STREAM_OK || !settle(Access::READ)) {
        std::memset(to, 0, count);
        return;
    }
    uint16_t done = 0;
    while (done < count) {
        if (buf_ptr >= buf_end) {
            buf_ptr = 0;
            buf_end = 0;
            uint16_t got = 0;
            if (uint16_t code = dos_read(buffer, buf_size, got))
                error(STREAM_ERROR, static_cast<int16_t>(code));
            else if (got == 0)
                error(STREAM_READ_ERROR, 0);
            // A failure partway zeroes the whole destination, bytes already copied included.
            if (status != STREAM_OK) {
                std::memset(to, 0, count);
                return;
            }
            buf_end = got;
        }
        // Starting empty, 1200 bytes through a 512-byte buffer come as 512, 512 and 176 when each
        // load fills it.
        uint16_t take = std::min<uint16_t>(static_cast<uint16_t>(count - done), static_cast<uint16_t>(buf_end - buf_ptr));
        std::memcpy(out + done, buffer + buf_ptr, take);
        buf_ptr = static_cast<uint16_t>(buf_ptr + take);
        done = static_cast<uint16_t>(done + take);
    }
}

void BufferedStream::write(const void* from, uint16_t count)
{
    auto* in = static_cast<const uint8_t*>(from);
    if (status != STREAM_OK || !settle(Access::WRITE))
        return;
    uint16_t done = 0;
    while (done < count) {
        // A full buffer is written out as if a read came next.
        if (buf_ptr >= buf_size && !settle(Access::READ))
            return;
        uint16_t take = std::min<uint16_t>(static_cast<uint16_t>(count - done), static_cast<uint16_t>(buf_size - buf_ptr));
        std::memcpy(buffer + buf_ptr, in + done, take);
        buf_ptr = static_cast<uint16_t>(buf_ptr + take);
        done = static_cast<uint16_t>(done + take);
    }
}

void BufferedStream::seek(int32_t position)
{
    int32_t file_position = FileStream::get_pos();
    if (file_position < 0)
        return;
    // A target among the loaded bytes only moves buf_ptr: at file position 1024 with 512 loaded,
    // seeking to 700 makes back 324 and buf_ptr 188. 64 bits keep the subtraction from
    // overflowing.
    int64_t back = int64_t{file_position} - position;
    if (back >= 1 && back <= buf_end) {
        buf_ptr = static_cast<uint16_t>(buf_end - back);
        return;
    }
    flush();
    FileStream::seek(position);
}

void BufferedStream::truncate()
{
    // Unwritten bytes go out and unread ones are given back, so the file stands where the caller
    // does.
    flush();
    FileStream::truncate();
}

} // namespace corvane
