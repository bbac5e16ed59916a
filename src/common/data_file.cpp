/*
 * Opens a file by descriptor, checks it, and serves it as an istream with a bound on the bytes
 * read. The DataFile constructor starts in the failed state and clears it once the checks have
 * passed and a Buffer is installed, so a refused file reads as a failed stream whose reason is in
 * status(). Buffer owns the descriptor from then on and closes it. getline_limited takes
 * characters straight from the stream buffer and reports an overlong line back to the DataFile.
 */
#include "common/data_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <streambuf>
#include <vector>

namespace common {

// A read buffer over a file descriptor that hands out at most `limit` bytes.
class DataFile::Buffer : public std::streambuf {
 public:
  Buffer(int fd, std::uint64_t limit) : fd_(fd), left_(limit), data_(64 * 1024) {}
  ~Buffer() override {
    if (fd_ >= 0) ::close(fd_);
  }
  // Bytes read from the descriptor less those still waiting in the buffer: after one read of 100
  // bytes with 30 taken, 100 - 70 = 30.
  std::uint64_t consumed() const { return total_ - static_cast<std::uint64_t>(egptr() - gptr()); }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (fd_ < 0 || left_ == 0) return traits_type::eof();
    // Asking for no more than left_ keeps the sum of the reads within the limit.
    const std::size_t want = left_ < data_.size() ? static_cast<std::size_t>(left_) : data_.size();
    ssize_t n;
    do {
      n = ::read(fd_, data_.data(), want);
    } while (n < 0 && errno == EINTR);
    // A read error other than EINTR ends the input just as the end of the file does.
    if (n <= 0) return traits_type::eof();
    left_ -= static_cast<std::uint64_t>(n);
    total_ += static_cast<std::uint64_t>(n);
    setg(data_.data(), data_.data(), data_.data() + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  int fd_;
  std::uint64_t left_;
  std::uint64_t total_ = 0;
  std::vector<char> data_;
};

std::string file_status_text(FileStatus s, std::uint64_t limit) {
  switch (s) {
    case FileStatus::Ok: return "";
    case FileStatus::Missing: return "cannot be opened";
    case FileStatus::NotRegular: return "not a regular file";
    case FileStatus::TooLarge: return "larger than " + std::to_string(limit) + " bytes";
  }
  return "";
}

DataFile::DataFile(const std::string& path, std::uint64_t limit) : std::istream(nullptr), limit_(limit) {
  setstate(std::ios::failbit);
  // c_str() would end at an embedded NUL and open a different, shorter name. The status stays
  // Missing.
  if (path.empty() || path.find('\0') != std::string::npos) return;
  // Non-blocking, so that opening a FIFO returns at once; the type is then read
  // from the open file itself, so nothing can change between test and use.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  struct stat sb {};
  // A failed fstat is reported as NotRegular too.
  if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    ::close(fd);
    status_ = FileStatus::NotRegular;
    return;
  }
  size_ = static_cast<std::uint64_t>(sb.st_size);
  if (size_ > limit) {
    ::close(fd);
    status_ = FileStatus::TooLarge;
    return;
  }
  // O_NONBLOCK served the open alone; reads go back to blocking mode.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // Bounded by limit and not by size_, so bytes appended after the open are still read up to the
  // limit.
  buf_ = std::make_unique<Buffer>(fd, limit);
  rdbuf(buf_.get());
  clear();
  status_ = FileStatus::Ok;
}

// Members are destroyed before the istream base, so the buffer is detached first and the base
// holds no dangling pointer.
DataFile::~DataFile() { rdbuf(nullptr); }

std::uint64_t DataFile::consumed() const { return buf_ ? buf_->consumed() : 0; }

bool is_regular_file(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  struct stat sb {};
  return ::stat(path.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

bool getline_limited(std::istream& in, std::string& line, std::size_t max) {
  line.clear();
  // With true the sentry skips no leading blanks.
  std::istream::sentry ok(in, true);
  if (!ok) return false;
  std::streambuf* sb = in.rdbuf();
  bool any = false;
  for (;;) {
    const int c = sb->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // A last line without a newline still counts: "ab\ncd" gives "ab", then "cd" with eofbit
      // alone, and the third call returns false.
      in.setstate(any ? std::ios::eofbit : (std::ios::eofbit | std::ios::failbit));
      return any;
    }
    any = true;
    if (c == '\n') return true;
    // Tested after the newline, so a line of exactly max characters passes. On failure line holds
    // the first max characters.
    if (line.size() >= max) {
      in.setstate(std::ios::failbit);
      if (auto* f = dynamic_cast<DataFile*>(&in)) f->line_too_long_ = true;
      return false;
    }
    line.push_back(static_cast<char>(c));
  }
}

std::string printable(std::string_view text, std::size_t max) {
  std::string out;
  const std::size_t n = text.size() < max ? text.size() : max;
  out.reserve(n + 3);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    out.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
  }
  if (text.size() > max) out += "...";
  return out;
}

}  // namespace common
