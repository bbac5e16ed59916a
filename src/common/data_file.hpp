#pragma once
// Reading the suite's data files (component records, parameter files, tables, the
// configuration file) from folders anyone may have filled:
// - only a regular file opens: a FIFO, a device such as /dev/zero, a directory or
//   a link to one of them is refused at once, without blocking and without reading;
// - a file larger than its limit is refused before anything is read, and a file
//   that grows while it is read ends at the limit;
// - lines have a length limit (getline_limited);
// - text quoted from a file into a message keeps its printable characters only.
//
//     common::DataFile in(path);          // or DataFile(path, max_table_file_bytes)
//     if (!in.is_open()) ... in.status() ...
//     std::string line;
//     while (common::getline_limited(in, line)) ...
//     if (in.line_too_long()) ...
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace common {

// Largest data file of records, names or parameters read whole.
inline constexpr std::uint64_t max_data_file_bytes = 16ull << 20;
// Largest table file (Tabulon's text and binary tables).
inline constexpr std::uint64_t max_table_file_bytes = 1ull << 30;
// Longest line read by getline_limited.
inline constexpr std::size_t max_line_bytes = 1u << 20;

enum class FileStatus {
  Ok,          // open for reading
  Missing,     // cannot be opened (absent, no permission, empty name)
  NotRegular,  // a FIFO, device, socket or directory
  TooLarge,    // larger than the limit
};

// Text of a status for messages: "", "cannot be opened", "not a regular file",
// "larger than N bytes".
std::string file_status_text(FileStatus s, std::uint64_t limit);

// An input stream over one regular file of at most `limit` bytes.
class DataFile : public std::istream {
 public:
  explicit DataFile(const std::string& path, std::uint64_t limit = max_data_file_bytes);
  ~DataFile() override;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  bool is_open() const { return status_ == FileStatus::Ok; }
  FileStatus status() const { return status_; }
  // The status as message text (see file_status_text).
  std::string status_text() const { return file_status_text(status_, limit_); }
  // Size of the file when it was opened, in bytes.
  std::uint64_t size() const { return size_; }
  // Bytes handed to the stream so far.
  std::uint64_t consumed() const;
  // True once getline_limited stopped at a line longer than its limit.
  bool line_too_long() const { return line_too_long_; }

 private:
  friend bool getline_limited(std::istream& in, std::string& line, std::size_t max);
  class Buffer;
  std::unique_ptr<Buffer> buf_;
  FileStatus status_ = FileStatus::Missing;
  std::uint64_t limit_ = 0;
  std::uint64_t size_ = 0;
  bool line_too_long_ = false;
};

// Is `path` a regular file (links followed)? Opens nothing.
bool is_regular_file(const std::string& path);

// std::getline with a length limit: the next line without its "\n" (a "\r" before
// it stays). False at the end of the input, and when the line is longer than `max`
// (the stream then fails; a DataFile records it in line_too_long()).
bool getline_limited(std::istream& in, std::string& line, std::size_t max = max_line_bytes);

// File content for a message: printable ASCII kept, each other byte shown as "?",
// cut after `max` characters with "..." added.
std::string printable(std::string_view text, std::size_t max = 80);

// A caller's name or path quoted in a message: printable ASCII kept, each other byte
// shown as "?" (a newline, NUL or other control byte of a name never reaches a
// message), kept whole.
inline std::string printable_name(std::string_view text) { return printable(text, text.size()); }

}  // namespace common
