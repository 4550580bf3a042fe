#include "objects/type_registry.h"

#include "core/runtime.h"

namespace corvane {

namespace {
// The most recently registered record; the list runs through `next`.
StreamRegistration* registry_head = nullptr;
}

void register_type(StreamRegistration& record)
{
    if (record.type_id == 0 || !record.class_link || !record.load || !record.store)
        run_error(RTE_STREAM_REGISTRATION);
    for (const StreamRegistration* r = registry_head; r; r = r->next) {
        // The same record twice is caught here too: its id is already in.
        if (r->type_id == record.type_id || *r->class_link == *record.class_link)
            run_error(RTE_STREAM_REGISTRATION);
    }
    record.next = registry_head;
    registry_head = &record;
}

const StreamRegistration* find_registration(uint16_t type_id)
{
    for (const StreamRegistration* r = registry_head; r; r = r->next) {
        if (r->type_id == type_id)
            return r;
    }
    return nullptr;
}

const StreamRegistration* find_registration(const std::type_info& cls)
{
    for (const StreamRegistration* r = registry_head; r; r = r->next) {
        if (*r->class_link == cls)
            return r;
    }
    return nullptr;
}

const StreamRegistration* last_registration()
{
    return registry_head;
}

void reset_type_registry()
{
    registry_head = nullptr;
}

} // namespace corvane
