// Owner ids of graphics views: which ids are taken, which one the line
// primitives draw for, and which owner a pixel's cell belongs to.
#pragma once

#include <array>
#include <cstdint>

namespace corvane {

inline constexpr uint8_t LAST_OWNER_ID = 254;
// Not an owner: every ordinary cell has it, so nothing may draw for it.
inline constexpr uint8_t NO_OWNER_ID = 0;

extern uint8_t current_owner;
extern std::array<uint8_t, 32> used_owner_ids;  // bit (id mod 8) of byte id / 8

// The first free id from 1 up to 254; NO_OWNER_ID when all are taken,
// since handing out one in use would let two views share it and the first
// to release it free it under the other. Marks nothing.
uint8_t alloc_owner_id();
void claim_owner_id(uint8_t id);
void release_owner_id(uint8_t id);
bool is_owner_id_used(uint8_t id);

// The owner of the cell that holds pixel (x, y); 0 outside the owner map.
uint8_t owner_at_pixel(int x, int y);

// Module start-up: no id used, drawing for owner 1.
void clear_owner_ids();

} // namespace corvane
