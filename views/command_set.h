// A set of the command numbers 0-255, one bit each (bit n of byte n / 8).
// Commands from 256 up exist but are never members of a set.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace corvane {

class CommandSet {
public:
    static constexpr int BYTES = 32;

    CommandSet() = default;
    CommandSet(std::initializer_list<uint16_t> commands);
    static CommandSet all();

    bool has(uint16_t command) const;
    void enable_cmd(uint16_t command);
    void disable_cmd(uint16_t command);
    void enable_cmd(const CommandSet& set);
    void disable_cmd(const CommandSet& set);

    bool is_empty() const;
    // True when every command of `set` is a member of this set.
    bool contains_all(const CommandSet& set) const;
    // True when some command of `set` is a member of this set.
    bool intersects(const CommandSet& set) const;

    CommandSet operator|(const CommandSet& other) const;
    CommandSet operator&(const CommandSet& other) const;
    bool operator==(const CommandSet&) const = default;

    // The stored form: 32 bytes, command n in bit n % 8 of byte n / 8.
    const std::array<uint8_t, BYTES>& bytes() const { return bits_; }
    std::array<uint8_t, BYTES>& bytes() { return bits_; }

private:
    std::array<uint8_t, BYTES> bits_{};
};

} // namespace corvane
