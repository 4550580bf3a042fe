// The terminal input decoder: any bytes a terminal (or anyone writing to
// it) sends become key strokes, mouse reports and mode answers, and it makes
// no difference how the bytes were cut into reads. The first byte chooses
// whether the eighth bit is Alt and how long the reads are.
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "hosts/terminal/terminal_input.h"

namespace {

bool same(const hosts::TerminalEvent& a, const hosts::TerminalEvent& b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case hosts::TerminalEvent::Kind::KEY:
        return a.key == b.key;
    case hosts::TerminalEvent::Kind::MOUSE:
        return a.mouse == b.mouse;
    case hosts::TerminalEvent::Kind::MODE:
        return a.mode == b.mode;
    }
    return false;
}

std::vector<hosts::TerminalEvent> decode(std::string_view bytes, bool eight_bit_meta, size_t read_size)
{
    hosts::TerminalInput input;
    input.set_eight_bit_meta(eight_bit_meta);
    std::vector<hosts::TerminalEvent> events;
    for (size_t at = 0; at < bytes.size(); at += read_size)
        input.feed(bytes.substr(at, read_size), events);
    input.flush(events);
    if (input.has_pending()) {
        std::fprintf(stderr, "fuzz: bytes are still held back after a flush\n");
        std::abort();
    }
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    bool eight_bit_meta = (data[0] & 0x80) != 0;
    size_t read_size = 1 + (data[0] & 0x0F);
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<hosts::TerminalEvent> whole = decode(bytes, eight_bit_meta, bytes.size() + 1);
    std::vector<hosts::TerminalEvent> pieces = decode(bytes, eight_bit_meta, read_size);
    bool equal = whole.size() == pieces.size();
    for (size_t i = 0; equal && i < whole.size(); ++i)
        equal = same(whole[i], pieces[i]);
    if (!equal) {
        std::fprintf(stderr, "fuzz: the bytes read in pieces of %zu gave other events (%zu, not %zu)\n", read_size,
                     pieces.size(), whole.size());
        std::abort();
    }
    return 0;
}
