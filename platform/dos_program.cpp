#include "platform/dos_program.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/builtin_drive.h"
#include "platform/dos.h"
#include "platform/dos_call.h"
#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/dos_layout.h"
#include "platform/interrupts.h"
#include "platform/machine.h"

namespace pc {

namespace {

constexpr uint16_t DOS_BLOCK_PARAGRAPHS = ENVIRONMENT_SEGMENT - 1 - FIRST_MCB_SEGMENT - 1;
constexpr uint16_t LOW_FREE_PARAGRAPHS = (PROGRAM_PSP_SEGMENT - 1) - (ENVIRONMENT_SEGMENT + ENVIRONMENT_PARAGRAPHS) - 1;
static_assert(ENVIRONMENT_SEGMENT > FIRST_MCB_SEGMENT + 1);
static_assert(PROGRAM_PSP_SEGMENT > ENVIRONMENT_SEGMENT + ENVIRONMENT_PARAGRAPHS + 1);

// A program run by execute needs room for its environment and a PSP with
// a little code; with less free memory DOS refuses to load it.
constexpr uint16_t MIN_CHILD_PARAGRAPHS = 0x100;
constexpr char SHELL_FALLBACK[] = "/bin/sh";

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// "D:\DIR\NAME.EXE" -> "D:\DIR"; "D:\NAME.EXE" -> "D:\".
std::string directory_of(const std::string& dos_path)
{
    size_t slash = dos_path.rfind('\\');
    if (slash == std::string::npos)
        return {};
    return slash <= 2 ? dos_path.substr(0, slash + 1) : dos_path.substr(0, slash);
}

// "D:\DIR\NAME.EXE" -> "NAME".
std::string program_name(const std::string& dos_path)
{
    size_t slash = dos_path.rfind('\\');
    std::string name = dos_path.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.substr(0, name.find('.'));
}

} // namespace

DosProgram::DosProgram(Dos& dos) : dos_(dos) {}

void DosProgram::load()
{
    Machine& machine = dos_.machine();
    const MachineConfig& config = machine.config();
    DriveMap& drives = dos_.drives();

    // The program's file is known before any listing, so every name in its
    // directory comes out the same; the arguments' directories then get
    // the first free letters, the program's own the next.
    if (!config.program_path.empty())
        drives.set_program_file(config.program_path);
    for (const std::string& argument : config.arguments) {
        std::string word = drives.dos_path_for(argument);
        if (word.empty())
            continue;
        if (tail_.size() + 1 + word.size() > COMMAND_TAIL_LIMIT)
            break;   // the tail ends with the last whole word that fits
        tail_ += ' ';
        tail_ += word;
    }
    if (!config.program_path.empty())
        dos_path_ = drives.dos_path_for(config.program_path);

    uint16_t end = conventional_end_segment(config.memory_kb);
    uint16_t program_paragraphs = end > PROGRAM_PSP_SEGMENT ? static_cast<uint16_t>(end - PROGRAM_PSP_SEGMENT) : 0;
    DosMemory& memory = dos_.memory();
    memory.add_block(DOS_BLOCK_PARAGRAPHS, MCB_OWNER_DOS, "SD");
    memory.add_block(ENVIRONMENT_PARAGRAPHS, PROGRAM_PSP_SEGMENT);
    memory.add_block(LOW_FREE_PARAGRAPHS, MCB_OWNER_FREE);
    memory.add_block(program_paragraphs, PROGRAM_PSP_SEGMENT, program_name(dos_path_));

    std::string comspec = BUILT_IN_SHELL;
    if (config.shell == ShellKind::HOST) {
        const char* shell = std::getenv("SHELL");
        host_shell_ = shell && *shell ? shell : SHELL_FALLBACK;
        comspec = host_shell_;
    }
    write_environment(ENVIRONMENT_SEGMENT, {"PATH=" + directory_of(dos_path_), "COMSPEC=" + comspec}, dos_path_);
    write_psp(PROGRAM_PSP_SEGMENT, static_cast<uint16_t>(PROGRAM_PSP_SEGMENT + program_paragraphs),
              ENVIRONMENT_SEGMENT, PROGRAM_PSP_SEGMENT, tail_);
}

void DosProgram::write_environment(uint16_t segment, const std::vector<std::string>& variables,
                                   const std::string& own_path)
{
    constexpr size_t capacity = size_t{ENVIRONMENT_PARAGRAPHS} * 16;
    std::string block;
    for (const std::string& v : variables) {
        if (block.size() + v.size() + 1 + 3 + own_path.size() + 1 < capacity)
            block += v + '\0';
    }
    block += '\0';
    block += '\x01';   // one string follows: the program's own path
    block += '\0';
    block += own_path + '\0';
    block.resize(std::min(block.size(), capacity));
    for (size_t i = 0; i < capacity; ++i)
        poke8(linear(segment, static_cast<uint16_t>(i)), i < block.size() ? static_cast<uint8_t>(block[i]) : 0);
}

std::vector<std::string> DosProgram::environment_variables(uint16_t segment)
{
    std::vector<std::string> variables;
    uint32_t at = linear(segment, 0);
    uint32_t end = at + size_t{ENVIRONMENT_PARAGRAPHS} * 16;
    while (at < end && peek8(at) != 0) {
        std::string entry = read_asciiz_at(at, end - at);
        at += static_cast<uint32_t>(entry.size() + 1);
        variables.push_back(std::move(entry));
    }
    return variables;
}

void DosProgram::write_psp(uint16_t psp, uint16_t memory_top, uint16_t environment, uint16_t parent,
                           const std::string& tail)
{
    auto at = [psp](uint16_t off) { return linear(psp, off); };
    for (uint16_t i = 0; i < 0x100; ++i)
        poke8(at(i), 0);
    Machine& machine = dos_.machine();
    poke16(at(PSP_INT20), 0x20CD);
    poke16(at(PSP_MEMORY_TOP), memory_top);
    poke_far(at(PSP_INT22), machine.vector(INT_TERMINATE_ADDRESS));
    poke_far(at(PSP_INT23), machine.vector(INT_CTRL_C));
    poke_far(at(PSP_INT24), machine.vector(INT_CRITICAL_ERROR));
    poke16(at(PSP_PARENT), parent);
    dos_.files().write_job_file_table(psp);
    poke16(at(PSP_ENVIRONMENT), environment);
    poke16(at(PSP_HANDLE_COUNT), DOS_HANDLE_COUNT);
    poke_far(at(PSP_HANDLE_TABLE), FarPtr{0x18, psp});
    poke8(at(PSP_DOS_CALL), 0xCD);   // INT 21h, RETF
    poke8(at(PSP_DOS_CALL + 1), 0x21);
    poke8(at(PSP_DOS_CALL + 2), 0xCB);
    for (uint16_t fcb : {PSP_FCB1, PSP_FCB2}) {
        for (uint16_t i = 1; i <= 11; ++i)
            poke8(at(static_cast<uint16_t>(fcb + i)), ' ');
    }
    size_t count = std::min(tail.size(), COMMAND_TAIL_LIMIT);
    poke8(at(PSP_COMMAND_TAIL), static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i)
        poke8(at(static_cast<uint16_t>(PSP_COMMAND_TAIL + 1 + i)), static_cast<uint8_t>(tail[i]));
    poke8(at(static_cast<uint16_t>(PSP_COMMAND_TAIL + 1 + count)), '\r');
}

std::string DosProgram::environment(const std::string& name) const
{
    uint16_t env = peek16(linear(PROGRAM_PSP_SEGMENT, PSP_ENVIRONMENT));
    for (const std::string& entry : environment_variables(env)) {
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
    }
    return {};
}

uint16_t DosProgram::find_program(const Regs& r, ProgramTarget& target)
{
    std::string text;
    if (!read_asciiz(r, r.ds, r.dx, text))
        return DOSERR_PATH_NOT_FOUND;
    if (text.empty())
        return DOSERR_FILE_NOT_FOUND;
    // A path that starts with a slash is the host's own: only the shell
    // named in COMSPEC, so a program cannot run what lies outside its
    // drives. Anything else is a DOS path on a drive of the PC.
    if (text.front() == '/') {
        if (host_shell_.empty() || text != host_shell_)
            return DOSERR_FILE_NOT_FOUND;
        struct stat st {};
        if (stat(text.c_str(), &st) != 0)
            return DOSERR_FILE_NOT_FOUND;
        if (!S_ISREG(st.st_mode))
            return DOSERR_ACCESS_DENIED;
        target.host_path = text;
        target.dos_path = text;
        return DOSERR_NONE;
    }
    DosPath path;
    if (uint16_t err = dos_.path_argument(r, r.ds, r.dx, LastPart::NAME, DriveAccess::READ, path))
        return err;
    DosEntry entry;
    if (dos_.drives().kind(path.drive) == DriveKind::BUILT_IN) {
        HostPlace place;
        if (uint16_t err = dos_.drives().locate(path, entry, place))
            return err;
        const BuiltInFile* file = built_in_file(entry.dos_name);
        if (!file || !file->program)
            return DOSERR_INVALID_FORMAT;
        target.built_in = file->program;
        target.dos_path = path.text();
        return DOSERR_NONE;
    }
    if (uint16_t err = dos_.drives().find(path, target.host_path, entry))
        return err;
    target.dos_path = path.text();
    return entry.is_directory() ? DOSERR_ACCESS_DENIED : DOSERR_NONE;
}

// The command tail of an execute's parameter block: the text up to its CR,
// never more than the count byte or a tail can hold.
std::string DosProgram::exec_tail(const Regs& r)
{
    std::string tail;
    if (r.es == 0 && r.bx == 0)
        return tail;
    FarPtr at = peek_far(linear(r.es, static_cast<uint16_t>(r.bx + 2)));
    uint32_t base = at.linear();
    size_t count = std::min<size_t>(peek8(base), COMMAND_TAIL_LIMIT + 1);
    for (size_t i = 0; i < count; ++i) {
        char c = static_cast<char>(peek8(static_cast<uint32_t>(base + 1 + i)));
        if (c == '\r')
            break;
        tail += c;
    }
    return tail;
}

std::vector<std::string> DosProgram::split_words(const std::string& tail)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : tail) {
        if (is_blank(c)) {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

void DosProgram::execute(Regs& r)
{
    if (r.al() != 0)
        return dos_fail(r, DOSERR_INVALID_FUNCTION);   // only load-and-run: there is no loader for DOS code
    ProgramTarget target;
    if (uint16_t err = find_program(r, target))
        return dos_fail(r, err);
    std::string tail = exec_tail(r);

    // The child gets a copy of the environment and the largest free block,
    // as DOS would give them, for as long as it runs.
    DosMemory& memory = dos_.memory();
    uint16_t env_segment = 0;
    uint16_t largest = 0;
    if (memory.allocate(ENVIRONMENT_PARAGRAPHS, MCB_OWNER_DOS, env_segment, largest) != DOSERR_NONE)
        return dos_fail(r, DOSERR_NOT_ENOUGH_MEMORY);
    uint16_t child_paragraphs = memory.largest_free();
    uint16_t child_psp = 0;
    if (child_paragraphs < MIN_CHILD_PARAGRAPHS ||
        memory.allocate(child_paragraphs, MCB_OWNER_DOS, child_psp, largest) != DOSERR_NONE) {
        memory.release(env_segment);
        return dos_fail(r, DOSERR_NOT_ENOUGH_MEMORY);
    }
    memory.set_owner(env_segment, child_psp);
    memory.set_owner(child_psp, child_psp);
    uint16_t parent_env = peek16(linear(current_psp_, PSP_ENVIRONMENT));
    write_environment(env_segment, environment_variables(parent_env), target.dos_path);

    Machine& machine = dos_.machine();
    int code = 0;
    if (target.built_in) {
        // DOS gives the child its PSP and DTA, and when it ends takes back
        // the vectors it may have set for Ctrl-C and critical errors.
        write_psp(child_psp, static_cast<uint16_t>(child_psp + child_paragraphs), env_segment, current_psp_, tail);
        FarPtr saved_vectors[] = {machine.vector(INT_TERMINATE_ADDRESS), machine.vector(INT_CTRL_C),
                                  machine.vector(INT_CRITICAL_ERROR)};
        Dos::TransferArea saved_dta = dos_.transfer_area();
        uint16_t parent_psp = std::exchange(current_psp_, child_psp);
        dos_.set_transfer_area(Dos::TransferArea{FarPtr{PSP_COMMAND_TAIL, child_psp}});
        code = target.built_in(ProgramStart{child_psp, env_segment, target.dos_path, tail});
        current_psp_ = parent_psp;
        dos_.set_transfer_area(saved_dta);
        machine.set_vector(INT_TERMINATE_ADDRESS, saved_vectors[0]);
        machine.set_vector(INT_CTRL_C, saved_vectors[1]);
        machine.set_vector(INT_CRITICAL_ERROR, saved_vectors[2]);
    } else {
        code = machine.host().run_host_program(machine, target.host_path, split_words(tail));
    }

    memory.release(child_psp);
    memory.release(env_segment);
    if (code < 0)
        return dos_fail(r, DOSERR_ACCESS_DENIED);
    last_return_ = static_cast<uint16_t>(code & 0xFF);
    dos_succeed(r);
}

void DosProgram::exit(Regs& r)
{
    dos_.terminate(r.al());
}

void DosProgram::return_code(Regs& r)
{
    // AH is the way the child ended (0: normally); DOS hands it out once.
    r.ax = last_return_;
    last_return_ = 0;
}

} // namespace pc
