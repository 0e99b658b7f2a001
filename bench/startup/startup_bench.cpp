// What the desktop program costs while it waits in the tray, next to a plain Qt tray program:
// the time from process start until its icon is docked in the tray host, and its resident
// memory 3 s later; then, for the desktop program, the time from a second start's Open until
// its main window is shown, and its memory with the window open.
//
// "Docked" is read from the X window tree, not from the program: a window of the started
// process sits inside the tray host's window (XEmbed reparents the icon there). Needs a running
// X server with a tray host (run_startup_bench.sh starts Xvfb and trayer).
//   startup_bench TAVRIK PLAIN_TRAY ICON_FOLDER [RUNS]

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// posix_spawn is given a built environment; PrivateEnvironment copies this caller's environment
// into it, leaving out the variables it replaces.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// Polling every millisecond keeps each measured time within about 1 ms of when the test first
// passes.
constexpr auto kPollInterval = std::chrono::milliseconds(1);
// Bounds each wait for docking or for the window, so a missing tray host ends the wait instead of
// hanging.
constexpr auto kGiveUpAfter = std::chrono::seconds(20);
constexpr auto kSettleTime = std::chrono::seconds(3);
// The goals are only printed beside the results; nothing here fails or changes the exit status
// when they are missed.
constexpr double kGoalRatio = 1.3;
constexpr double kGoalOpenMegabytes = 45.0;

// Megabytes from /proc status: residentMb from VmRSS, anonymousMb from RssAnon; both stay 0 when a
// line is missing.
struct Memory {
    double residentMb = 0;
    double anonymousMb = 0;
};

// Windows come and go while the tree is walked: a request about one that is gone is no error.
int IgnoreGoneWindows(::Display*, XErrorEvent*) {
    // Returning 0 lets Xlib go on; its default handler would end the process on an error such as
    // BadWindow for a window destroyed mid-walk.
    return 0;
}

class XDisplay {
public:
    // Exits with status 2 when no display opens, so no member ever works on a null display. The
    // atom is interned once for every WindowPid call, and the error handler applies to the whole
    // process.
    XDisplay()
        : m_display(XOpenDisplay(nullptr)) {
        if (m_display == nullptr) {
            std::fprintf(stderr, "startup_bench: no X display (run run_startup_bench.sh)\n");
            std::exit(2);
        }
        m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        XSetErrorHandler(IgnoreGoneWindows);
    }
    ~XDisplay() { XCloseDisplay(m_display); }

    // Reads one 32-bit CARDINAL of _NET_WM_PID. Xlib hands format-32 data back as an array of
    // long, hence the unsigned long read. Nothing is returned when the property is absent, has
    // another type or holds other than one item.
    std::optional<pid_t> WindowPid(Window window) const {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, window, m_pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) != Success ||
            data == nullptr)
            return std::nullopt;
        std::optional<pid_t> pid;
        if (items == 1 && format == 32)
            pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
        return pid;
    }

    // Compares the WM_CLASS class part, not the instance name; false when the window has no class
    // hint. Both strings Xlib allocated are freed.
    bool HasClass(Window window, const char* className) const {
        XClassHint hint{};
        if (XGetClassHint(m_display, window, &hint) == 0)
            return false;
        const bool match = hint.res_class != nullptr && std::string(hint.res_class) == className;
        XFree(hint.res_name);
        XFree(hint.res_class);
        return match;
    }

    // Direct children only, copied out of Xlib's buffer before it is freed; empty when the window
    // is gone or has none.
    std::vector<Window> Children(Window window) const {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;
        if (XQueryTree(m_display, window, &root, &parent, &children, &count) != 0 &&
            children != nullptr) {
            result.assign(children, children + count);
            XFree(children);
        }
        return result;
    }

    // Some window below `top` (at any depth) passes the test.
    bool AnyBelow(Window top, const std::function<bool(Window)>& test) const {
        // Depth first: each child is tested before its own subtree, and the walk stops at the
        // first match.
        for (const Window child : Children(top)) {
            if (test(child) || AnyBelow(child, test))
                return true;
        }
        return false;
    }

    std::vector<Window> TopLevels() const { return Children(DefaultRootWindow(m_display)); }

    // IsViewable needs the window and all its ancestors mapped; a window 100 pixels wide or
    // narrower never counts, however it is mapped.
    bool Viewable(Window window) const {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(m_display, window, &attributes) != 0 &&
               attributes.map_state == IsViewable && attributes.width > 100;
    }

    // XSync flushes queued requests and waits until the server has handled them, so the queries
    // that follow see the current tree.
    void Sync() const { XSync(m_display, False); }

private:
    ::Display* m_display;
    Atom m_pidAtom;
};

