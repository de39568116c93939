// File system and process services on Linux.
#include "platform/dos.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstdio>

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
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool directory_writable(const std::string& path) {
    if (::access(path.c_str(), W_OK | X_OK) == 0) return directory_exists(path);
    g_errno = errno;
    return false;
}

int make_directory(const std::string& path) {
    if (path.empty()) {
        g_errno = ENOENT;
        return DOS_FILE_NOT_FOUND;
    }
    if (::mkdir(path.c_str(), 0700) == 0) return DOS_OK;  // charts hold health data
    int e = errno;
    g_errno = e;
    if (e == EEXIST) return directory_exists(path) ? DOS_OK : DOS_ACCESS;
    if (e == ENOENT || e == ENOTDIR) return DOS_FILE_NOT_FOUND;  // path not found, as DOS says 2
    return DOS_ACCESS;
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
    struct statvfs vfs{};
    if (::statvfs(p.c_str(), &vfs) != 0) {
        g_errno = errno;
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

std::optional<std::vector<std::uint8_t>> read_file(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        g_errno = errno;
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            g_errno = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

void fail_writes_after(int n) { g_fail_after = n; }

bool write_file_atomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        g_errno = errno;
        return false;
    }
    // The new file takes the place of the old one with the old one's permissions
    // (a chart the user made private stays private).
    struct stat old{};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    bool injected = g_fail_after == 0;
    if (g_fail_after > 0) --g_fail_after;
    // An injected failure writes half the bytes, as a disk filling up would.
    std::size_t size = injected ? bytes.size() / 2 : bytes.size();
    bool ok = write_all(fd, bytes.data(), size) && !injected && ::fsync(fd) == 0;
    if (!ok) g_errno = injected ? ENOSPC : errno;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        g_errno = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(parent_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool copy_file(const std::string& from, const std::string& to) {
    auto data = read_file(from);
    return data && write_file_atomic(to, *data);
}

bool remove_file(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    g_errno = errno;
    return false;
}

bool rename_file(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    g_errno = errno;
    return false;
}

LaunchResult run_program(const std::string& name, const std::vector<std::string>& args) {
    LaunchResult r;
    std::string path = "./" + name;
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
    struct sigaction ignore{}, old_int{}, old_quit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &old_int);
    ::sigaction(SIGQUIT, &ignore, &old_quit);
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    ::posix_spawnattr_setsigdefault(&attr, &defaults);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    backend().suspend();
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, path.c_str(), nullptr, &attr, argv.data(), environ);
    ::posix_spawnattr_destroy(&attr);
    if (rc == 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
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
