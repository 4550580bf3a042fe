// The system's one container: a growable array of untyped item pointers with
// a fixed maximum size. What an item is, and how it is freed, read and
// written, is decided by the virtual operations; a plain collection holds
// objects and destroys them with itself.
#pragma once

#include <cstdint>

#include "objects/base_object.h"

namespace corvane {

class Stream;

// The largest number of 4-byte pointers one allocation of the 16-bit
// machine holds; no collection grows beyond it.
inline constexpr int MAX_COLLECTION_SIZE = 16380;

// Codes given to `report_error`; the base rule stops the program with
// run-time error 212 - code (213 and 214).
inline constexpr int16_t COLLECTION_INDEX_ERROR = -1;     // info: the index
inline constexpr int16_t COLLECTION_OVERFLOW_ERROR = -2;  // info: the count

inline constexpr uint16_t TYPE_ID_COLLECTION = 50;

class Collection : public BaseObject {
public:
    void** items = nullptr;  // owned array of `capacity` slots; null while capacity is 0
    int16_t count = 0;
    int16_t capacity = 0;
    int16_t growth = 0;      // slots added when an insertion finds the array full

    Collection(int16_t initial_capacity, int16_t growth);
    explicit Collection(Stream& s);

    // Virtual operations in slot order. A class that overrides dispose_item
    // must call dispose_all in its own destructor: by the time this one runs
    // the derived part is gone and only the base rule would apply.
    ~Collection() override;
    virtual void report_error(int16_t code, int16_t info) const;
    virtual void dispose_item(void* item);
    virtual void* read_item(Stream& s);
    virtual int16_t index_of(void* item) const;
    virtual void insert(void* item);
    virtual void write_item(Stream& s, void* item) const;
    virtual void set_capacity(int16_t n);

    void store(Stream& s) const;

    // Bad indexes go to report_error; if it returns, `at` gives null and the
    // others do nothing.
    void* at(int16_t index) const;
    void put_at(int16_t index, void* item);
    void insert_at(int16_t index, void* item);

    // Taking items out without freeing them: they become the caller's.
    void remove_at(int16_t index);
    void remove(void* item);
    void remove_all();

    // Taking items out and freeing them with dispose_item.
    void dispose_at(int16_t index);
    void dispose(void* item);
    void dispose_all();

    // Calls the action once per item from index 0 upward, for the items
    // present when the call began (fewer if the action removes some).
    template <typename Action>
    void for_each(Action action) const
    {
        int16_t n = count;
        for (int16_t i = 0; i < n && i < count; ++i)
            action(items[i]);
    }

    // The first item, from index 0 upward, for which the test holds, or null.
    template <typename Test>
    void* first_that(Test test) const
    {
        for (int16_t i = 0; i < count; ++i) {
            if (test(items[i]))
                return items[i];
        }
        return nullptr;
    }

protected:
    // For the load constructors of derived classes, which call `load` from
    // their own body so that read_item is already theirs.
    Collection() = default;
    void load(Stream& s);
};

} // namespace corvane
