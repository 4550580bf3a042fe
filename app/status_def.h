// The entries of the status line and the definitions that group them by
// a range of help contexts, with their builders. Chains are built from the
// last element backwards; a definition owns its entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "objects/owned_string.h"

namespace corvane {

struct StatusItem {
    StatusItem* next = nullptr;
    OwnedString* text = nullptr;   // owned; absent: a key that is never drawn
    uint16_t key_code = 0;
    uint16_t command = 0;

    // A failed request gives null, and the builders then make nothing.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block, size_t bytes);
};

struct StatusDef {
    StatusDef* next = nullptr;
    uint16_t min = 0;              // the help contexts min..max, inclusive
    uint16_t max = 0;
    StatusItem* items = nullptr;   // owned

    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block, size_t bytes);
};

StatusItem* new_status_key(std::string_view text, uint16_t key_code, uint16_t command, StatusItem* next);
// Takes over `items`; without memory for the record they are freed and
// the answer is `next`.
StatusDef* new_status_def(uint16_t min, uint16_t max, StatusItem* items, StatusDef* next);

// Frees a chain of entries with their texts, or of definitions with theirs.
void dispose_status_items(StatusItem* items);
void dispose_status_defs(StatusDef* defs);

} // namespace corvane
