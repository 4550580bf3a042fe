#include "hosts/terminal/terminal_session.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace hosts {

namespace {

// Mouse: button events (1000), motion while a button is held (1002), in
// the SGR encoding (1006). Alternate screen 1049, no auto-wrap (7).
constexpr char ENTER_SEQUENCE[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[0m\x1b[2J";
constexpr char LEAVE_SEQUENCE[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr char LEND_SEQUENCE[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?7h\x1b[?25h";
constexpr char RECLAIM_SEQUENCE[] = "\x1b[?7l\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1006h";

constexpr int EXIT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int SIGNAL_LIMIT = 65;

// State the signal handlers need: plain globals, only read there.
struct termios g_saved_termios;
bool g_have_saved = false;
volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_resized = 0;
struct sigaction g_previous[SIGNAL_LIMIT];
bool g_handlers_installed = false;
bool g_atexit_registered = false;

void write_all(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                struct pollfd pfd = {fd, POLLOUT, 0};
                ::poll(&pfd, 1, 100);
                continue;
            }
            return;
        }
        p += w;
        n -= size_t(w);
    }
}

// Only async-signal-safe calls: write and tcsetattr.
void restore_terminal()
{
    if (!g_active)
        return;
    g_active = 0;
    write_all(STDOUT_FILENO, LEAVE_SEQUENCE, sizeof LEAVE_SEQUENCE - 1);
    if (g_have_saved)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved_termios);
}

void on_fatal_signal(int sig)
{
    int saved_errno = errno;
    restore_terminal();
    errno = saved_errno;
    // The handler was reset on entry; raising again ends the process the
    // way the signal would have.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void on_resize(int)
{
    g_resized = 1;
}

void restore_at_exit()
{
    restore_terminal();
}

void install_handlers()
{
    if (g_handlers_installed)
        return;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = on_fatal_signal;
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int sig : EXIT_SIGNALS)
        sigaction(sig, &sa, &g_previous[sig]);
    for (int sig : CRASH_SIGNALS)
        sigaction(sig, &sa, &g_previous[sig]);
    struct sigaction winch;
    std::memset(&winch, 0, sizeof winch);
    sigemptyset(&winch.sa_mask);
    winch.sa_handler = on_resize;
    winch.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &winch, &g_previous[SIGWINCH]);
    g_handlers_installed = true;
}

void remove_handlers()
{
    if (!g_handlers_installed)
        return;
    for (int sig : EXIT_SIGNALS)
        sigaction(sig, &g_previous[sig], nullptr);
    for (int sig : CRASH_SIGNALS)
        sigaction(sig, &g_previous[sig], nullptr);
    sigaction(SIGWINCH, &g_previous[SIGWINCH], nullptr);
    g_handlers_installed = false;
}

} // namespace

TerminalSession::~TerminalSession()
{
    leave();
}

bool TerminalSession::is_available()
{
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

bool TerminalSession::enter()
{
    if (active_)
        return true;
    if (!is_available())
        return false;
    // The state found first is the one to go back to, even if a host
    // program run in between left the terminal otherwise.
    if (!g_have_saved) {
        if (tcgetattr(STDIN_FILENO, &g_saved_termios) != 0)
            return false;
        g_have_saved = true;
    }
    install_handlers();
    if (!g_atexit_registered) {
        std::atexit(restore_at_exit);
        g_atexit_registered = true;
    }
    if (!set_raw_mode()) {
        remove_handlers();
        return false;
    }
    g_active = 1;
    active_ = true;
    write_all(STDOUT_FILENO, ENTER_SEQUENCE, sizeof ENTER_SEQUENCE - 1);
    g_resized = 1;
    return true;
}

void TerminalSession::lend()
{
    if (!active_)
        return;
    write_all(STDOUT_FILENO, LEND_SEQUENCE, sizeof LEND_SEQUENCE - 1);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_termios);
}

void TerminalSession::reclaim()
{
    if (!active_)
        return;
    set_raw_mode();
    write_all(STDOUT_FILENO, RECLAIM_SEQUENCE, sizeof RECLAIM_SEQUENCE - 1);
    g_resized = 1;
}

bool TerminalSession::set_raw_mode()
{
    struct termios raw = g_saved_termios;
    raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    // Ctrl+C, Ctrl+Z and Ctrl+\ are keys for the program, as on the PC.
    raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0;
}

void TerminalSession::leave()
{
    if (!active_)
        return;
    restore_terminal();
    remove_handlers();
    active_ = false;
}

void TerminalSession::size(int& columns, int& rows) const
{
    struct winsize ws;
    std::memset(&ws, 0, sizeof ws);
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        columns = ws.ws_col;
        rows = ws.ws_row;
        return;
    }
    columns = 80;
    rows = 24;
}

bool TerminalSession::take_resize()
{
    if (!g_resized)
        return false;
    g_resized = 0;
    return true;
}

bool TerminalSession::read_input(std::string& out, int timeout_ms)
{
    struct pollfd pfd = {STDIN_FILENO, POLLIN, 0};
    int ready = ::poll(&pfd, 1, timeout_ms < 0 ? 0 : timeout_ms);
    if (ready < 0)
        return errno == EINTR;
    if (ready == 0)
        return true;
    if (!(pfd.revents & POLLIN))
        return !(pfd.revents & (POLLHUP | POLLERR | POLLNVAL));
    char buffer[4096];
    ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0)
        return errno == EINTR || errno == EAGAIN;
    if (n == 0)
        return false;
    out.append(buffer, size_t(n));
    return true;
}

void TerminalSession::write(std::string_view bytes)
{
    write_all(STDOUT_FILENO, bytes.data(), bytes.size());
}

} // namespace hosts
