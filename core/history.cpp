#include "core/history.h"

#include <cstring>

#include "core/heap.h"

namespace corvane {

uint16_t history_size = 1024;
uint8_t* history_block = nullptr;
uint16_t history_used = 0;

namespace {

constexpr size_t STRING_MAX_LENGTH = 255;
// Records follow the leading empty string at offset 0.
constexpr uint16_t FIRST_RECORD = 1;

// The size the block was made with, so that a later change of
// history_size cannot make the store write past its end.
uint16_t block_size = 0;
uint32_t block_heap_generation = 0;

uint16_t record_size(uint16_t at)
{
    return static_cast<uint16_t>(HISTORY_RECORD_OVERHEAD + history_block[at + 2]);
}

// The first record of `channel` starting at or after the record at `at`,
// or history_used when there is none: the walk from newest to oldest.
uint16_t seek(uint8_t channel, uint16_t at)
{
    while (at < history_used) {
        if (history_block[at + 1] == channel)
            return at;
        at = static_cast<uint16_t>(at + record_size(at));
    }
    return history_used;
}

uint16_t next_of(uint8_t channel, uint16_t at)
{
    return seek(channel, static_cast<uint16_t>(at + record_size(at)));
}

std::string_view record_text(uint16_t at)
{
    return {reinterpret_cast<const char*>(history_block + at + HISTORY_RECORD_OVERHEAD), history_block[at + 2]};
}

void remove_record(uint16_t at)
{
    uint16_t size = record_size(at);
    std::memmove(history_block + at, history_block + at + size, history_used - at - size);
    history_used = static_cast<uint16_t>(history_used - size);
}

// The oldest record starts at the nearest marker before the end: channel
// ids, lengths and characters are never 0.
void drop_oldest_record()
{
    uint16_t at = static_cast<uint16_t>(history_used - 1);
    while (at > 0 && history_block[at] != 0)
        --at;
    history_used = at < FIRST_RECORD ? FIRST_RECORD : at;
}

bool block_is_ours()
{
    return history_block && block_heap_generation == heap_generation();
}

} // namespace

void start_history()
{
    stop_history();
    if (history_size == 0)
        return;
    history_block = static_cast<uint8_t*>(heap_get(history_size));
    if (!history_block)
        return;
    block_size = history_size;
    block_heap_generation = heap_generation();
    clear_history();
}

void stop_history()
{
    // A block from a heap set up afresh since (a new program) is gone already.
    if (block_is_ours())
        heap_free(history_block, block_size);
    history_block = nullptr;
    history_used = 0;
    block_size = 0;
}

void clear_history()
{
    if (!block_is_ours())
        return;
    history_block[0] = 0;
    history_used = FIRST_RECORD;
}

void add_history_entry(uint8_t channel, std::string_view text)
{
    if (!block_is_ours() || channel == 0 || text.empty())
        return;
    text = text.substr(0, STRING_MAX_LENGTH);
    uint16_t size = static_cast<uint16_t>(HISTORY_RECORD_OVERHEAD + text.size());
    if (text.find('\0') != std::string_view::npos || FIRST_RECORD + size >= block_size)
        return;

    for (uint16_t at = seek(channel, FIRST_RECORD); at < history_used;) {
        if (record_text(at) == text) {
            remove_record(at);
            at = seek(channel, at);
        } else {
            at = next_of(channel, at);
        }
    }
    while (history_used + size >= block_size)
        drop_oldest_record();

    std::memmove(history_block + FIRST_RECORD + size, history_block + FIRST_RECORD, history_used - FIRST_RECORD);
    history_used = static_cast<uint16_t>(history_used + size);
    uint8_t* record = history_block + FIRST_RECORD;
    record[0] = 0;
    record[1] = channel;
    record[2] = static_cast<uint8_t>(text.size());
    std::memcpy(record + HISTORY_RECORD_OVERHEAD, text.data(), text.size());
}

uint16_t history_entry_count(uint8_t channel)
{
    if (!block_is_ours())
        return 0;
    uint16_t count = 0;
    for (uint16_t at = seek(channel, FIRST_RECORD); at < history_used; at = next_of(channel, at))
        ++count;
    return count;
}

std::string history_entry(uint8_t channel, uint16_t index)
{
    if (!block_is_ours())
        return {};
    for (uint16_t at = seek(channel, FIRST_RECORD); at < history_used; at = next_of(channel, at)) {
        if (index-- == 0)
            return std::string(record_text(at));
    }
    return {};
}

} // namespace corvane
