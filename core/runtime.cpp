#include "core/runtime.h"

#include <vector>

#include "core/console.h"
#include "platform/dos_layout.h"
#include "platform/pc.h"

namespace corvane {

namespace {
std::vector<ExitRoutine>& exit_chain()
{
    static std::vector<ExitRoutine> chain;
    return chain;
}

// The command tail at PSP:0x80 as DOS left it: a count byte, the text, CR.
std::vector<std::string> command_tail_words()
{
    uint32_t tail = pc::linear(pc::PROGRAM_PSP_SEGMENT, 0x80);
    int length = pc::peek8(tail);
    std::vector<std::string> words;
    std::string word;
    for (int i = 0; i < length && i < 127; ++i) {
        char c = static_cast<char>(pc::peek8(tail + 1 + static_cast<uint32_t>(i)));
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// The program's path follows the environment strings: a double zero, a
// word count, then the path.
std::string program_path()
{
    uint16_t env_seg = pc::peek16(pc::linear(pc::PROGRAM_PSP_SEGMENT, 0x2C));
    if (env_seg == 0)
        return {};
    uint32_t at = pc::linear(env_seg, 0);
    for (int guard = 0; guard < 32768; ++guard, ++at) {
        if (pc::peek8(at) == 0 && pc::peek8(at + 1) == 0) {
            at += 4;
            std::string path;
            while (char c = static_cast<char>(pc::peek8(at++)))
                path += c;
            return path;
        }
    }
    return {};
}
}

void add_exit_routine(ExitRoutine routine)
{
    exit_chain().push_back(routine);
}

void halt(int exit_code)
{
    auto& chain = exit_chain();
    // An exit routine may halt again; each runs once.
    while (!chain.empty()) {
        ExitRoutine routine = chain.back();
        chain.pop_back();
        routine();
    }
    pc::Regs r;
    r.ax = static_cast<uint16_t>(0x4C00 | (exit_code & 0xFF));
    pc::int86(0x21, r);
    pc::Machine::current().power_off(exit_code & 0xFF);
}

void run_error(int error_number)
{
    print_to_stdout("Runtime error " + std::to_string(error_number) + ".\r\n");
    halt(error_number);
}

int param_count()
{
    return static_cast<int>(command_tail_words().size());
}

std::string param_str(int index)
{
    if (index == 0)
        return program_path();
    auto words = command_tail_words();
    if (index < 1 || index > static_cast<int>(words.size()))
        return {};
    return words[static_cast<size_t>(index - 1)];
}

uint32_t rand_seed = 0;

void randomize()
{
    pc::Regs r;
    r.ax = 0x2C00;   // DOS: get the time
    pc::int86(0x21, r);
    rand_seed = (uint32_t{r.cx} << 16) | r.dx;
}

uint16_t random(uint16_t range)
{
    rand_seed = rand_seed * 1664525u + 1013904223u;
    // The high bits of the seed are the random ones; scale them to the range.
    return static_cast<uint16_t>((uint64_t{rand_seed} * range) >> 32);
}

void reset_runtime()
{
    exit_chain().clear();
    rand_seed = 0;
}

} // namespace corvane
