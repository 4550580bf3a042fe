// The storable classes of the view framework and of the application layer:
// each one's stream type id, class identity, load constructor and store
// operation, and the two registering operations a program calls at start.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <vector>

namespace corvane {

class BaseObject;
class Stream;

// One storable class, as the type registry takes it: objects of exactly
// `class_link` are written as `type_id` and then `store`'s fields, and read
// back by `load`. Records are static and never change.
struct TypeRecord {
    uint16_t type_id;
    const std::type_info* class_link;
    BaseObject* (*load)(Stream& s);
    void (*store)(const BaseObject* object, Stream& s);
};

// The views' classes (ids 1 to 7) and the application's (30 and 31), in
// registration order. Until the type registry exists, registering only
// appends the records to `registered_types`, from which the registry takes
// them; nothing is looked up there.
void register_view_types();
// The menu bar, menu box and status line (ids 40 to 42).
void register_menu_types();
void register_app_types();
const std::vector<const TypeRecord*>& registered_types();

// For the registering operations of the layers above: one record more.
void register_type_record(const TypeRecord& record);

// The record of class T: its load constructor and its store operation.
template <class T>
constexpr TypeRecord record_of(uint16_t type_id)
{
    return TypeRecord{
        type_id,
        &typeid(T),
        [](Stream& s) -> BaseObject* { return new T(s); },
        [](const BaseObject* object, Stream& s) { static_cast<const T*>(object)->store(s); },
    };
}

} // namespace corvane
