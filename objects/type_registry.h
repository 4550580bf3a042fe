// The registry of storable classes: each one's 16-bit stream type id, its
// class, its load constructor and its store operation. A stream writes an
// object as the id of its exact class followed by what `store` writes, and
// reads one back by building the class registered under the id it finds.
#pragma once

#include <cstdint>
#include <typeinfo>

namespace corvane {

class BaseObject;
class Stream;

// One storable class. Records are static and live as long as the program;
// `next` belongs to the registry.
struct StreamRegistration {
    uint16_t type_id;                         // never 0, which stands for the null object
    const std::type_info* class_link;         // objects of exactly this class are written as `type_id`
    BaseObject* (*load)(Stream& s);           // builds the class from the fields `store` wrote
    void (*store)(const BaseObject* object, Stream& s);
    StreamRegistration* next;
};

// Adds a static record in front of the registry. A record with id 0 or
// without its operations, an id already registered, or a class already
// registered under another id is a programming error: run-time error 212.
void register_type(StreamRegistration& record);

// The record registered under `type_id`, or for exactly the class `cls`
// (not a base of it); null when there is none.
const StreamRegistration* find_registration(uint16_t type_id);
const StreamRegistration* find_registration(const std::type_info& cls);

// The most recent registration, the others following through `next`; null
// while nothing is registered.
const StreamRegistration* last_registration();

// Forget every registration: start-up of a new program on a fresh machine.
void reset_type_registry();

// The record of class T under `type_id`: T's load constructor (T(Stream&))
// and its `store(Stream&) const`. A class whose stored form is its base's
// inherits `store` and gives itself a load constructor that only calls the
// base's, so the id it is registered under still decides what is built.
template <class T>
StreamRegistration stream_registration(uint16_t type_id)
{
    return StreamRegistration{
        type_id,
        &typeid(T),
        [](Stream& s) -> BaseObject* { return new T(s); },
        [](const BaseObject* object, Stream& s) { static_cast<const T*>(object)->store(s); },
        nullptr,
    };
}

// Registers class T under TypeId with a record of its own, kept for the
// rest of the program: one line per class in a registering operation,
//     register_class<PuzzleView, TYPE_ID_PUZZLE_VIEW>();
template <class T, uint16_t TypeId>
void register_class()
{
    static StreamRegistration record = stream_registration<T>(TypeId);
    register_type(record);
}

} // namespace corvane
