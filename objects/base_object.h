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

    // noexcept: a failed allocation may give null (see the heap hook), and
    // then no constructor runs.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block, size_t bytes);
};

} // namespace corvane
