// The chains a colour dialog is built from: named groups (the desktop, the
// menus, a kind of window), each with named items that edit one entry of
// the application palette apiece.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "objects/heap_record.h"
#include "objects/owned_string.h"

namespace corvane {

// The records and their names come from the memory reserve's checked
// allocation: a table of some seventy items is larger than the reserve, so
// it must be refused while memory is low rather than stop the program.
struct ColorItem : HeapRecord {
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block, size_t bytes) { HeapRecord::operator delete(block, bytes); }

    OwnedString* name = nullptr;  // owning
    uint8_t index = 0;            // the palette entry it edits, from 1
    ColorItem* next = nullptr;    // owning
};

struct ColorGroup : HeapRecord {
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block, size_t bytes) { HeapRecord::operator delete(block, bytes); }

    OwnedString* name = nullptr;   // owning
    ColorItem* items = nullptr;    // owning
    ColorGroup* next = nullptr;    // owning
};

// One record with a copy of `name` in front of `next`. Without memory for
// it, or with memory low, the chains given are freed and the answer is
// null, so a table built from nested calls leaks nothing when the heap
// runs out.
ColorItem* color_item(std::string_view name, uint8_t index, ColorItem* next);
ColorGroup* color_group(std::string_view name, ColorItem* items, ColorGroup* next);

// Every record of the chain, with its name (and a group's items).
void free_color_items(ColorItem* items);
void free_color_groups(ColorGroup* groups);

// The number of records in a chain, and the record at a position from 0
// (null past the end).
int color_item_count(const ColorItem* items);
int color_group_count(const ColorGroup* groups);
ColorItem* color_item_at(ColorItem* items, int position);
ColorGroup* color_group_at(ColorGroup* groups, int position);

// A group's or an item's name as a list shows it: at most `max_length`
// characters.
std::string list_text(const OwnedString* name, int max_length);

} // namespace corvane
