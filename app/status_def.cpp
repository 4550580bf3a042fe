/*
 * Builds and frees the chains of status entries and definitions. The builders put a new record in
 * front of `next`, so nested calls make a chain, and the dispose functions free it from the front.
 */
#include "app/status_def.h"

namespace corvane {

StatusItem* new_status_key(std::string_view text, uint16_t key_code, uint16_t command, StatusItem* next)
{
    auto* item = new StatusItem;
    // Without memory the entry is dropped and the rest of the chain survives.
    if (!item)
        return next;
    item->next = next;
    item->text = own_string(text);
    item->key_code = key_code;
    item->command = command;
    return item;
}

StatusDef* new_status_def(uint16_t min, uint16_t max, StatusItem* items, StatusDef* next)
{
    auto* def = new StatusDef;
    if (!def) {
        dispose_status_items(items);
        return next;
    }
    def->next = next;
    def->min = min;
    def->max = max;
    def->items = items;
    return def;
}

void dispose_status_items(StatusItem* items)
{
    while (items) {
        // Read before the delete, which ends the record holding the link.
        StatusItem* after = items->next;
        free_string(items->text);
        delete items;
        items = after;
    }
}

void dispose_status_defs(StatusDef* defs)
{
    while (defs) {
        StatusDef* after = defs->next;
        dispose_status_items(defs->items);
        delete defs;
        defs = after;
    }
}

} // namespace corvane
