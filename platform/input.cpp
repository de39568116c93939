// Piecewise file reading and directory listing over the POSIX calls.
#include "platform/input.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace plat {
namespace {
// One value shared by every InputFile and the free functions here. A successful call leaves it as
// it was, so it means something only right after a call has reported failure.
int g_error = 0;
void note_error(int e) { g_error = e; }
}  // namespace

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool InputFile::open(const std::string& path) {
    // Reusing the object drops its earlier file first, so that file is gone even when the new open
    // fails.
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        note_error(errno);
        return false;
    }
    struct stat st {};
    const bool stated = ::fstat(fd_, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode)) {
        // Recorded before the close, which may change errno itself.
        note_error(!stated ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        ::close(fd_);
        // Without this the destructor would close the same descriptor number again, perhaps after
        // another open had received it.
        fd_ = -1;
        return false;
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
    return true;
}

long InputFile::read(std::uint8_t* buf, std::size_t n) {
    if (fd_ < 0) return -1;
    for (;;) {
        const ssize_t got = ::read(fd_, buf, n);
        if (got >= 0) return static_cast<long>(got);
        if (errno == EINTR) continue;
        note_error(errno);
        return -1;
    }
}

bool InputFile::rewind() { return fd_ >= 0 && ::lseek(fd_, 0, SEEK_SET) == 0; }

PathKind path_kind(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a file counts as a File. Any failure, a forbidden
    // path included, comes back as Missing.
    if (::stat(path.c_str(), &st) != 0) {
        note_error(errno);
        return PathKind::Missing;
    }
    if (S_ISREG(st.st_mode)) return PathKind::File;
    if (S_ISDIR(st.st_mode)) return PathKind::Directory;
    return PathKind::Other;
}

std::optional<std::vector<std::string>> list_directory(const std::string& path) {
    DIR* d = ::opendir(path.c_str());
    if (!d) {
        note_error(errno);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    // readdir promises no order; this one goes by bytes, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

bool standard_error_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

int input_error() { return g_error; }
}  // namespace plat
