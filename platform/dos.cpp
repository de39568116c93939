// File system and process services on Linux.
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/hangup.h"
#include "platform/progdir.h"
#include "platform/screen.h"

extern char** environ;

namespace plat {
namespace {
int g_errno = 0;
int g_fail_after = -1;
// Tests' free space: engaged when set, its value nullopt for "cannot be told".
std::optional<std::optional<std::uint64_t>> g_free_bytes;

std::string parent_of(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    auto slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool path_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool file_writable(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        g_errno = errno;
        return false;
    }
    ::close(fd);
    return true;
}

bool directory_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

DosError make_directory(const std::string& path) {
    if (path.empty()) {
        g_errno = ENOENT;
        return DosError::FileNotFound;
    }
    // Charts hold health data: only their owner may look.
    if (::mkdir(path.c_str(), 0700) == 0) return DosError::Ok;
    int e = errno;
    g_errno = e;
    if (e == EEXIST) return directory_exists(path) ? DosError::Ok : DosError::Access;
    if (e == ENOENT || e == ENOTDIR) return DosError::FileNotFound;  // path not found, as DOS says 2
    return DosError::Access;
}

std::optional<std::string> current_directory() {
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) {
        g_errno = errno;
        return std::nullopt;
    }
    return std::string(buf);
}

std::optional<std::string> home_directory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home);
    const passwd* pw = ::getpwuid(::getuid());
    if (pw && pw->pw_dir && *pw->pw_dir) return std::string(pw->pw_dir);
    return std::nullopt;
}

void set_free_bytes(std::optional<std::uint64_t> bytes) { g_free_bytes = bytes; }
void use_real_free_bytes() { g_free_bytes.reset(); }

