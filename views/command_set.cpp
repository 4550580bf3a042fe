/*
 * Does the bit work behind a set of command numbers. The methods for one command check the range
 * first and then pick a byte and a bit, while those for two sets go through all the bytes in step.
 */
#include "views/command_set.h"

namespace corvane {

namespace {
constexpr uint16_t LAST_SET_COMMAND = 255;
}

CommandSet::CommandSet(std::initializer_list<uint16_t> commands)
{
    // Numbers above 255 in the list are dropped without notice by enable_cmd.
    for (uint16_t c : commands)
        enable_cmd(c);
}

CommandSet CommandSet::all()
{
    CommandSet s;
    s.bits_.fill(0xFF);
    return s;
}

bool CommandSet::has(uint16_t command) const
{
    // Command 52 is bit 4 of byte 6, mask 0x10. The range test must come first: 256 >> 3 is 32,
    // one past the last byte.
    return command <= LAST_SET_COMMAND && (bits_[command >> 3] & (1u << (command & 7))) != 0;
}

void CommandSet::enable_cmd(uint16_t command)
{
    if (command <= LAST_SET_COMMAND)
        bits_[command >> 3] = static_cast<uint8_t>(bits_[command >> 3] | (1u << (command & 7)));
}

void CommandSet::disable_cmd(uint16_t command)
{
    if (command <= LAST_SET_COMMAND)
        bits_[command >> 3] = static_cast<uint8_t>(bits_[command >> 3] & ~(1u << (command & 7)));
}

void CommandSet::enable_cmd(const CommandSet& set)
{
    for (int i = 0; i < BYTES; ++i)
        bits_[i] = static_cast<uint8_t>(bits_[i] | set.bits_[i]);
}

void CommandSet::disable_cmd(const CommandSet& set)
{
    for (int i = 0; i < BYTES; ++i)
        bits_[i] = static_cast<uint8_t>(bits_[i] & ~set.bits_[i]);
}

bool CommandSet::is_empty() const
{
    for (uint8_t b : bits_)
        if (b != 0)
            return false;
    return true;
}

bool CommandSet::contains_all(const CommandSet& set) const
{
    // Looks for a bit of `set` missing here, so an empty `set` is contained in every set.
    for (int i = 0; i < BYTES; ++i)
        if ((set.bits_[i] & ~bits_[i]) != 0)
            return false;
    return true;
}

bool CommandSet::intersects(const CommandSet& set) const
{
    // An empty set on either side gives false.
    for (int i = 0; i < BYTES; ++i)
        if ((set.bits_[i] & bits_[i]) != 0)
            return true;
    return false;
}

CommandSet CommandSet::operator|(const CommandSet& other) const
{
    CommandSet s = *this;
    s.enable_cmd(other);
    return s;
}

CommandSet CommandSet::operator&(const CommandSet& other) const
{
    CommandSet s;
    for (int i = 0; i < BYTES; ++i)
        s.bits_[i] = static_cast<uint8_t>(bits_[i] & other.bits_[i]);
    return s;
}

} // namespace corvane
