// Objects in their type envelope: the id of the exact class, the class's
// fields, the null object, ids and classes nobody registered, readers that
// take only the class they expect, damaged and too deeply nested objects,
// and the registrations that are programming errors.
#include <gtest/gtest.h>

#include <vector>

#include "core/heap.h"
#include "heap_fixture.h"
#include "objects/stream.h"
#include "objects/type_registry.h"
#include "tests/support/memory_stream.h"

namespace corvane::testing {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t TYPE_ID_COUNTER = 900;      // 0x0384
constexpr uint16_t TYPE_ID_TALL_COUNTER = 901; // 0x0385
constexpr uint16_t TYPE_ID_BOX = 902;          // 0x0386

int live_objects = 0;

// A storable object with one 16-bit field.
class Counter : public BaseObject {
public:
    explicit Counter(uint16_t v) : value(v) { ++live_objects; }
    explicit Counter(Stream& s) : value(s.read16()) { ++live_objects; }
    ~Counter() override { --live_objects; }
    void store(Stream& s) const { s.write16(value); }

    uint16_t value;
};

// Stored exactly as a Counter, registered under an id of its own.
class TallCounter : public Counter {
public:
    explicit TallCounter(uint16_t v) : Counter(v) {}
    explicit TallCounter(Stream& s) : Counter(s) {}
};

// Holds one object of any class, stored inside it.
class Box : public BaseObject {
public:
    explicit Box(BaseObject* content) : inner(content) { ++live_objects; }
    explicit Box(Stream& s) : inner(s.get()) { ++live_objects; }
    ~Box() override
    {
        if (inner)
            inner->destroy();
        --live_objects;
    }
    void store(Stream& s) const { s.put(inner); }

