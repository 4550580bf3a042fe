// The entries of the status line and the definitions that group them by
// a range of help contexts, with their builders. Chains are built from the
// last element backwards; a definition owns its entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "objects/heap_record.h"
#include "objects/owned_string.h"

namespace corvane {

struct StatusItem : HeapRecord {
    StatusItem* next = nullptr;
    OwnedString* text = nullptr;   // owned; absent: a key that is never drawn
    uint16_t key_code = 0;
    uint16_t command = 0;
};

struct StatusDef : HeapRecord {
    StatusDef* next = nullptr;
    uint16_t min = 0;              // the help contexts min..max, inclusive
    uint16_t max = 0;
    StatusItem* items = nullptr;   // owned
};

StatusItem* new_status_key(std::string_view text, uint16_t key_code, uint16_t command, StatusItem* next);
// Takes over `items`; without memory for the record they are freed and
// the answer is `next`.
StatusDef* new_status_def(uint16_t min, uint16_t max, StatusItem* items, StatusDef* next);

// Frees a chain of entries with their texts, or of definitions with theirs.
void dispose_status_items(StatusItem* items);
void dispose_status_defs(StatusDef* defs);

} // namespace corvane
