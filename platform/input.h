// Reading files a piece at a time (so a large file never has to fit in
// memory), listing a directory, and whether standard error is a terminal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// A file open for reading, closed when the object goes.
class InputFile {
  public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    // False (input_error() set) when it cannot be opened, or is not a regular file.
    bool open(const std::string& path);
    // Up to `n` bytes into `buf`: the count, 0 at the end, -1 on a read error.
    long read(std::uint8_t* buf, std::size_t n);
    // Back to the first byte; false on failure.
    bool rewind();
    std::uint64_t size() const { return size_; }

  private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

enum class PathKind { Missing, File, Directory, Other };
PathKind path_kind(const std::string& path);

// The names in a directory (without "." and ".."), sorted; nothing when it
// cannot be read (input_error() set).
std::optional<std::vector<std::string>> list_directory(const std::string& path);

bool standard_error_is_terminal();

// errno of the last failed call above.
int input_error();
}  // namespace plat
