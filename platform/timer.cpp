#include "platform/timer.h"

#include "platform/machine.h"

namespace pc {

Timer::Timer(Machine& machine) : machine_(machine) { (void)machine_; }
Timer::~Timer() = default;

void Timer::catch_up() {}

} // namespace pc
