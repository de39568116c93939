// The program directory and the installed files, on Linux.
#include "platform/progdir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dos.h"

namespace plat {
namespace {
// Settles where the program keeps its files and brings installed files there.
// choose_program_directory only works out an absolute path and hands it back; the other functions
// read the shared `places`, so its `dir` must be set before make_program_directory creates the
// directory. furnish_program_file then joins the two sides: the target comes from program_file,
// the source from installed_file, which looks relative to `places.bin_dir`.
std::string joined(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// "a/b/../c" as "a/c", "./x" as "x": paths the user reads in messages.
std::string tidy(const std::string& path) {
    // Works on the text alone: a ".." drops the part before it without looking at symbolic links,
    // and at the root it drops nothing. The result starts with a slash whatever came in, so
    // callers make the path absolute first.
    std::string out;
    std::size_t i = 0;
    std::vector<std::string> parts;
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string part = path.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}
}  // namespace

std::string program_file(const std::string& name) {
    // With no directory set, a relative name stays relative to the current directory.
    if (places.dir.empty() || name.empty() || name[0] == '/') return name;
    return joined(places.dir, name);
}

std::optional<std::string> program_directory() {
    if (!places.dir.empty()) return places.dir;
    return current_directory();
}

std::optional<std::string> choose_program_directory(const std::optional<std::string>& option,
                                                    std::string& error) {
    std::string dir;
    const char* env = std::getenv("FITLEDGER_DIR");
    if (option) {
        // The option wins even when empty: "" is then joined to the current directory, so /home/u
        // gives "/home/u/", tidied to /home/u. An empty environment variable counts as unset.
        dir = *option;
    } else if (env && *env) {
        dir = env;
    } else {
        std::optional<std::string> home = home_directory();
        if (!home) {
            error = "there is no home directory for the program directory ~/fitledger; name one with --dir";
            return std::nullopt;
        }
        dir = joined(*home, "fitledger");
    }
    if (dir[0] != '/') {
        std::optional<std::string> cwd = current_directory();
        if (!cwd) {
            error = "the current directory cannot be told (" + std::string(std::strerror(last_error())) + ")";
            return std::nullopt;
        }
        dir = joined(*cwd, dir);
    }
    return tidy(dir);
}

bool make_program_directory(std::string& error) {
    const std::string& dir = places.dir;
    // Each missing directory on the way, as mkdir -p, and private like the Data Directory.
    for (std::size_t at = 1; at <= dir.size(); ++at) {
        // Stops only at a slash or at the end: "/a/b" makes "/a" at 2 and "/a/b" at 4. Starting at
        // 1 skips the root.
        if (at < dir.size() && dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = std::strerror(errno);
            return false;
        }
    }
    // EEXIST is also what mkdir gives for a plain file of that name, so the last part is checked
    // here.
    if (!directory_exists(dir)) {
        error = "it is not a directory";
        return false;
    }
    return true;
}

std::optional<std::string> executable_directory() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::nullopt;
    // readlink writes no terminating zero; the length has to come from its result.
    std::string path(buf, static_cast<std::size_t>(n));
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> installed_file(const std::string& name, Installed kind) {
    if (places.bin_dir.empty()) return std::nullopt;
    const char* where = kind == Installed::Program ? "/../lib/fitledger/" : "/../share/fitledger/";
    // From /usr/bin, a program file resolves to /usr/lib/fitledger/ and the name.
    std::string path = tidy(places.bin_dir + where + name);
    if (!file_exists(path)) return std::nullopt;
    return path;
}

// The installed files are the sample chart, the guide's data file and its
// program, a few megabytes at most; anything larger is not one of ours.
constexpr std::size_t INSTALLED_FILE_MAX = std::size_t{64} << 20;

bool furnish_program_file(const std::string& name, Installed kind, std::string& error) {
    const std::string to = program_file(name);
    struct stat st {};
    // lstat sees a dangling link as present too, so nothing is copied through it.
    if (::lstat(to.c_str(), &st) == 0) return true;  // the user's, whatever it is
    std::optional<std::string> from = installed_file(name, kind);
    // A file that is not installed is no failure: true does not promise that the target exists.
    if (!from) return true;
    if (!copy_file(*from, to, INSTALLED_FILE_MAX)) {
        error = "cannot copy " + *from + " to " + to + " (" + std::strerror(last_error()) + ")";
        return false;
    }
    if (kind == Installed::Program && ::chmod(to.c_str(), 0700) != 0) {
        error = "cannot make " + to + " executable (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}
}  // namespace plat
