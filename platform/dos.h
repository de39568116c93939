// The operating-system services the program uses: files and directories, free
// space, the current directory, starting a companion program, the last error.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// DOS-style error numbers the program reports.
enum DosError { DOS_OK = 0, DOS_FILE_NOT_FOUND = 2, DOS_PATH_NOT_FOUND = 3, DOS_ACCESS = 5,
                DOS_NO_MEMORY = 12 };

bool file_exists(const std::string& path);
// True when the file may be written as well as read (it opens for update).
bool file_writable(const std::string& path);
bool directory_exists(const std::string& path);
// True when files can be made in the directory (write and search permission).
bool directory_writable(const std::string& path);
// 0 when made, private to the user (or it is already a directory); 2 when the
// path leading to it does not exist; another error number otherwise.
int make_directory(const std::string& path);
// The current directory as an absolute path.
std::optional<std::string> current_directory();
// The user's home directory; nullopt when it cannot be told.
std::optional<std::string> home_directory();
// Free bytes on the file system holding `path` (its nearest existing directory).
std::optional<std::uint64_t> free_bytes(const std::string& path);
// Tests: every free_bytes answer becomes `bytes` (nullopt: cannot be told) until
// use_real_free_bytes().
void set_free_bytes(std::optional<std::uint64_t> bytes);
void use_real_free_bytes();

// Whole-file helpers. write_file_atomic writes a temporary file beside `path`,
// flushes it and renames it over `path`: the old file stays intact on failure.
// A new file is private to the user; a replaced one keeps its permissions.
std::optional<std::vector<std::uint8_t>> read_file(const std::string& path);
bool write_file_atomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool copy_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);
bool rename_file(const std::string& from, const std::string& to);

// Tests: make the next `n` atomic writes fail (as a full disk would), -1 never.
void fail_writes_after(int n);

struct LaunchResult {
    bool started = false;
    int exit_code = 0;
    int error = 0;  // errno of a failed start (ENOENT, ENOMEM, ...)
};
// Starts ./name from the current directory (no PATH search, no shell) with argv
// {name, args...}, waits for it and gives the terminal to it meanwhile.
LaunchResult run_program(const std::string& name, const std::vector<std::string>& args);

// errno of the last failed call of this layer.
int last_error();
}  // namespace plat

namespace plat {
// Bytes of memory still free for the program (an estimate for the memory message).
std::uint64_t free_memory_bytes();
}  // namespace plat