std::optional<std::uint64_t> free_bytes(const std::string& path) {
    if (g_free_bytes) return *g_free_bytes;
    std::string p = path.empty() ? "." : path;
    // Walk up to the nearest existing directory: the one a new directory would live on.
    for (int guard = 0; guard < 256 && !directory_exists(p); ++guard) {
        std::string up = parent_of(p);
        if (up == p) break;
        p = up;
    }
    struct statvfs vfs {};
    if (::statvfs(p.c_str(), &vfs) != 0) {
        g_errno = errno;
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

namespace {
// Opened without waiting for a pipe's writer; reads that follow do wait.
int open_to_read(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        g_errno = errno;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Up to `size` bytes, fewer only at the end of the input; -1 on a failure.
ssize_t read_fully(int fd, std::uint8_t* buf, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, buf + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            g_errno = errno;
            return -1;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

bool read_fd_in_pieces(int fd, const std::function<bool(std::string_view)>& take) {
    std::vector<std::uint8_t> buf(65536);
    for (;;) {
        ssize_t n = read_fully(fd, buf.data(), buf.size());
        if (n < 0) return false;
        if (n == 0) return true;
        if (!take(std::string_view(reinterpret_cast<const char*>(buf.data()), static_cast<std::size_t>(n))))
            return true;
        if (static_cast<std::size_t>(n) < buf.size()) return true;
    }
}
}  // namespace

std::optional<std::vector<std::uint8_t>> read_file(const std::string& path, std::size_t limit,
                                                   std::vector<std::uint8_t>* head) {
    int fd = open_to_read(path);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        g_errno = EINVAL;
        ::close(fd);
        return std::nullopt;
    }
    // One byte more than the limit tells a file that is too large (or grows).
    std::vector<std::uint8_t> out(limit + 1);
    ssize_t n = read_fully(fd, out.data(), out.size());
    ::close(fd);
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) > limit) {
        g_errno = EFBIG;
        if (head) {
            out.resize(limit);
            *head = std::move(out);
        }
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool read_in_pieces(const std::string& path, const std::function<bool(std::string_view)>& take) {
    int fd = open_to_read(path);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        g_errno = EISDIR;
        ::close(fd);
        return false;
    }
    bool ok = read_fd_in_pieces(fd, take);
    ::close(fd);
    return ok;
}

bool read_standard_input_in_pieces(const std::function<bool(std::string_view)>& take) {
    return read_fd_in_pieces(STDIN_FILENO, take);
}

void fail_writes_after(int n) { g_fail_after = n; }

namespace {
struct FileFaults {
    int nth = -1, error = 0;
    int kill_at = -1;
    int kind = -1, kind_error = 0;
    int calls = 0;
};
FileFaults g_faults;

// The error a test wants this call to fail with, 0 for none.
int fault(FileCall kind) {
    int n = g_faults.calls++;
    if (n == g_faults.kill_at) throw ProcessKilled{};
    if (g_faults.kind == static_cast<int>(kind)) return g_faults.kind_error;
    return n == g_faults.nth ? g_faults.error : 0;
}

int open_for(FileCall kind, const std::string& path, int flags, mode_t mode = 0) {
    if (int e = fault(kind)) {
        errno = e;
        return -1;
    }
    return ::open(path.c_str(), flags | O_CLOEXEC, mode);
}

bool write_out(int fd, const std::vector<std::uint8_t>& bytes, std::size_t size) {
    if (int e = fault(FileCall::Write)) {
        // Half of it, as a disk filling up would.
        write_all(fd, bytes.data(), size / 2);
        errno = e;
        return false;
    }
    return write_all(fd, bytes.data(), size);
}

bool sync_file(int fd) {
    if (int e = fault(FileCall::Sync)) {
        errno = e;
        return false;
    }
    return ::fsync(fd) == 0;
}

// Closes in every case; false when the close reported a failure (data lost).
bool close_file(int fd) {
    int e = fault(FileCall::Close);
    bool ok = ::close(fd) == 0;
    if (e) errno = e;
    return ok && !e;
}

// Closes `fd` after writing it came out `ok`: a close that fails turns a success
// into a failure, its error then taking the place of `e`.
bool close_after(int fd, bool ok, int& e) {
    if (!close_file(fd) && ok) {
        ok = false;
        e = errno;
    }
    return ok;
}

bool rename_over(const std::string& from, const std::string& to) {
    if (int e = fault(FileCall::Rename)) {
        errno = e;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool cut_to(int fd, std::size_t size) {
    if (int e = fault(FileCall::Truncate)) {
        errno = e;
        return false;
    }
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0;
}

// The file a chain of symbolic links ends at (the path itself when it is none).
std::string link_target(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char buf[PATH_MAX];
        ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return p;
        std::string t(buf, static_cast<std::size_t>(n));
        p = t[0] == '/' ? t : parent_of(p) + "/" + t;
    }
    return p;
}

void sync_directory(const std::string& dir) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// A directory without write permission: the new bytes over the old ones, then
// the file cut to their length, then flushed. The file must exist already.
bool write_in_place(const std::string& path, const std::vector<std::uint8_t>& bytes, std::size_t size) {
    int fd = open_for(FileCall::OpenInPlace, path, O_WRONLY);
    if (fd < 0) return false;
    bool ok = write_out(fd, bytes, size) && cut_to(fd, size) && sync_file(fd);
    int e = errno;
    ok = close_after(fd, ok, e);
    errno = e;
    return ok;
}
}  // namespace

void fail_file_call(int nth, int error) {
    g_faults.nth = g_faults.calls + nth;
    g_faults.error = error;
}

void fail_file_calls(FileCall kind, int error) {
    g_faults.kind = static_cast<int>(kind);
    g_faults.kind_error = error;
}

void clear_file_faults() { g_faults = FileFaults{}; }

void kill_at_file_call(int nth) { g_faults.kill_at = g_faults.calls + nth; }

int file_calls_made() { return g_faults.calls; }

bool directory_writable(const std::string& path) {
    if (g_faults.kind == static_cast<int>(FileCall::CreateTemp)) {
        g_errno = g_faults.kind_error;
        return false;
    }
    if (::access(path.c_str(), W_OK | X_OK) == 0) return true;
    g_errno = errno;
    return false;
}

namespace {
// The process number of a temporary file of write_file_atomic named `name`, whose
// file's name starts with `prefix` (`exact`: is `prefix`); 0 when it is none.
pid_t temp_file_pid(const std::string& name, const std::string& prefix, bool exact) {
    auto at = name.rfind(".tmp");
    if (name.compare(0, prefix.size(), prefix) != 0 || at == std::string::npos || at < prefix.size() ||
        (exact && at != prefix.size()))
        return 0;
    std::string digits = name.substr(at + 4);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<pid_t>(std::stol(digits));
}

void remove_stale(const std::string& dir, const std::string& prefix, bool exact) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        pid_t pid = temp_file_pid(name, prefix, exact);
        if (pid <= 0) continue;
        // Our own number: this process is not writing anything now.
        bool alive = pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
        if (!alive) stale.push_back(name);
    }
    ::closedir(d);
    for (const std::string& name : stale) {
        std::string p = (dir.empty() ? std::string(".") : dir) + "/" + name;
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(p.c_str());
    }
}
}  // namespace

bool write_file_atomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    bool injected = g_fail_after == 0;
    if (g_fail_after > 0) --g_fail_after;
    // An injected failure writes half the bytes, as a disk filling up would.
    std::size_t size = injected ? bytes.size() / 2 : bytes.size();

    // A pipe or a device (/dev/stdout read by a pipe, /dev/null) is
    // written straight: a file renamed over it would take its place.
    struct stat node {};
    if (::stat(path.c_str(), &node) == 0 && !S_ISREG(node.st_mode) && !S_ISDIR(node.st_mode)) {
        int fd = open_for(FileCall::OpenInPlace, path, O_WRONLY);
        bool ok = fd >= 0 && write_out(fd, bytes, size) && !injected;
        int e = injected ? ENOSPC : errno;
        if (fd >= 0) ok = close_after(fd, ok, e);
        if (!ok) g_errno = e;
        return ok;
    }
    const std::string target = link_target(path);
    // Those a killed save of this file left: beside a link's target, or an
    // export's file, nothing else would ever find them.
    std::string base = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
    remove_stale(parent_of(target), base, true);
    const std::string tmp = target + ".tmp" + std::to_string(::getpid());
    int fd = open_for(FileCall::CreateTemp, tmp, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0 && errno == EEXIST) {
        // Left by an earlier process of the same number: nobody is writing it.
        ::unlink(tmp.c_str());
        fd = open_for(FileCall::CreateTemp, tmp, O_WRONLY | O_CREAT | O_EXCL, 0600);
    }
    if (fd < 0) {
        int e = errno;
        if ((e == EACCES || e == EPERM || e == EROFS) && file_exists(target)) {
            bool ok = write_in_place(target, bytes, size) && !injected;
            if (!ok) g_errno = injected ? ENOSPC : errno;
            return ok;
        }
        g_errno = e;
        return false;
    }
    // The new file takes the place of the old one with the old one's permissions
    // (a chart the user made private stays private).
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    bool ok = write_out(fd, bytes, size) && !injected && sync_file(fd);
    int e = injected ? ENOSPC : errno;
    ok = close_after(fd, ok, e);
    if (ok && !rename_over(tmp, target)) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        g_errno = e;
        return false;
    }
    // Make the rename itself durable.
    sync_directory(parent_of(target));
    return true;
}

