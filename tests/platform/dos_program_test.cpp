/*
 * Tests what DOS sets up for the program it runs, and how that program starts others and ends.
 * Host paths in config_ become a DOS command tail, environment and drives when boot() builds the
 * machine, and the tests read them back from the PC's memory. Execute calls pass from DOS to a
 * host object, which starts a real process and records what it was given. A program must first
 * shrink its own memory block, or no room is left for a child.
 */
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/dos_call.h"
#include "platform/dos_errors.h"
#include "platform/dos_layout.h"
#include "platform/dos_program.h"
#include "tests/platform/dos_execute.h"
#include "tests/platform/dos_fixture.h"

// POSIX leaves the declaration of environ to the program that uses it.
extern char** environ;

namespace dos_test {

// Runs host programs the way a host must: an argv array, no shell
// between, the exit code handed back.
class SpawningHost : public pc::NullHost {
public:
    // Waits for the child to end and gives its exit code, or -1 when it could not be started or
    // was killed by a signal.
    int run_host_program(pc::Machine&, const std::string& path, const std::vector<std::string>& args) override
    {
        // Recorded before the start, so a test can tell that the host was asked even if the
        // process never ran.
        ran_path = path;
        ran_args = args;
        // The array only borrows pointers into path and args, which both outlive the spawn.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // posix_spawn finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        pid_t pid = 0;
        // posix_spawn returns an error number instead of setting errno, so any nonzero value is a
        // failure.
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            return -1;
        int status = 0;
        // A signal can interrupt the wait, so it is repeated until the child's status has been
        // collected.
        while (waitpid(pid, &status, 0) < 0) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string ran_path;
    std::vector<std::string> ran_args;
};

class ProgramTest : public DosTest {
protected:
    pc::Regs exec(const char* program, const std::string& tail) { return dos_execute(program, tail); }

    // What the runtime does before running a shell: give memory back.
    void shrink_program_block()
    {
        pc::Regs r;
        r.ax = 0x4A00;
        r.es = pc::PROGRAM_PSP_SEGMENT;
        // The size counts paragraphs of 16 bytes: 0x1200 of them are 73,728 bytes, and the memory
        // above becomes free.
        r.bx = 0x1200;
        pc::int86(0x21, r);
        ASSERT_FALSE(r.carry());
    }

    void write_script(const std::string& name, const std::string& body)
    {
        write_file(name, "#!/bin/sh\n" + body + "\n");
        // The host runs a script by its #! line only if the file is executable, which write_file
        // does not make it.
        chmod((root_ / name).c_str(), 0755);
    }

    std::string command_tail()
    {
        // PSP:80h holds the length, the text starts at 81h, and a CR follows it that the length
        // leaves out.
        uint32_t at = pc::linear(pc::PROGRAM_PSP_SEGMENT, 0x80);
        std::string text;
        for (int i = 0; i < pc::peek8(at); ++i)
            text += static_cast<char>(pc::peek8(at + 1 + static_cast<uint32_t>(i)));
        EXPECT_EQ(pc::peek8(at + 1 + static_cast<uint32_t>(text.size())), '\r');
        return text;
    }