    BaseObject* inner;
};

class Unregistered : public BaseObject {};

// Storable, but registered only by the cases that must fail.
class Spare : public Counter {
public:
    using Counter::Counter;
};

class TypeRegistryTest : public HeapTest {
protected:
    TypeRegistryTest()
    {
        live_objects = 0;
        reset_type_registry();
        register_class<Counter, TYPE_ID_COUNTER>();
        register_class<TallCounter, TYPE_ID_TALL_COUNTER>();
        register_class<Box, TYPE_ID_BOX>();
    }
    ~TypeRegistryTest() override { reset_type_registry(); }
};

TEST_F(TypeRegistryTest, NullObjectIsTwoZeroBytes)
{
    MemoryStream s;
    s.put(nullptr);
    EXPECT_EQ(s.bytes, (Bytes{0, 0}));
    s.seek(0);
    EXPECT_EQ(s.get(), nullptr);
    EXPECT_EQ(s.status, STREAM_OK);
}

TEST_F(TypeRegistryTest, ObjectsTravelUnderTheIdOfTheirExactClass)
{
    Counter plain(7);
    TallCounter tall(8);
    Box box(new Counter(9));
    MemoryStream s;
    s.put(&plain);
    s.put(&tall);
    s.put(&box);
    EXPECT_EQ(s.bytes, (Bytes{0x84, 0x03, 7, 0,  // Counter
                              0x85, 0x03, 8, 0,  // TallCounter: the counter's field under its own id
                              0x86, 0x03,        // Box
                              0x84, 0x03, 9, 0}));

    s.seek(0);
    BaseObject* objects[3] = {s.get(), s.get(), s.get()};
    ASSERT_EQ(s.status, STREAM_OK);
    ASSERT_TRUE(objects[0] && objects[1] && objects[2]);
    EXPECT_EQ(typeid(*objects[0]), typeid(Counter));
    // The id read decides what is built: a tall counter, not its base.
    EXPECT_EQ(typeid(*objects[1]), typeid(TallCounter));
    EXPECT_EQ(static_cast<Counter*>(objects[1])->value, 8);
    auto* loaded_box = dynamic_cast<Box*>(objects[2]);
    ASSERT_NE(loaded_box, nullptr);
    ASSERT_NE(dynamic_cast<Counter*>(loaded_box->inner), nullptr);
    EXPECT_EQ(static_cast<Counter*>(loaded_box->inner)->value, 9);
    for (BaseObject* o : objects)
        o->destroy();
}

TEST_F(TypeRegistryTest, UnknownIdGivesNullAndTheIdInTheStatus)
{
    MemoryStream s(Bytes{0x39, 0x30, 1, 0, 0x84, 0x03, 2, 0});
    EXPECT_EQ(s.get(), nullptr);
    EXPECT_EQ(s.status, STREAM_GET_ERROR);
    EXPECT_EQ(s.error_info, 12345);
    // Nothing after an unknown object can be found; later reads give nothing.
    EXPECT_EQ(s.get(), nullptr);
    EXPECT_EQ(live_objects, 0);
}

TEST_F(TypeRegistryTest, UnregisteredClassIsNotWrittenAtAll)
{
    Counter before(1);
    Unregistered nobody;
    MemoryStream s;
    s.put(&before);
    s.put(&nobody);
    EXPECT_EQ(s.status, STREAM_PUT_ERROR);
    EXPECT_EQ(s.bytes, (Bytes{0x84, 0x03, 1, 0}));
}

TEST_F(TypeRegistryTest, ReaderTakesOnlyTheClassItExpects)
{
    Counter plain(3);
    TallCounter tall(4);
    {
        MemoryStream s;
        s.put(&plain);
        s.seek(0);
        EXPECT_EQ(s.get_as<TallCounter>(), nullptr);
        EXPECT_EQ(s.status, STREAM_READ_ERROR);
        EXPECT_EQ(live_objects, 2) << "the plain counter read was destroyed";
    }
    {
        MemoryStream s;
        s.put(&tall);
        s.seek(0);
        Counter* c = s.get_as<Counter>();
        ASSERT_NE(c, nullptr) << "a derived class is what its base's reader expects";
        EXPECT_EQ(s.status, STREAM_OK);
        EXPECT_EQ(c->value, 4);
        c->destroy();
    }
}

// Every prefix of a nested object is a damaged object: nothing is handed
// out and nothing is left on the heap.
TEST_F(TypeRegistryTest, DamagedObjectIsDestroyedWhereverItIsCut)
{
    Box whole(new Box(new TallCounter(0x1234)));
    MemoryStream full;
    full.put(&whole);
    ASSERT_EQ(full.bytes.size(), 2u + 2 + 2 + 2);
    size_t heap_before = heap_free_bytes();
    int live_before = live_objects;
    for (size_t cut = 0; cut < full.bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        MemoryStream s(Bytes(full.bytes.begin(), full.bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_EQ(s.get(), nullptr);
        EXPECT_EQ(s.status, STREAM_READ_ERROR);
        EXPECT_EQ(live_objects, live_before);
        EXPECT_EQ(heap_free_bytes(), heap_before);
    }
}

TEST_F(TypeRegistryTest, NestingIsCappedAtThirtyTwoLevels)
{
    auto nested_boxes = [](int levels) {
        Bytes bytes;
        for (int i = 0; i < levels; ++i)
            bytes.insert(bytes.end(), {0x86, 0x03});
        bytes.insert(bytes.end(), {0, 0});
        return bytes;
    };
    size_t heap_before = heap_free_bytes();
    {
        MemoryStream s(nested_boxes(MAX_OBJECT_NESTING));
        BaseObject* deepest_allowed = s.get();
        EXPECT_NE(deepest_allowed, nullptr);
        EXPECT_EQ(s.status, STREAM_OK);
        deepest_allowed->destroy();
    }
    {
        MemoryStream s(nested_boxes(MAX_OBJECT_NESTING + 1));
        EXPECT_EQ(s.get(), nullptr);
        EXPECT_EQ(s.status, STREAM_READ_ERROR);
    }
    {
        // Far deeper than the cap: refused without following it down.
        MemoryStream s(nested_boxes(100000));
        EXPECT_EQ(s.get(), nullptr);
        EXPECT_EQ(s.status, STREAM_READ_ERROR);
    }
    EXPECT_EQ(live_objects, 0);
    EXPECT_EQ(heap_free_bytes(), heap_before);
}

TEST_F(TypeRegistryTest, NoObjectIsBuiltWhileMemoryIsLow)
{
    MemoryStream s(Bytes{0x84, 0x03, 5, 0});
    set_heap_end(heap_top());
    EXPECT_EQ(s.get(), nullptr);
    EXPECT_EQ(s.status, STREAM_READ_ERROR);
    EXPECT_EQ(live_objects, 0);
}

TEST_F(TypeRegistryTest, RecordsAreFoundByIdAndByExactClass)
{
    const StreamRegistration* by_id = find_registration(TYPE_ID_TALL_COUNTER);
    ASSERT_NE(by_id, nullptr);
    EXPECT_EQ(*by_id->class_link, typeid(TallCounter));
    EXPECT_EQ(find_registration(typeid(TallCounter)), by_id);
    EXPECT_EQ(find_registration(typeid(Unregistered)), nullptr);
    EXPECT_EQ(find_registration(uint16_t{903}), nullptr);
}

using TypeRegistryDeathTest = TypeRegistryTest;

TEST_F(TypeRegistryDeathTest, BadRegistrationsStopWithRunTimeError212)
{
    struct Case {
        const char* name;
        void (*registration)();
    };
    const Case cases[] = {
        {"the same class again", [] { register_class<Counter, TYPE_ID_COUNTER>(); }},
        {"another class under a taken id", [] { register_class<Spare, TYPE_ID_BOX>(); }},
        {"a class under a second id", [] { register_class<Counter, 903>(); }},
        {"the id of the null object", [] { register_class<Spare, 0>(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EXIT(test.registration(), ::testing::ExitedWithCode(212), "");
    }
}

} // namespace
} // namespace corvane::testing