bool write_standard_output(const std::vector<std::uint8_t>& bytes) {
    std::fflush(stdout);
    bool ok = write_all(STDOUT_FILENO, bytes.data(), bytes.size());
    if (!ok) g_errno = errno;
    return ok;
}

bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

void remove_stale_temp_files(const std::string& dir, const std::string& prefix) {
    remove_stale(dir, prefix, false);
}

LockResult lock_directory(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        g_errno = errno;
        return LockResult::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockResult::Taken;
    int e = errno;
    ::close(fd);
    fd = -1;
    g_errno = e;
    return e == EWOULDBLOCK ? LockResult::Busy : LockResult::Unavailable;
}

void unlock_directory(int fd) {
    if (fd >= 0) ::close(fd);
}

bool holds_lock_on(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return fd >= 0 && ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool copy_file(const std::string& from, const std::string& to, std::size_t limit) {
    auto data = read_file(from, limit);
    return data && write_file_atomic(to, *data);
}

std::string resolved_path(const std::string& path) {
    const std::string target = link_target(path);
    std::string dir = parent_of(target);
    auto slash = target.rfind('/');
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    char buf[PATH_MAX];
    if (name.empty() || name == "." || name == ".." || !::realpath(dir.c_str(), buf)) {
        // A directory named itself: its own absolute path.
        if (!::realpath(target.c_str(), buf)) return {};
        return buf;
    }
    std::string out = buf;
    return out == "/" ? "/" + name : out + "/" + name;
}

bool remove_file(const std::string& path) {
    if (int e = fault(FileCall::Remove)) {
        g_errno = e;
        return false;
    }
    if (::unlink(path.c_str()) == 0) return true;
    g_errno = errno;
    return false;
}

bool rename_file(const std::string& from, const std::string& to) {
    if (!rename_over(from, to)) {
        g_errno = errno;
        return false;
    }
    return true;
}

LaunchResult run_program(const std::string& program, const std::vector<std::string>& args) {
    LaunchResult r;
    const bool bare = program.find('/') == std::string::npos;
    const std::string path = bare ? program_file(program) : program;
    const std::string name = bare ? program : program.substr(program.rfind('/') + 1);
    if (::access(path.c_str(), F_OK) != 0) {
        r.error = g_errno = errno;
        return r;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(name.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // While the guide has the terminal, an interrupt or quit key meant for it must not
    // end FitLedger with unsaved changes: ignored here, as system() does, and back to
    // their defaults in the child.
    struct sigaction ignore {
    }, old_int{}, old_quit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &old_int);
    ::sigaction(SIGQUIT, &ignore, &old_quit);
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Signals FitLedger ignores for itself are the guide's own again.
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ}) sigaddset(&defaults, sig);
    ::posix_spawnattr_setsigdefault(&attr, &defaults);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    // It looks for its own files (the guide's FITLEDGR.WAY) where FitLedger keeps them.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!places.dir.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, places.dir.c_str());

    backend().suspend();
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attr);
    if (rc == 0) {
        int status = 0;
        bool passed_on = false;
        // Looked at now and then rather than waited for in one call: a signal that
        // comes just before the wait would otherwise go unseen until the guide ends.
        for (;;) {
            // A closed window or a kill meant for FitLedger ends the guide too, so
            // FitLedger can keep the chart and end rather than wait for it.
            if (int sig = end_signal(); sig && !passed_on) passed_on = ::kill(pid, sig) == 0;
            pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid || (done < 0 && errno != EINTR)) break;
            ::usleep(50 * 1000);
        }
        r.started = true;
        r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // posix_spawn reports a failed exec as exit status 127 on glibc.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
            r.started = false;
            r.error = g_errno = ENOEXEC;
        }
    } else {
        r.error = g_errno = rc;
    }
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    backend().resume();
    touch();
    return r;
}

int last_error() { return g_errno; }
}  // namespace plat

namespace plat {
std::uint64_t free_memory_bytes() {
    long pages = ::sysconf(_SC_AVPHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) : 0;
}
}  // namespace plat
