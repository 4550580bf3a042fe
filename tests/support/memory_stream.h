// A stream over a byte vector in host memory, for tests of load constructors
// and store operations: it behaves like the file streams at the end of the
// data (status READ_ERROR once, zeros delivered) without touching DOS.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "objects/stream.h"

namespace corvane::testing {

class MemoryStream : public Stream {
public:
    std::vector<uint8_t> bytes;
    size_t position = 0;
    int write_calls = 0;  // how many writes the data arrived in
    std::vector<uint16_t> write_sizes;  // and the size of each

    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> data) : bytes(std::move(data)) {}

    int32_t get_pos() override { return status ? -1 : static_cast<int32_t>(position); }
    int32_t get_size() override { return status ? -1 : static_cast<int32_t>(bytes.size()); }

    void read(void* buffer, uint16_t count) override
    {
        if (status == STREAM_OK && bytes.size() - position < count)
            error(STREAM_READ_ERROR, 0);
        if (status != STREAM_OK) {
            std::memset(buffer, 0, count);
            return;
        }
        std::memcpy(buffer, bytes.data() + position, count);
        position += count;
    }

    void seek(int32_t to) override
    {
        if (status == STREAM_OK)
            position = std::min(static_cast<size_t>(std::max(to, 0)), bytes.size());
    }

    void truncate() override
    {
        if (status == STREAM_OK)
            bytes.resize(position);
    }

    void write(const void* buffer, uint16_t count) override
    {
        if (status != STREAM_OK)
            return;
        auto from = static_cast<const uint8_t*>(buffer);
        if (bytes.size() < position + count)
            bytes.resize(position + count);
        std::copy_n(from, count, bytes.begin() + static_cast<std::ptrdiff_t>(position));
        position += count;
        ++write_calls;
        write_sizes.push_back(count);
    }
};

} // namespace corvane::testing