    // TearDown drops the machine before this member is destroyed, so the host lasts as long as the
    // machine it was passed to.
    SpawningHost host_;
};

TEST_F(ProgramTest, PspEnvironmentAndCommandTail)
{
    // These folders stand beside the one mounted as C:, not inside it, so the paths in them need
    // drives of their own.
    fs::path elsewhere = root_.string() + "-elsewhere";
    fs::path bin = root_.string() + "-bin";
    fs::create_directories(elsewhere);
    fs::create_directories(bin);
    std::ofstream(elsewhere / "Long File Name.txt") << "x";
    std::ofstream(bin / "codemo") << "";
    write_file("notes.txt", "n");
    // In turn: a file on C:, a long name elsewhere, a wildcard, a missing file with a four-letter
    // extension, and the root itself, for which the empty last part adds just a slash.
    config_.arguments = {(root_ / "notes.txt").string(), (elsewhere / "Long File Name.txt").string(),
                         (root_ / "*.txt").string(), (root_ / "missing.text").string(), (root_ / "").string()};
    config_.program_path = (bin / "codemo").string();
    boot();

    // The second argument's folder takes D:, the program's own E:.
    EXPECT_EQ(command_tail(), " C:\\NOTES.TXT D:\\LONGFI~1.TXT C:\\*.TXT C:\\MISSING.TEX C:\\");
    pc::DosProgram& program = machine_->dos().program();
    EXPECT_EQ(program.dos_path(), "E:\\CODEMO.EXE");
    EXPECT_EQ(program.environment("PATH"), "E:\\");
    EXPECT_EQ(program.environment("COMSPEC"), "Z:\\COMMAND.COM") << "the PC's own interpreter by default";

    const uint16_t psp = pc::PROGRAM_PSP_SEGMENT;
    // The bytes CD 20 are the instruction INT 20h; read as a little-endian word they give 0x20CD.
    EXPECT_EQ(pc::peek16(pc::linear(psp, 0)), 0x20CD) << "INT 20h at PSP:0";
    EXPECT_EQ(pc::peek16(pc::linear(psp, 0x2C)), pc::ENVIRONMENT_SEGMENT);
    // The program's path follows the strings: 00 00, a count word of 1, the path.
    uint32_t env = pc::linear(pc::ENVIRONMENT_SEGMENT, 0);
    uint32_t at = env;
    // Stops at the zero that ends the last string when the zero of the closing empty string
    // follows. The count word is then at +2 and the path at +4.
    while (pc::peek8(at) || pc::peek8(at + 1))
        ++at;
    EXPECT_EQ(pc::peek16(at + 2), 1);
    EXPECT_EQ(pc::read_asciiz_at(at + 4, 80), "E:\\CODEMO.EXE");

    EXPECT_EQ(pc::peek8(pc::linear(psp, 0x18 + 5)), 0xFF) << "job file table: handle 5 free";
    int h = open_file("E:\\CODEMO.EXE");
    EXPECT_EQ(h, 5) << "the program's file answers to its DOS name";
    EXPECT_EQ(pc::peek8(pc::linear(psp, 0x18 + 5)), 5);
    // TearDown removes only root_, so these two have to be deleted here.
    fs::remove_all(elsewhere);
    fs::remove_all(bin);
}

TEST_F(ProgramTest, TheHostShellIsComspecOnlyWhenAskedFor)
{
    config_.shell = pc::ShellKind::HOST;
    boot();
    // SHELL may be unset or empty, and both cases fall back to /bin/sh.
    const char* shell = std::getenv("SHELL");
    EXPECT_EQ(machine_->dos().program().environment("COMSPEC"), shell && *shell ? shell : "/bin/sh");
}

TEST_F(ProgramTest, ALongCommandLineEndsWithTheLastWholeWord)
{
    for (int i = 0; i < 20; ++i)
        config_.arguments.push_back((root_ / ("file" + std::to_string(100 + i) + ".txt")).string());
    boot();
    std::string tail = command_tail();
    // A ninth word would make 135 characters, so it is left out whole. The files count from 100,
    // which makes the eighth FILE107.TXT.
    EXPECT_EQ(tail.size(), 8u * 15u) << "eight words of \" C:\\FILEnnn.TXT\" fit in 126 characters";
    EXPECT_EQ(tail.substr(tail.size() - 11), "FILE107.TXT");
}

TEST_F(ProgramTest, VersionFollowsTheConfiguration)
{
    boot();
    EXPECT_EQ(dos(0x3000).al(), 5);
    // Without this the second machine would be built while the first still existed, since an
    // assignment destroys the old object last.
    machine_.reset();
    config_.dos_version_major = 2;
    boot();
    EXPECT_EQ(dos(0x3000).al(), 2);
}

TEST_F(ProgramTest, ExecuteRunsAHostProgramAndKeepsItsExitCode)
{
    write_script("exitcode.sh", "exit $1");
    // The script writes its arguments to a file in its own folder, which is the root of C:, where
    // read_file can find it.
    write_script("tell.sh", "echo \"$@\" > \"$(dirname \"$0\")/args.out\"; exit 4");
    config_.shell = pc::ShellKind::HOST;
    boot(&host_);
    shrink_program_block();

    pc::Regs r = exec("C:\\EXITCODE.SH", " 7");
    ASSERT_FALSE(r.carry()) << r.ax;
    EXPECT_EQ(host_.ran_path, (root_ / "exitcode.sh").string());
    EXPECT_EQ(dos(0x4D00).ax, 7);
    // Reading the code clears it, so a second call gives 0.
    EXPECT_EQ(dos(0x4D00).ax, 0) << "the code is handed out once";

    // The host's shell as COMSPEC is a host path; words of the tail stay separate
    // arguments, never a shell command line.
    std::string script = (root_ / "tell.sh").string();
    std::string shell = machine_->dos().program().environment("COMSPEC");
    // The double space separates two words without making an empty one. The semicolon and the $( )
    // would act as commands if a shell parsed this line.
    r = exec(shell.c_str(), " " + script + " a;b  $(c)");
    ASSERT_FALSE(r.carry()) << r.ax;
    EXPECT_EQ(dos(0x4D00).ax, 4);
    EXPECT_EQ(host_.ran_args, (std::vector<std::string>{script, "a;b", "$(c)"}));
    EXPECT_EQ(read_file("args.out"), "a;b $(c)\n");

    EXPECT_EQ(exec("C:\\NOSUCH.SH", "").ax, pc::DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(exec("/nonexistent/shell", "").ax, pc::DOSERR_FILE_NOT_FOUND);
    // No other host path runs: the program's reach ends with its drives.
    std::string other = shell == "/bin/sh" ? "/bin/true" : "/bin/sh";
    // Emptied first, so that a path found here afterwards could come only from the refused call.
    host_.ran_path.clear();
    EXPECT_EQ(exec(other.c_str(), "").ax, pc::DOSERR_FILE_NOT_FOUND);
    EXPECT_TRUE(host_.ran_path.empty());
    EXPECT_TRUE(machine_->dos().memory().is_intact()) << "the child's blocks are given back";
}

TEST_F(ProgramTest, ExecuteNeedsFreeMemory)
{
    write_script("exitcode.sh", "exit 1");
    // shrink_program_block() is left out on purpose: the program still holds the memory, and the
    // call must fail before the host is asked.
    boot(&host_);
    pc::Regs r = exec("C:\\EXITCODE.SH", "");
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, pc::DOSERR_NOT_ENOUGH_MEMORY);
    EXPECT_TRUE(host_.ran_path.empty());
}

TEST_F(ProgramTest, AHostThatRunsNothingFailsTheCall)
{
    write_script("exitcode.sh", "exit 1");
    // No host object is passed, so the program is found and has room, yet nothing can run it.
    boot();
    shrink_program_block();
    pc::Regs r = exec("C:\\EXITCODE.SH", "");
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, pc::DOSERR_ACCESS_DENIED);
}

TEST_F(ProgramTest, ExitEndsTheMachineWithItsCode)
{
    // EXPECT_EXIT runs its block in a child process, so ending the program does not end the tests.
    // The machine is booted inside for that reason, and 2Ah in AL is exit code 42.
    EXPECT_EXIT(
        {
            boot();
            dos(0x4C2A);
        },
        ::testing::ExitedWithCode(42), "");
    // INT 20h carries no exit code, so the process ends with 0.
    EXPECT_EXIT(
        {
            boot();
            pc::Regs r;
            pc::int86(0x20, r);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace dos_test
