// The LPT1 device on Linux: the job kept in memory, then one print-spooler
// process or one LPT1.PRN append when the run ends well; and the test printer.
#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/progdir.h"

namespace plat {
namespace {
Printer* g_printer = nullptr;

bool runnable(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

// The spooler's path: `name` itself when it holds a slash, else the first
// executable of that name on PATH; empty when there is none.
std::string find_program(const std::string& name) {
    if (name.find('/') != std::string::npos) return runnable(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        std::size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (runnable(candidate)) return candidate;
        }
        if (end == std::string::npos) return {};
        start = end + 1;
    }
}

// Writes all of `data`, waiting for a full pipe at most `wait_ms` each time.
bool write_fully(int fd, const std::string& data, int wait_ms) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, wait_ms) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

// Reads what `fd` gives into `text` (at most 4 KiB) until it ends or `wait_ms`
// have passed: true when it ended in time.
bool read_within(int fd, std::string& text, int wait_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    char buf[512];
    while (text.size() < 4096) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

void reap(pid_t pid, int& status) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

// Waits at most `wait_ms` for the process to end (then it is killed): true
// when it ended with exit code 0.
bool ended_well(pid_t pid, int wait_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    int status = 0;
    for (;;) {
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0 && errno != EINTR) return false;  // gone without a status to tell
        if (std::chrono::steady_clock::now() >= deadline) {
            // A spooler that never finishes must not hold the program.
            ::kill(pid, SIGKILL);
            reap(pid, status);
            return false;
        }
        ::poll(nullptr, 0, 10);
    }
}

// Starts `program` with `args`, no shell: its input from `in`, its output to
// `out` (-1: /dev/null), errors to /dev/null, default signals, and gone with
// the program. `c_locale`: its messages in plain English, to be read. -1 when
// it could not be started.
pid_t start_child(const std::string& program, const std::vector<std::string>& args, int in, int out,
                  bool c_locale) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(in >= 0 ? in : null, 0);
    ::dup2(out >= 0 ? out : null, 1);
    ::dup2(null, 2);
    for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (c_locale) {
        ::setenv("LC_ALL", "C", 1);
        ::unsetenv("LANGUAGE");
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// SIGPIPE ignored while a child's pipe is written: a spooler gone away fails
// the write, not the program.
struct PipeSignalIgnored {
    struct sigaction old {};
    PipeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &old);
    }
    ~PipeSignalIgnored() { ::sigaction(SIGPIPE, &old, nullptr); }
};
}  // namespace

Printer& printer() {
    static SystemPrinter system;
    return g_printer ? *g_printer : system;
}

void set_printer(Printer* p) { g_printer = p; }

SystemPrinter::~SystemPrinter() { end_job(false); }

std::uint8_t SystemPrinter::status() {
    if (!open_) {
        open_ = true;
        text_.clear();
    }
    return PRN_READY;
}

void SystemPrinter::send(std::uint8_t ch) {
    if (open_) text_.push_back(static_cast<char>(ch));
}

bool SystemPrinter::has_destination(const std::string& lp) const {
    // lpstat from the same place as lp; without it there is no telling, and lp decides.
    const std::string lpstat = lp.substr(0, lp.rfind('/') + 1) + "lpstat";
    if (!runnable(lpstat)) return true;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return true;
    pid_t pid = start_child(lpstat, {"-r", "-d"}, -1, out[1], true);
    ::close(out[1]);
    std::string said;  // two short lines
    // Read within the time a spooler gets: a server out of reach may keep it much longer.
    const bool ended = pid > 0 && read_within(out[0], said, submit_wait_ms);
    ::close(out[0]);
    if (pid > 0) ended_well(pid, ended ? submit_wait_ms : 0);
    // A server that answers and has no default: as if there were no lp. A server
    // that does not answer may well have one: the job goes to lp, and fails there.
    return !(said.find("scheduler is running") != std::string::npos &&
             said.find("no system default destination") != std::string::npos);
}

bool SystemPrinter::submit_to_spooler(const std::string& lp) const {
    int data[2];
    if (::pipe2(data, O_CLOEXEC) != 0) return false;
    PipeSignalIgnored quiet_pipe;
    pid_t pid = start_child(lp, {}, data[0], -1, false);
    ::close(data[0]);
    if (pid < 0) {
        ::close(data[1]);
        return false;
    }
    ::fcntl(data[1], F_SETFL, ::fcntl(data[1], F_GETFL) | O_NONBLOCK);
    bool written = write_fully(data[1], text_, submit_wait_ms);
    ::close(data[1]);
    return ended_well(pid, submit_wait_ms) && written;
}

bool SystemPrinter::append_to_file() const {
    const std::string file = program_file(file_name);
    struct stat st {};
    const bool existed = ::stat(file.c_str(), &st) == 0;
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    off_t before = ::lseek(fd, 0, SEEK_END);
    bool ok = write_fully(fd, text_, submit_wait_ms) && ::fsync(fd) == 0;
    // Appended whole or not at all: a failed write is cut off again, and a file
    // this job made goes with it.
    if (!ok && existed && before >= 0) (void)!::ftruncate(fd, before);
    if (::close(fd) != 0) ok = false;
    if (!ok && !existed) ::unlink(file.c_str());
    return ok;
}

bool SystemPrinter::end_job(bool submit) {
    if (!open_) return true;
    bool ok = true;
    if (submit) {
        std::string lp = find_program(spooler);
        ok = !lp.empty() && has_destination(lp) ? submit_to_spooler(lp) : append_to_file();
    }
    open_ = false;
    text_.clear();
    text_.shrink_to_fit();
    return ok;
}

std::uint8_t TestPrinter::status() {
    ++polls;
    if (!open) {
        open = true;
        job.clear();
    }
    if (change_after >= 0 && static_cast<long>(job.size()) >= change_after) return later_status;
    return status_byte;
}

void TestPrinter::send(std::uint8_t ch) {
    if (open) job.push_back(static_cast<char>(ch));
}

bool TestPrinter::end_job(bool submit) {
    if (!open) return true;
    open = false;
    if (!submit) {
        ++dropped;
        return true;
    }
    if (submit_fails) return false;
    jobs.push_back(job);
    return true;
}
}  // namespace plat
