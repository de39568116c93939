// The operating-system services the program uses: files and directories, free
// space, the current directory, starting a companion program, standard input and
// output, the last error.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// DOS-style error numbers the program reports.
enum class DosError { Ok = 0, FileNotFound = 2, PathNotFound = 3, Access = 5, NoMemory = 12 };

bool file_exists(const std::string& path);
// True when anything is there under that name (a file, a pipe, a device, ...).
bool path_exists(const std::string& path);
// True when the file may be written as well as read (it opens for update).
bool file_writable(const std::string& path);
bool directory_exists(const std::string& path);
// True when new files can be made in the directory.
bool directory_writable(const std::string& path);
// Ok when made, private to the user (or it is already a directory); FileNotFound
// when the path leading to it does not exist; Access otherwise.
DosError make_directory(const std::string& path);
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

// Whole-file helpers. read_file reads a regular file of at most `limit` bytes
// (the largest its format allows), never reading past the limit: nullopt, with
// last_error() EFBIG, for a larger file (its first `limit` bytes go to
// `head` when given), and EINVAL for one that is no regular file (a pipe, a
// device, a directory), from which nothing is read.
// write_file_atomic writes a temporary file "<file>.tmp<pid>"
// beside the file, flushes it and renames it over the file: the old file stays
// intact on failure. A symbolic link is written through (its target replaced in
// the target's directory). A directory that refuses new files gets the bytes
// written into the existing file in place, cut to length only once they are all
// in, and flushed. A pipe or device is written straight. False whenever any
// step failed. Temporary files of the same file left by a killed save are
// removed first.
// A new file is private to the user; a replaced one keeps its permissions.
std::optional<std::vector<std::uint8_t>> read_file(const std::string& path, std::size_t limit,
                                                   std::vector<std::uint8_t>* head = nullptr);
// A file (or pipe, or device) read piece by piece, each piece (at most 64 KiB)
// handed to `take` until it returns false or the input ends; a directory is
// refused (EISDIR). False, with last_error() set, when it could not be read.
// A pipe nobody writes to reads as empty.
bool read_in_pieces(const std::string& path, const std::function<bool(std::string_view)>& take);
bool write_file_atomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
// The bytes to standard output, flushed; false (last_error() set) when they could
// not all be written. standard_output_is_terminal() tells whether a person
// watches it (binary data is then not sent).
bool write_standard_output(const std::vector<std::uint8_t>& bytes);
bool standard_output_is_terminal();
// Removes the temporary files of write_file_atomic in `dir` whose names start with
// `prefix` and whose process no longer runs (left by a killed save).
void remove_stale_temp_files(const std::string& dir, const std::string& prefix);

// An advisory lock on a directory (flock on the directory itself, opened read-only,
// so files replaced inside it do not matter), held until unlocked or the process ends.
enum class LockResult { Taken, Busy, Unavailable };
LockResult lock_directory(const std::string& path, int& fd);
void unlock_directory(int fd);
// True when `path` names the directory whose lock `fd` holds (under any spelling:
// a trailing "/", a link).
bool holds_lock_on(int fd, const std::string& path);
// The file `from` (at most `limit` bytes, as read_file) written whole to `to`.
bool copy_file(const std::string& from, const std::string& to, std::size_t limit);
// The absolute path of the file `path` names once its links are followed (the
// file need not exist, its directory must); empty when that cannot be told.
std::string resolved_path(const std::string& path);
bool remove_file(const std::string& path);
bool rename_file(const std::string& from, const std::string& to);

// Tests: make the next `n` atomic writes fail (as a full disk would), -1 never.
void fail_writes_after(int n);

// Tests: faults of the file-changing calls (creating a temporary file, opening in
// place, writing, flushing, closing, renaming, cutting to length) beneath the
// functions above, and remove_file and rename_file. Every such call counts from
// the last clear_file_faults.
enum class FileCall { CreateTemp, OpenInPlace, Write, Sync, Close, Rename, Truncate, Remove };
// The `nth` call from now (0 the next one) fails with `error`.
void fail_file_call(int nth, int error);
// Every call of `kind` fails with `error` (CreateTemp: a directory that refuses
// new files, which directory_writable then reports too).
void fail_file_calls(FileCall kind, int error);
void clear_file_faults();
// The `nth` call from now throws ProcessKilled instead of running: what is on disk
// then is what a process killed at that point leaves.
struct ProcessKilled {};
void kill_at_file_call(int nth);
// The calls counted since clear_file_faults.
int file_calls_made();

struct LaunchResult {
    bool started = false;
    int exit_code = 0;
    int error = 0;  // errno of a failed start (ENOENT, ENOMEM, ...)
};
// Starts the program at `path` (a bare name: from the program directory; no PATH
// search, no shell) with argv {its name, args...} in the program directory, waits
// for it and gives the terminal to it meanwhile.
LaunchResult run_program(const std::string& path, const std::vector<std::string>& args);
// Standard input read piece by piece, as read_in_pieces.
bool read_standard_input_in_pieces(const std::function<bool(std::string_view)>& take);

// errno of the last failed call of this layer.
int last_error();
}  // namespace plat

namespace plat {
// Bytes of memory still free for the program (an estimate for the memory message).
std::uint64_t free_memory_bytes();
}  // namespace plat
