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
// the SGR encoding (1006). Alternate screen 1049, no auto-wrap (7), Alt as
// an Esc prefix (1036) rather than the eighth bit of the character.
constexpr char TAKE_SEQUENCE[] =
    "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?1036h\x1b[0m\x1b[2J";
// Asked once, before the first take: was Alt an Esc prefix already?
constexpr char META_QUERY[] = "\x1b[?1036$p";
constexpr char MOUSE_OFF[] = "\x1b[?1003l\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr char GIVE_SEQUENCE[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr char LEND_SEQUENCE[] = "\x1b[0m\x1b[?7h\x1b[?25h";
constexpr char META_OFF[] = "\x1b[?1036l";
constexpr char MOTION_ON[] = "\x1b[?1003h";
constexpr char MOTION_OFF[] = "\x1b[?1003l";

constexpr int MODE_META_SENDS_ESCAPE = 1036;
constexpr int SIGNAL_LIMIT = 65;

// State the signal handlers need: plain globals, only read there.
struct termios g_saved_termios;
struct termios g_raw_termios;
bool g_have_saved = false;
volatile sig_atomic_t g_active = 0;       // the terminal is ours (raw, alternate screen)
volatile sig_atomic_t g_lent = 0;         // ... but a host program has it for now
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_redraw = 0;
volatile sig_atomic_t g_meta_was_on = 0;  // the user had Alt as an Esc prefix already: leave it so
volatile sig_atomic_t g_motion = 0;       // every pointer move is reported (1003)
struct sigaction g_previous[SIGNAL_LIMIT];
bool g_installed[SIGNAL_LIMIT] = {};
bool g_handlers_installed = false;
bool g_atexit_registered = false;
bool g_meta_asked = false;

struct termios raw_mode(const struct termios& saved)
{
    struct termios raw = saved;
    raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    // Ctrl+C, Ctrl+Z and Ctrl+\ are keys for the program, as on the PC.
    raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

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

template <size_t N>
void put(const char (&sequence)[N])
{
    write_all(STDOUT_FILENO, sequence, N - 1);
}

// Puts the terminal as it was found. Only async-signal-safe calls (write,
// tcsetattr), so the signal handlers can use it.
void give_back()
{
    put(MOUSE_OFF);
    if (!g_meta_was_on)
        put(META_OFF);
    put(GIVE_SEQUENCE);
    if (g_have_saved)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved_termios);
}

// Takes it (back): raw input, the alternate screen, mouse and Alt modes,
// everything to be drawn again. Async-signal-safe too.
void take()
{
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_raw_termios);
    put(TAKE_SEQUENCE);
    if (g_motion)
        put(MOTION_ON);
    g_resized = 1;
    g_redraw = 1;
}

void restore_terminal()
{
    if (!g_active)
        return;
    g_active = 0;
    g_lent = 0;
    give_back();
}

bool is_fault(int sig)
{
    return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
}

// A signal whose default ends the process: the terminal first, then the
// disposition found before ours. A fault comes back as soon as the
// instruction runs again and meets it (a sanitizer's report, or the core
// dump); any other signal is raised again, and arrives when we return.
void on_ending_signal(int sig, siginfo_t* info, void*)
{
    int saved_errno = errno;
    restore_terminal();
    sigaction(sig, &g_previous[sig], nullptr);
    if (!(is_fault(sig) && info && info->si_code > 0))
        raise(sig);
    errno = saved_errno;
}

// A SIGTSTP (kill -TSTP, a job control command): the terminal goes back as
// it was while we are stopped, and SIGCONT takes it again. While a host
// program has the terminal the signal is its (Ctrl+Z typed to the command
// shell): stopping under it would leave two programs reading one terminal.
void on_suspend(int)
{
    if (g_lent)
        return;
    int saved_errno = errno;
    if (g_active)
        give_back();
    struct sigaction stop;
    std::memset(&stop, 0, sizeof stop);
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours;
    sigaction(SIGTSTP, &stop, &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);
    // Continued: on_continue has taken the terminal back by now.
    sigaction(SIGTSTP, &ours, nullptr);
    errno = saved_errno;
}

void on_continue(int)
{
    int saved_errno = errno;
    if (g_active && !g_lent)
        take();
    errno = saved_errno;
}

void on_resize(int)
{
    g_resized = 1;
}

void restore_at_exit()
{
    restore_terminal();
}

// Every signal whose default action ends the process, but SIGKILL.
void for_each_ending_signal(void (*f)(int))
{
    constexpr int FIXED[] = {
        SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
        SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
        SIGSTKFLT,
#endif
#ifdef SIGPWR
        SIGPWR,
#endif
#ifdef SIGIO
        SIGIO,
#endif
    };
    for (int sig : FIXED)
        f(sig);
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < SIGNAL_LIMIT; ++sig)
        f(sig);
#endif
}

void install(int sig, const struct sigaction& sa)
{
    if (sig <= 0 || sig >= SIGNAL_LIMIT || g_installed[sig])
        return;
    if (sigaction(sig, nullptr, &g_previous[sig]) != 0)
        return;
    // A signal ignored when we came (nohup, a pipe's reader) stays ignored.
    bool ignored = !(g_previous[sig].sa_flags & SA_SIGINFO) && g_previous[sig].sa_handler == SIG_IGN;
    if (ignored)
        return;
    if (sigaction(sig, &sa, nullptr) == 0)
        g_installed[sig] = true;
}

void install_ending(int sig)
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_sigaction = on_ending_signal;
    sa.sa_flags = SA_SIGINFO;
    install(sig, sa);
}

void install_handlers()
{
    if (g_handlers_installed)
        return;
    for_each_ending_signal(install_ending);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sa.sa_handler = on_resize;
    install(SIGWINCH, sa);
    sa.sa_handler = on_suspend;
    install(SIGTSTP, sa);
    sa.sa_handler = on_continue;
    install(SIGCONT, sa);
    g_handlers_installed = true;
}

void remove_handlers()
{
    if (!g_handlers_installed)
        return;
    for (int sig = 1; sig < SIGNAL_LIMIT; ++sig) {
        if (g_installed[sig])
            sigaction(sig, &g_previous[sig], nullptr);
        g_installed[sig] = false;
    }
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
    g_raw_termios = raw_mode(g_saved_termios);
    install_handlers();
    if (!g_atexit_registered) {
        std::atexit(restore_at_exit);
        g_atexit_registered = true;
    }
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_raw_termios) != 0) {
        remove_handlers();
        return false;
    }
    if (!g_meta_asked) {
        put(META_QUERY);
        g_meta_asked = true;
    }
    g_lent = 0;
    g_active = 1;
    active_ = true;
    take();
    return true;
}

void TerminalSession::mode_reported(int mode, int state)
{
    // Set before we set it (1), or for good (3): nothing to undo.
    if (mode == MODE_META_SENDS_ESCAPE)
        g_meta_was_on = state == 1 || state == 3;
}

void TerminalSession::lend()
{
    if (!active_)
        return;
    g_lent = 1;
    put(MOUSE_OFF);
    if (!g_meta_was_on)
        put(META_OFF);
    put(LEND_SEQUENCE);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_termios);
}

void TerminalSession::reclaim()
{
    if (!active_)
        return;
    g_lent = 0;
    take();
}

void TerminalSession::report_every_move(bool on)
{
    if (bool(g_motion) == on)
        return;
    g_motion = on;
    if (active_ && !g_lent)
        on ? put(MOTION_ON) : put(MOTION_OFF);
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

bool TerminalSession::take_redraw()
{
    if (!g_redraw)
        return false;
    g_redraw = 0;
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
