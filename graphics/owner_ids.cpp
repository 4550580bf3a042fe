/*
 * Keeps the set of taken ids and finds the owner of a pixel's cell. An id from `alloc_owner_id`
 * must be claimed before the next is asked for, or the same one comes back.
 */
#include "graphics/owner_ids.h"

#include "core/screen.h"
#include "graphics/cell_painter.h"
#include "graphics/driver_state.h"

namespace corvane {

uint8_t current_owner = 1;
std::array<uint8_t, 32> used_owner_ids{};

bool is_owner_id_used(uint8_t id)
{
    // Id 10 is bit 2 of byte 1.
    return (used_owner_ids[id >> 3] & (1u << (id & 7))) != 0;
}

uint8_t alloc_owner_id()
{
    for (int id = 1; id <= LAST_OWNER_ID; ++id)
        if (!is_owner_id_used(static_cast<uint8_t>(id)))
            return static_cast<uint8_t>(id);
    return NO_OWNER_ID;
}

void claim_owner_id(uint8_t id)
{
    used_owner_ids[id >> 3] = static_cast<uint8_t>(used_owner_ids[id >> 3] | (1u << (id & 7)));
    current_owner = id;
}

void release_owner_id(uint8_t id)
{
    used_owner_ids[id >> 3] = static_cast<uint8_t>(used_owner_ids[id >> 3] & ~(1u << (id & 7)));
}

uint8_t owner_at_pixel(int x, int y)
{
    if (char_width == 0 || char_height == 0)
        return 0;
    // With 8 x 16 cells and 80 columns, pixel (100, 40) is in row 2, column 12: index 172.
    int index = (y / char_height) * screen_width + x / char_width;
    if (index < 0 || index >= OWNER_MAP_SIZE)
        return 0;
    return owner_map[static_cast<size_t>(index)];
}

void clear_owner_ids()
{
    used_owner_ids.fill(0);
    current_owner = 1;
}

} // namespace corvane