// A private home, runtime folder and configuration for each run, so no run sees another's
// instance, settings or store folder.
class PrivateEnvironment {
public:
    PrivateEnvironment() {
        char pattern[] = "/tmp/tavrik-startup.XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so each run gets a new folder under /tmp.
        m_folder = mkdtemp(pattern);
        for (const char* sub : {"home", "config", "run", "tmp"})
            std::filesystem::create_directories(m_folder / sub);
        // The runtime folder is limited to its owner (0700), as the XDG runtime directory must be.
        std::filesystem::permissions(m_folder / "run", std::filesystem::perms::owner_all);
        // Every inherited variable is kept except HOME, TMPDIR and those starting XDG_ or DBUS_.
        // The lines below replace most of these, so the child gets the private folders and none of
        // the caller's D-Bus addresses.
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable = *entry;
            if (variable.rfind("HOME=", 0) != 0 && variable.rfind("XDG_", 0) != 0 &&
                variable.rfind("TMPDIR=", 0) != 0 && variable.rfind("DBUS_", 0) != 0)
                m_variables.push_back(variable);
        }
        m_variables.push_back("HOME=" + (m_folder / "home").string());
        m_variables.push_back("XDG_CONFIG_HOME=" + (m_folder / "config").string());
        m_variables.push_back("XDG_RUNTIME_DIR=" + (m_folder / "run").string());
        m_variables.push_back("TMPDIR=" + (m_folder / "tmp").string());
        // Forces Qt's X11 (xcb) platform, so the child's windows appear in the X tree this program
        // walks.
        m_variables.push_back("QT_QPA_PLATFORM=xcb");
    }
    // Removes the folder and everything a run wrote there; errors are ignored so the destructor
    // never throws.
    ~PrivateEnvironment() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // arguments[0] is used as a path and not searched for in PATH. Both arrays point into strings
    // that outlive the call and end with the null posix_spawn needs. The child's output and errors
    // go to /dev/null so they cannot mix with the report. A failed spawn exits with status 2.
    pid_t Start(const std::vector<std::string>& arguments) const {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& variable : m_variables)
            envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            std::fprintf(stderr, "startup_bench: cannot start %s\n", argv[0]);
            std::exit(2);
        }
        return pid;
    }

private:
    std::filesystem::path m_folder;
    std::vector<std::string> m_variables;
};

// Fractional milliseconds; for example, 1500 microseconds gives 1.5.
double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Polls until the test passes; the time it took, or nothing after kGiveUpAfter.
std::optional<double> TimeUntil(Clock::time_point start, const std::function<bool()>& test) {
    // Times count from `start`, which callers take before spawning, so process creation is
    // included in the result.
    while (Clock::now() - start < kGiveUpAfter) {
        if (test())
            return Milliseconds(Clock::now() - start);
        std::this_thread::sleep_for(kPollInterval);
    }
    return std::nullopt;
}

// A process counts as docked when one of its windows lies at any depth under a top-level window of
// class trayer, the tray host.
bool Docked(const XDisplay& x, pid_t pid) {
    x.Sync();
    for (const Window top : x.TopLevels()) {
        if (x.HasClass(top, "trayer") &&
            x.AnyBelow(top, [&x, pid](Window window) { return x.WindowPid(window) == pid; }))
            return true;
    }
    return false;
}

// Only top-level windows are checked, and only one carrying the process's own _NET_WM_PID that is
// viewable and wider than 100 pixels counts.
bool WindowShown(const XDisplay& x, pid_t pid) {
    x.Sync();
    for (const Window top : x.TopLevels()) {
        if (x.WindowPid(top) == pid && x.Viewable(top))
            return true;
    }
    return false;
}

// The file is read word by word, and only VmRSS and RssAnon set fields, in kB divided by 1024:
// 51200 kB gives 50.0 MB. A process that is gone leaves both at 0.
Memory MemoryOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    Memory memory;
    std::string key;
    double kilobytes = 0;
    std::string unit;
    while (status >> key) {
        if (key == "VmRSS:" && status >> kilobytes >> unit)
            memory.residentMb = kilobytes / 1024;
        else if (key == "RssAnon:" && status >> kilobytes >> unit)
            memory.anonymousMb = kilobytes / 1024;
    }
    return memory;
}

// SIGTERM first, then up to 200 polls 10 ms apart (about 2 s) for the process to end and be
// reaped; after that SIGKILL and a blocking wait, so the process is reaped either way.
void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int tries = 0; tries < 200; ++tries) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// One run's results. openMs and open stay 0 for the plain program, whose window is never opened;
// openMs is -1 when the window did not appear in time.
struct Run {
    double dockedMs = 0;
    Memory hidden;
    double openMs = 0;
    Memory open;
};

