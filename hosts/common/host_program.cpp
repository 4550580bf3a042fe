/*
 * Spawns a host program directly, waits until it ends and turns its wait status into one number.
 * Signal handling is changed around the child: we ignore the keyboard's interrupt and quit signals
 * while it runs, the child gets the defaults, and our old handlers return at the end.
 */
#include "hosts/common/host_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

extern char** environ;

namespace hosts {

namespace {

// A pause between looks at the child, in case `while_waiting` does not wait.
constexpr long POLL_PAUSE_NS = 10L * 1000 * 1000;

// Follows the shell's convention: a child killed by signal 9 gives 137.
int exit_code_of(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

int run_host_program(const std::string& path, const std::vector<std::string>& args, ChildInput input,
                     const std::function<void()>& while_waiting)
{
    if (path.empty())
        return -1;
    std::vector<char*> argv;
    // The vector only points into `path` and `args`, and the null at its end is what marks the
    // length for the child.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input == ChildInput::NONE)
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // The child starts with the usual signal dispositions and mask, whatever
    // we set up for ourselves.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    // SIGINT and SIGQUIT must be in this set: a program inherits ignored signals, and both are
    // ignored below before the spawn.
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD, SIGWINCH, SIGTSTP})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    sigset_t empty;
    sigemptyset(&empty);
    posix_spawnattr_setsigmask(&attr, &empty);
    // Without these flags the signal set and the mask above would have no effect.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // Like system(): while the child has the terminal, Ctrl+C is its own.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction old_int = {};
    struct sigaction old_quit = {};
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);

    pid_t pid = 0;
    int spawned = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);

    int result = -1;
    if (spawned == 0) {
        int status = 0;
        for (;;) {
            // With a callback the call returns 0 at once while the child lives; without one it
            // blocks, so the empty function is never called.
            pid_t r = waitpid(pid, &status, while_waiting ? WNOHANG : 0);
            if (r == pid) {
                result = exit_code_of(status);
                break;
            }
            // A signal that interrupts the wait only repeats it; another error gives up with -1.
            if (r < 0 && errno != EINTR)
                break;
            if (r == 0) {
                while_waiting();
                struct timespec pause = {0, POLL_PAUSE_NS};
                nanosleep(&pause, nullptr);
            }
        }
    }
    // Reached on success and failure alike, so do not return early between the two changes of
    // handlers.
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    return result;
}

} // namespace hosts
