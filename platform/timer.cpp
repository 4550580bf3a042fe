#include "platform/interrupts.h"
#include "platform/timer.h"

#include "platform/machine.h"

namespace pc {

Timer::Timer(Machine& machine) : machine_(machine), raised_(machine.clock().ticks()) {}

Timer::~Timer() = default;

// One interrupt per tick, however long the program went without an
// interrupt point, so the BIOS count follows the clock exactly.
void Timer::catch_up()
{
    uint64_t due = machine_.clock().ticks();
    while (raised_ < due) {
        ++raised_;
        machine_.raise_irq([this] { interrupt(); });
    }
}

void Timer::interrupt()
{
    Regs regs;
    machine_.int86(INT_TIMER, regs);
}

} // namespace pc
