// A fresh PC with a virtual clock and an empty heap for every test of the
// objects layer, and an object whose destruction can be counted.
#pragma once

#include <gtest/gtest.h>

#include "core/heap.h"
#include "objects/base_object.h"
#include "platform/machine.h"

namespace corvane::testing {

inline pc::MachineConfig virtual_clock_config()
{
    pc::MachineConfig config;
    config.clock = pc::ClockKind::VIRTUAL;
    return config;
}

class HeapTest : public ::testing::Test {
protected:
    HeapTest() { init_heap(); }

    pc::Machine machine{virtual_clock_config()};
};

// Counts its destructions in a counter the test owns.
class Tracked : public BaseObject {
public:
    Tracked(int id, int* destroyed) : id(id), destroyed_(destroyed) {}
    ~Tracked() override { ++*destroyed_; }

    int id;

private:
    int* destroyed_;
};

} // namespace corvane::testing
