/*
 * Turns stream operations into DOS interrupts on one handle, which the constructor obtains and the
 * destructor closes. The public operations look at the status first, then go through the dos_
 * helpers and turn a DOS error code or a short transfer into a stream status. A refused open sets
 * the status too, which keeps the later operations from reaching DOS with a handle of -1.
 */
#include "objects/file_stream.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/pc.h"

namespace corvane {

namespace {

constexpr uint8_t INT_DOS = 0x21;
constexpr uint8_t DOS_CLOSE = 0x3E;
constexpr uint8_t DOS_READ = 0x3F;
constexpr uint8_t DOS_WRITE = 0x40;
constexpr uint8_t DOS_SEEK = 0x42;
constexpr uint8_t SEEK_FROM_START = 0;
constexpr uint8_t SEEK_FROM_CURRENT = 1;
constexpr uint8_t SEEK_FROM_END = 2;

// A call on the open handle; the DOS error code, or 0.
uint16_t handle_call(int16_t handle, uint8_t function, pc::Regs& r)
{
    r.set_ah(function);
    r.bx = static_cast<uint16_t>(handle);
    pc::int86(INT_DOS, r);
    // Carry marks a failure. Without it AX holds a result, such as a byte count, which must not
    // pass for an error code.
    return r.carry() ? r.ax : 0;
}

} // namespace

FileStream::FileStream(std::string_view name, uint16_t mode)
{
    // One byte longer than the longest name and filled with zeros, so even a name cut to 79
    // characters ends in the zero DOS needs.
    std::array<char, MAX_STREAM_NAME_LENGTH + 1> path{};
    std::copy_n(name.data(), std::min(name.size(), size_t{MAX_STREAM_NAME_LENGTH}), path.data());
    pc::Regs r;
    r.ax = mode;
    r.cx = 0;   // the attributes of a new file: none
    r.host_buffer = path.data();
    r.host_buffer_size = path.size();
    pc::int86(INT_DOS, r);
    if (r.carry())
        error(STREAM_INIT_ERROR, static_cast<int16_t>(r.ax));
    else
        handle = static_cast<int16_t>(r.ax);
}

FileStream::~FileStream()
{
    // The test is on the handle, not the status: a stream that failed after opening must still be
    // closed.
    if (handle == -1)
        return;
    pc::Regs r;
    handle_call(handle, DOS_CLOSE, r);
    handle = -1;
}

uint16_t FileStream::dos_read(void* buffer, uint16_t count, uint16_t& got)
{
    pc::Regs r;
    r.cx = count;
    r.host_buffer = buffer;
    r.host_buffer_size = count;
    uint16_t code = handle_call(handle, DOS_READ, r);
    // At the end of the file DOS succeeds with fewer bytes, so callers must compare `got` with
    // `count`. After an error AX is a code, not a count.
    got = code ? 0 : r.ax;
    return code;
}

uint16_t FileStream::dos_write(const void* buffer, uint16_t count, uint16_t& put)
{
    pc::Regs r;
    r.cx = count;
    // DOS only reads from it.
    r.host_buffer = const_cast<void*>(buffer);
    r.host_buffer_size = count;
    uint16_t code = handle_call(handle, DOS_WRITE, r);
    put = code ? 0 : r.ax;
    return code;
}

uint16_t FileStream::dos_seek(uint8_t method, int32_t offset, int32_t& position)
{
    pc::Regs r;
    r.set_al(method);
    // The offset travels as two words: 70000 (0x11170) goes out as CX = 1 and DX = 0x1170. The new
    // position comes back the same way in DX and AX.
    r.cx = static_cast<uint16_t>(static_cast<uint32_t>(offset) >> 16);
    r.dx = static_cast<uint16_t>(offset);
    uint16_t code = handle_call(handle, DOS_SEEK, r);
    position = code ? -1 : static_cast<int32_t>((uint32_t{r.dx} << 16) | r.ax);
    return code;
}

int32_t FileStream::get_pos()
{
    if (status != STREAM_OK)
        return -1;
    int32_t position = -1;
    if (uint16_t code = dos_seek(SEEK_FROM_CURRENT, 0, position)) {
        error(STREAM_ERROR, static_cast<int16_t>(code));
        return -1;
    }
    return position;
}

int32_t FileStream::get_size()
{
    int32_t here = get_pos();
    if (here < 0)
        return -1;
    int32_t size = -1;
    int32_t back = -1;
    // Asking for the size moves the file position to the end, hence the position saved above.
    uint16_t code = dos_seek(SEEK_FROM_END, 0, size);
    // The position is put back even when the size could not be found.
    if (uint16_t back_code = dos_seek(SEEK_FROM_START, here, back))
        code = back_code;
    if (code) {
        error(STREAM_ERROR, static_cast<int16_t>(code));
        return -1;
    }
    return size;
}

void FileStream::read(void* buffer, uint16_t count)
{
    if (status == STREAM_OK) {
        uint16_t got = 0;
        if (uint16_t code = dos_read(buffer, count, got))
            error(STREAM_ERROR, static_cast<int16_t>(code));
        else if (got < count)
            error(STREAM_READ_ERROR, 0);
    }
    // Whatever a failed read delivered is not data: the caller gets zeros.
    if (status != STREAM_OK)
        std::memset(buffer, 0, count);
}

void FileStream::seek(int32_t position)
{
    if (status != STREAM_OK)
        return;
    int32_t now = -1;
    if (uint16_t code = dos_seek(SEEK_FROM_START, position, now))
        error(STREAM_ERROR, static_cast<int16_t>(code));
}

void FileStream::truncate()
{
    if (status != STREAM_OK)
        return;
    // A DOS write of no bytes sets the file's end at the position.
    uint16_t put = 0;
    if (uint16_t code = dos_write(nullptr, 0, put))
        error(STREAM_ERROR, static_cast<int16_t>(code));
}

void FileStream::write(const void* buffer, uint16_t count)
{
    // Writing nothing must not reach DOS, which would cut the file there.
    if (status != STREAM_OK || count == 0)
        return;
    uint16_t put = 0;
    if (uint16_t code = dos_write(buffer, count, put))
        error(STREAM_ERROR, static_cast<int16_t>(code));
    else if (put < count)
        error(STREAM_WRITE_ERROR, 0);
}

} // namespace corvane
