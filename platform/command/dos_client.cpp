/*
 * Wraps DOS functions as methods that load registers, raise interrupt 21h and turn the answer into
 * plain values. Methods with a uint16_t result give 0 for success or a DOS error code, and hand
 * data back through reference parameters. Names and data travel through a host buffer attached to
 * the registers. Searches differ: their results arrive in a transfer area that the constructor
 * registers once, and find_first must succeed before find_next is used.
 */
#include "platform/command/dos_client.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_directories.h"
#include "platform/dos_errors.h"
#include "platform/pc.h"

namespace pc::command {

namespace {

constexpr uint8_t HANDLE_OUTPUT = 1;

uint16_t result_of(const Regs& r)
{
    // DOS reports failure with the carry flag and the code in AX. A failure with AX at 0 becomes
    // 1, so that it is not taken for success.
    return r.carry() ? (r.ax == 0 ? 1 : r.ax) : 0;
}

uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

DosClient::DosClient()
{
    // The searches report into this program's own transfer area.
    Regs r;
    // Later search calls do not pass this buffer again, so it has to be set before the first one
    // and the object must outlive its searches.
    r.ax = 0x1A00;
    r.host_buffer = dta_;
    r.host_buffer_size = sizeof dta_;
    int86(0x21, r);
}

Regs DosClient::call(uint16_t ax, const std::string* text)
{
    Regs r;
    r.ax = ax;
    if (text) {
        r.host_buffer = const_cast<char*>(text->c_str());
        // The size counts the terminating zero, which DOS needs to find the end of the name.
        r.host_buffer_size = text->size() + 1;
    }
    int86(0x21, r);
    return r;
}

void DosClient::write(std::string_view text)
{
    while (!text.empty()) {
        // The count register has 16 bits, so long text goes out in pieces: 40000 characters make
        // 16384, 16384 and 7232.
        uint16_t count = static_cast<uint16_t>(std::min<size_t>(text.size(), 0x4000));
        uint16_t put = 0;
        write(HANDLE_OUTPUT, text.data(), count, put);
        // Moves on by what was asked, not by what was written, so a failing or short write cannot
        // keep the loop going forever.
        text.remove_prefix(count);
    }
}

void DosClient::write_char(char c)
{
    Regs r;
    r.ax = 0x0200;
    r.set_dl(static_cast<uint8_t>(c));
    int86(0x21, r);
}

bool DosClient::key_ready()
{
    return call(0x0B00).al() != 0;
}

uint8_t DosClient::read_raw_key()
{
    // Function 07h neither echoes nor checks for Ctrl-C. A function or cursor key arrives as 0,
    // and its scan code needs a second call.
    return call(0x0700).al();
}

int DosClient::current_drive()
{
    return call(0x1900).al();
}

uint16_t DosClient::select_drive(int drive)
{
    Regs r;
    r.ax = 0x0E00;
    r.set_dl(static_cast<uint8_t>(drive));
    int86(0x21, r);
    // DOS answers the number of drives whatever happened; the current
    // drive tells whether it took the new one.
    return current_drive() == drive ? DOSERR_NONE : DOSERR_INVALID_DRIVE;
}

uint16_t DosClient::current_directory(int drive, std::string& out)
{
    char buffer[68] = {};
    Regs r;
    r.ax = 0x4700;
    // This function counts drives from 1, with 0 for the current one, while the class counts from
    // 0: C is 2 here and goes out as 3.
    r.set_dl(static_cast<uint8_t>(drive + 1));
    r.host_buffer = buffer;
    r.host_buffer_size = sizeof buffer;
    int86(0x21, r);
    if (r.carry())
        return result_of(r);
    // The text has no drive and no leading backslash, and is empty at the root. On failure the
    // caller's string is left untouched.
    out.assign(buffer, strnlen(buffer, sizeof buffer));
    return 0;
}

uint16_t DosClient::change_directory(const std::string& path)
{
    return result_of(call(0x3B00, &path));
}

uint16_t DosClient::make_directory(const std::string& path)
{
    return result_of(call(0x3900, &path));
}

uint16_t DosClient::remove_directory(const std::string& path)
{
    return result_of(call(0x3A00, &path));
}

FreeSpace DosClient::free_space(int drive)
{
    Regs r;
    r.ax = 0x3600;
    r.set_dl(static_cast<uint8_t>(drive + 1));
    int86(0x21, r);
    FreeSpace space;
    // DOS marks an invalid drive with FFFFh in AX, not with the carry flag.
    if (r.ax == 0xFFFF)
        return space;
    space.valid = true;
    // Sectors per cluster times free clusters times bytes per sector: 8 * 1000 * 512 is 4096000.
    // Starting from 64 bits keeps the product from overflowing.
    space.free_bytes = uint64_t{r.ax} * r.bx * r.cx;
    return space;
}

uint16_t DosClient::find_first(const std::string& pattern, uint8_t attr, FoundEntry& out)
{
    Regs r;
    r.ax = 0x4E00;
    r.cx = attr;
    r.host_buffer = const_cast<char*>(pattern.c_str());
    r.host_buffer_size = pattern.size() + 1;
    int86(0x21, r);
    if (r.carry())
        return result_of(r);
    // The first match is already in the transfer area, so it is unpacked without another DOS call.
    return find_next_entry(out);
}

uint16_t DosClient::find_next(FoundEntry& out)
{
    if (uint16_t err = result_of(call(0x4F00)))
        return err;
    return find_next_entry(out);
}

uint16_t DosClient::find_next_entry(FoundEntry& out)
{
    out.attr = dta_[DTA_ATTR];
    out.time = le16(dta_ + DTA_TIME);
    out.date = le16(dta_ + DTA_DATE);
    // The size is two words, low one first: 0001h and then 0002h make 20001h, or 131073 bytes.
    out.size = le16(dta_ + DTA_SIZE) | (uint32_t{le16(dta_ + DTA_SIZE + 2)} << 16);
    const char* name = reinterpret_cast<const char*>(dta_ + DTA_NAME);
    // An 8.3 name takes at most 12 characters and a zero; the limit of 13 holds even if the zero
    // is absent.
    out.name.assign(name, strnlen(name, 13));
    return 0;
}

uint16_t DosClient::attributes(const std::string& path, uint8_t& attr)
{
    Regs r = call(0x4300, &path);
    // Stored even on failure, so the result must be checked before the attribute is used.
    attr = static_cast<uint8_t>(r.cx);
    return result_of(r);
}

uint16_t DosClient::open(const std::string& path, uint8_t access, uint16_t& handle)
{
    Regs r = call(static_cast<uint16_t>(0x3D00 | access), &path);
    // On failure AX holds the error code, so this is a handle only when the result is 0.
    handle = r.ax;
    return result_of(r);
}

uint16_t DosClient::create(const std::string& path, uint16_t& handle)
{
    // An existing file of that name is cut to zero length, so a caller that wants to keep it must
    // check beforehand.
    Regs r = call(0x3C00, &path);
    handle = r.ax;
    return result_of(r);
}

uint16_t DosClient::read(uint16_t handle, void* buffer, uint16_t count, uint16_t& got)
{
    Regs r;
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = count;
    r.host_buffer = buffer;
    r.host_buffer_size = count;
    int86(0x21, r);
    // Zero bytes with a result of 0 means the end of the file.
    got = r.carry() ? 0 : r.ax;
    return result_of(r);
}

uint16_t DosClient::write(uint16_t handle, const void* data, uint16_t count, uint16_t& put)
{
    Regs r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = count;
    r.host_buffer = const_cast<void*>(data);
    r.host_buffer_size = count;
    int86(0x21, r);
    // A full disk shows up as fewer bytes written with no error, so callers have to compare this
    // with the count.
    put = r.carry() ? 0 : r.ax;
    return result_of(r);
}

uint16_t DosClient::close(uint16_t handle)
{
    Regs r;
    r.ax = 0x3E00;
    r.bx = handle;
    int86(0x21, r);
    return result_of(r);
}

uint16_t DosClient::file_time(uint16_t handle, uint16_t& time, uint16_t& date)
{
    Regs r;
    r.ax = 0x5700;
    r.bx = handle;
    int86(0x21, r);
    time = r.cx;
    date = r.dx;
    return result_of(r);
}

uint16_t DosClient::set_file_time(uint16_t handle, uint16_t time, uint16_t date)
{
    Regs r;
    r.ax = 0x5701;
    r.bx = handle;
    r.cx = time;
    r.dx = date;
    int86(0x21, r);
    return result_of(r);
}

uint16_t DosClient::erase(const std::string& path)
{
    return result_of(call(0x4100, &path));
}

uint16_t DosClient::rename(const std::string& from, const std::string& to)
{
    // Both names travel in one buffer: the old one, its zero, the new one.
    std::string names = from;
    // The zero inside the string survives because call() takes its size from size(): "A" and "B"
    // travel as four bytes, both zeros included.
    names += '\0';
    names += to;
    return result_of(call(0x5600, &names));
}

uint8_t DosClient::version_major()
{
    return call(0x3000).al();
}

uint8_t DosClient::version_minor()
{
    return call(0x3000).ah();
}

void DosClient::set_vector(uint8_t n, FarPtr handler)
{
    Regs r;
    // The interrupt number goes in the low byte: 23h gives 2523h.
    r.ax = static_cast<uint16_t>(0x2500 | n);
    r.ds = handler.seg;
    r.dx = handler.off;
    int86(0x21, r);
}

} // namespace pc::command
