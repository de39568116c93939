// The LPT1 device on Linux: one print-spooler process or one LPT1.PRN append per
// job, and the test printer.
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

#include "platform/progdir.h"

namespace plat {
namespace {
// Text is handed to the spooler in chunks; while this much is still waiting
// because the pipe is full, the printer is busy.
constexpr std::size_t CHUNK = 1024, BUSY_LIMIT = 8 * CHUNK;

Printer* g_printer = nullptr;
struct sigaction g_old_pipe {};

// The spooler's path: `name` itself when it holds a slash, else the first
// executable of that name on PATH; empty when there is none.
std::string find_program(const std::string& name) {
    auto runnable = [](const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
    };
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

void reap(pid_t pid, int& status) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

// Waits at most `wait_ms` for the process to end; false when it is still running.
bool reap_within(pid_t pid, int& status, int wait_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (r < 0 && errno != EINTR) {
            status = -1;  // gone without a status to tell: not a success
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        ::poll(nullptr, 0, 10);
    }
}
}  // namespace

Printer& printer() {
    static SystemPrinter system;
    return g_printer ? *g_printer : system;
}

void set_printer(Printer* p) { g_printer = p; }

SystemPrinter::~SystemPrinter() { end_job(false); }

bool SystemPrinter::open_job() {
    open_ = true;
    failed_ = false;
    pending_.clear();
    std::string lp = find_program(spooler);
    if (lp.empty()) {
        struct stat st {};
        const std::string file = program_file(file_name);
        created_ = ::stat(file.c_str(), &st) != 0;
        fd_ = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        return fd_ >= 0;
    }
    int data[2], report[2];
    if (::pipe2(data, O_CLOEXEC) != 0) return false;
    if (::pipe2(report, O_CLOEXEC) != 0) {
        ::close(data[0]);
        ::close(data[1]);
        return false;
    }
    // A spooler that has gone away must fail the write, not end the program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &g_old_pipe);
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        // The child: the pipe as input, output and errors to /dev/null (the screen
        // belongs to the program), default signals, and gone with the program.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(data[0], 0);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        char* argv[] = {const_cast<char*>("lp"), nullptr};
        ::execv(lp.c_str(), argv);
        int e = errno;
        (void)!::write(report[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(data[0]);
    ::close(report[1]);
    if (pid < 0) {
        ::close(data[1]);
        ::close(report[0]);
        ::sigaction(SIGPIPE, &g_old_pipe, nullptr);
        return false;
    }
    child_ = pid;
    fd_ = data[1];
    // The report pipe closes on a successful exec; an errno on it means no spooler ran.
    int e = 0;
    ssize_t n;
    while ((n = ::read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {}
    ::close(report[0]);
    if (n > 0) return false;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    return true;
}

bool SystemPrinter::flush_pending() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            break;
        } else {
            pending_.erase(0, done);
            return false;
        }
    }
    pending_.erase(0, done);
    return true;
}

std::uint8_t SystemPrinter::status() {
    if (!open_ && !open_job()) failed_ = true;
    if (failed_) return PRN_IO_ERROR;
    if (child_ < 0 || pending_.size() < CHUNK) return PRN_READY;
    if (!flush_pending()) {
        failed_ = true;
        return PRN_IO_ERROR;
    }
    return pending_.size() >= BUSY_LIMIT ? PRN_BUSY : PRN_READY;
}

void SystemPrinter::send(std::uint8_t ch) {
    if (open_ && !failed_) pending_.push_back(static_cast<char>(ch));
}

void SystemPrinter::drop_spooler() {
    // Killed while its input is still open: the spooler never sees the end of
    // the text, so it submits nothing.
    ::kill(child_, SIGKILL);
    ::close(fd_);
    int st = 0;
    reap(child_, st);
}

bool SystemPrinter::end_job(bool submit) {
    if (!open_) return true;
    bool ok = true;
    if (child_ >= 0) {
        if (submit && !failed_ && write_fully(fd_, pending_, submit_wait_ms)) {
            ::close(fd_);
            int st = 0;
            if (reap_within(child_, st, submit_wait_ms)) {
                ok = WIFEXITED(st) && WEXITSTATUS(st) == 0;
            } else {
                // A spooler that never finishes must not hold the program: the job fails.
                ::kill(child_, SIGKILL);
                reap(child_, st);
                ok = false;
            }
        } else {
            drop_spooler();
            ok = !submit;
        }
        ::sigaction(SIGPIPE, &g_old_pipe, nullptr);
    } else if (fd_ >= 0) {
        if (submit && !failed_) {
            // Appended whole or not at all: a failed write is cut off again.
            off_t before = ::lseek(fd_, 0, SEEK_END);
            ok = write_fully(fd_, pending_, submit_wait_ms) && ::fsync(fd_) == 0;
            if (!ok && before >= 0 && ::ftruncate(fd_, before) != 0) ok = false;
            if (::close(fd_) != 0) ok = false;
        } else {
            struct stat st {};
            bool empty = ::fstat(fd_, &st) == 0 && st.st_size == 0;
            ::close(fd_);
            if (created_ && empty) ::unlink(program_file(file_name).c_str());
            ok = !submit;
        }
    } else {
        ok = !submit;  // the job never opened
    }
    open_ = failed_ = created_ = false;
    fd_ = -1;
    child_ = -1;
    pending_.clear();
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
