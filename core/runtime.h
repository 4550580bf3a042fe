// The language runtime the framework stands on: program exit with its chain
// of exit routines, run-time errors, the program's command line and random
// numbers.
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

using ExitRoutine = void (*)();

// Exit routines run last-registered first when the program ends, however it
// ends (halt, run-time error, return from the program's main).
void add_exit_routine(ExitRoutine routine);

// End the program: run the exit chain, then DOS function 0x4C with the code.
[[noreturn]] void halt(int exit_code);

// Stop with a run-time error: "Runtime error N." on the console, exit code N.
inline constexpr int RTE_HEAP_OVERFLOW = 203;
inline constexpr int RTE_ABSTRACT_CALL = 211;
inline constexpr int RTE_STREAM_REGISTRATION = 212;
inline constexpr int RTE_COLLECTION_INDEX = 213;
inline constexpr int RTE_COLLECTION_OVERFLOW = 214;
[[noreturn]] void run_error(int error_number);

// The command line of the program, from its program segment prefix: the
// count of arguments and each one (0 is the program's own path).
int param_count();
std::string param_str(int index);

// The runtime's random numbers: a linear congruential generator whose
// seed `randomize` takes from the DOS clock (hours, minutes, seconds and
// hundredths). `random(range)` answers 0 to range - 1, and 0 for a range
// of 0.
void randomize();
uint16_t random(uint16_t range);
extern uint32_t rand_seed;

// Forget the exit chain; start-up of a new program on a fresh machine (tests).
void reset_runtime();

} // namespace corvane
