// The root of the class tree. Objects live on the runtime's heap inside the
// memory image, so running short of memory is the machine's, not the host's.
#pragma once

#include <cstddef>

namespace corvane {

class BaseObject {
public:
    BaseObject() = default;
    virtual ~BaseObject() = default;
    BaseObject(const BaseObject&) = delete;
    BaseObject& operator=(const BaseObject&) = delete;

    // Slot 0 of every class: take the object down and free it. What an
    // object must do first (a view leaves the screen and its owner) is its
    // class's business; code that holds only a BaseObject, such as a stream
    // refusing what it has read, calls this and never `delete`.
    virtual void destroy() { delete this; }

    // noexcept: a failed allocation may give null (see the heap hook), and
    // then no constructor runs.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block, size_t bytes);
};

} // namespace corvane
