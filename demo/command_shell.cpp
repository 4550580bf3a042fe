#include "demo/command_shell.h"

#include <cstdint>
#include <string>

#include "app/app_base.h"
#include "core/console.h"
#include "core/event_manager.h"
#include "core/heap.h"
#include "core/memory.h"
#include "core/screen.h"
#include "core/system_handlers.h"
#include "demo/dos_paths.h"
#include "demo/saved_vectors.h"
#include "platform/dos_layout.h"
#include "platform/memory.h"
#include "platform/pc.h"

namespace codemo {

using namespace corvane;

namespace {

// DOS's parameter block for running a program: the environment segment
// (0: a copy of ours), then far pointers to the command tail and to the two
// file control blocks. The empty tail (a count of 0 and the CR) follows it.
constexpr uint16_t EXEC_BLOCK_SIZE = 16;
constexpr uint16_t EXEC_TAIL_POINTER = 2;
constexpr uint16_t EXEC_FCB1_POINTER = 6;
constexpr uint16_t EXEC_FCB2_POINTER = 10;
constexpr uint16_t EXEC_TAIL = 14;
constexpr uint16_t PSP_FCB1 = 0x5C;
constexpr uint16_t PSP_FCB2 = 0x6C;

void poke_far_pointer(uint32_t at, pc::FarPtr p)
{
    pc::poke16(at, p.off);
    pc::poke16(at + 2, p.seg);
}

// The block lives on the heap, in the memory image, where DOS reads it
// through ES:BX.
void* make_exec_block()
{
    void* block = alloc_checked(EXEC_BLOCK_SIZE);
    if (!block)
        return nullptr;
    pc::FarPtr at = to_far(block);
    uint32_t base = at.linear();
    pc::poke16(base, 0);
    poke_far_pointer(base + EXEC_TAIL_POINTER, pc::FarPtr{static_cast<uint16_t>(at.off + EXEC_TAIL), at.seg});
    poke_far_pointer(base + EXEC_FCB1_POINTER, pc::FarPtr{PSP_FCB1, pc::PROGRAM_PSP_SEGMENT});
    poke_far_pointer(base + EXEC_FCB2_POINTER, pc::FarPtr{PSP_FCB2, pc::PROGRAM_PSP_SEGMENT});
    pc::poke8(base + EXEC_TAIL, 0);
    pc::poke8(base + EXEC_TAIL + 1, '\r');
    return block;
}

void run_shell_program(void* block)
{
    std::string shell = get_env("COMSPEC");
    if (shell.empty())
        return;
    pc::Regs r;
    r.ax = 0x4B00;
    r.host_buffer = shell.data();
    r.host_buffer_size = shell.size() + 1;
    if (block) {
        pc::FarPtr at = to_far(block);
        r.es = at.seg;
        r.bx = at.off;
    }
    pc::int86(0x21, r);
}

} // namespace

void run_command_shell()
{
    // Made before the block shrinks, so that it lies below the new top.
    void* block = make_exec_block();

    stop_system_handlers();
    stop_events();
    stop_video();
    release_all_cache_buffers();
    resize_program_block(heap_top());
    print_to_stdout(SHELL_MESSAGE);

    swap_vectors();
    run_shell_program(block);
    swap_vectors();

    resize_program_block(heap_end());
    start_memory();
    start_video();
    start_events();
    start_system_handlers();

    if (block)
        heap_free(block, EXEC_BLOCK_SIZE);
    if (application)
        application->redraw();
}

} // namespace codemo