std::optional<Run> Measure(const XDisplay& x, const std::vector<std::string>& command,
                           bool openWindow) {
    // Built before the spawn so the program starts with the private folders; it is destroyed,
    // removing them, only after Stop.
    const PrivateEnvironment environment;
    const Clock::time_point start = Clock::now();
    const pid_t pid = environment.Start(command);
    Run run;
    // If docking does not happen within kGiveUpAfter, the process is stopped and the run returns
    // nothing, which main treats as failure.
    const std::optional<double> docked = TimeUntil(start, [&] { return Docked(x, pid); });
    if (!docked) {
        Stop(pid);
        return std::nullopt;
    }
    run.dockedMs = *docked;
    // Memory is read kSettleTime after docking, not at the moment of docking.
    std::this_thread::sleep_for(kSettleTime);
    run.hidden = MemoryOf(pid);
    if (openWindow) {
        // A second start hands "Open" over to the first and ends.
        const Clock::time_point open = Clock::now();
        // Same variables as the first start, so both processes see the same runtime and
        // configuration folders.
        const pid_t second = environment.Start(command);
        // Polls for the first process's window, not the second's.
        const std::optional<double> shown = TimeUntil(open, [&] { return WindowShown(x, pid); });
        // Reaps the second process once it has ended.
        waitpid(second, nullptr, 0);
        run.openMs = shown.value_or(-1);
        std::this_thread::sleep_for(kSettleTime);
        run.open = MemoryOf(pid);
    }
    Stop(pid);
    return run;
}

// Sorts its own copy of the values. For an even count the upper middle value is taken, so {1, 2,
// 3, 4} gives 3; an empty list gives 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

template <typename Field>
double MedianOf(const std::vector<Run>& runs, Field field) {
    std::vector<double> values;
    for (const Run& run : runs)
        values.push_back(field(run));
    return Median(values);
}

// The ratio is program over plain: 180 ms against 150 ms prints 1.20.
void PrintRatio(const char* what, double plain, double program, const char* unit) {
    std::printf("%-28s plain %7.1f %s   tavrik %7.1f %s   ratio %.2f (goal <= %.2f)\n", what, plain,
                unit, program, unit, program / plain, kGoalRatio);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup_bench TAVRIK PLAIN_TRAY ICON_FOLDER [RUNS]\n");
        return 2;
    }
    // Runs default to 5; a count below 1, or one that is not a number (atoi gives 0), becomes 1.
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
    // The program runs against the emulated demo device; the plain program gets the icon folder as
    // its only argument.
    const std::vector<std::string> program = {argv[1], "--device", "demo"};
    const std::vector<std::string> plain = {argv[2], argv[3]};
    const XDisplay x;
    std::vector<Run> programRuns;
    std::vector<Run> plainRuns;
    // Each round measures the plain program and then the program, so slow changes over time affect
    // both alike. Any run that never docks ends everything with status 1.
    for (int run = 0; run < runs; ++run) {
        const std::optional<Run> yardstick = Measure(x, plain, false);
        const std::optional<Run> measured = Measure(x, program, true);
        if (!yardstick || !measured) {
            std::fprintf(stderr, "startup_bench: a tray icon was never docked (is a tray host "
                                 "running?)\n");
            return 1;
        }
        plainRuns.push_back(*yardstick);
        programRuns.push_back(*measured);
    }
    std::printf("medians of %d alternating runs, hidden in the tray:\n", runs);
    // Each field's median is taken on its own, so the figures printed together may come from
    // different runs.
    PrintRatio("docked in the tray", MedianOf(plainRuns, [](const Run& r) { return r.dockedMs; }),
               MedianOf(programRuns, [](const Run& r) { return r.dockedMs; }), "ms");
    PrintRatio("resident memory",
               MedianOf(plainRuns, [](const Run& r) { return r.hidden.residentMb; }),
               MedianOf(programRuns, [](const Run& r) { return r.hidden.residentMb; }), "MB");
    std::printf("%-28s plain %7.1f MB   tavrik %7.1f MB\n", "  of which anonymous",
                MedianOf(plainRuns, [](const Run& r) { return r.hidden.anonymousMb; }),
                MedianOf(programRuns, [](const Run& r) { return r.hidden.anonymousMb; }));
    std::printf("with the main window open:\n");
    std::printf("%-28s %7.1f MB (goal < %.0f MB), anonymous %.1f MB\n", "  resident memory",
                MedianOf(programRuns, [](const Run& r) { return r.open.residentMb; }),
                kGoalOpenMegabytes,
                MedianOf(programRuns, [](const Run& r) { return r.open.anonymousMb; }));
    std::printf("%-28s %7.1f ms\n", "  Open to window shown",
                MedianOf(programRuns, [](const Run& r) { return r.openMs; }));
    return 0;
}
