// Opening and reading data files: only regular files open, and never block; sizes
// and lines have limits; file text in messages is printable.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/data_file.hpp"

namespace fs = std::filesystem;
using common::DataFile;
using common::FileStatus;

namespace {

// Gives each test a scratch directory of its own, created before the body and removed with its
// contents afterwards, so file names such as "good.txt" cannot collide between tests or runs.
class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "enthalpix-datafile-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, hence the writable buffer. dir_ is set
    // after the check, so a failed creation leaves no half-valid path for TearDown, which runs
    // even then.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // A reader that blocks ends the program here instead of hanging the suite.
    alarm(20);
  }
  void TearDown() override {
    // The alarm is process-wide: left pending, it would go off in a later test.
    alarm(0);
    std::error_code ec;
    // With an error_code the removal does not throw, and a symbolic link is removed itself, not
    // its target.
    fs::remove_all(dir_, ec);
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  // The temporary stream closes at the end of its statement, so the text is in the file before the
  // path is returned. Binary mode keeps "\r\n" as two bytes.
  std::string write(const char* name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
  fs::path dir_;
};

TEST_F(DataFiles, OnlyRegularFilesOpen) {
  const std::string good = write("good.txt", "one\ntwo\n");
  // Nobody writes to this pipe, so a plain blocking open for reading would wait until the alarm.
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", path("zero"));
  fs::create_symlink(good, path("link"));
  fs::create_directory(path("dir"));
  struct Row {
    std::string path;
    FileStatus status;
  };
  // The last row passes its length, 10, to keep the NUL and the "x" in the name; without it the
  // string would end at "good.txt".
  const Row rows[] = {
      {good, FileStatus::Ok},
      {path("link"), FileStatus::Ok},  // a link to a regular file is that file
      {path("fifo"), FileStatus::NotRegular},
      {path("zero"), FileStatus::NotRegular},
      {"/dev/zero", FileStatus::NotRegular},
      {path("dir"), FileStatus::NotRegular},
      {path("absent"), FileStatus::Missing},
      {"", FileStatus::Missing},
      {std::string("good.txt\0x", 10), FileStatus::Missing},
  };
  for (const Row& r : rows) {
    DataFile f(r.path);
    EXPECT_EQ(f.status(), r.status) << r.path;
    EXPECT_EQ(f.is_open(), r.status == FileStatus::Ok) << r.path;
    EXPECT_EQ(static_cast<bool>(f), r.status == FileStatus::Ok) << r.path;
    EXPECT_EQ(common::is_regular_file(r.path), r.status == FileStatus::Ok) << r.path;
    std::string line;
    if (r.status != FileStatus::Ok) {
      // A refused file must also act as a failed stream, so that a caller who skips the status
      // check reads nothing.
      EXPECT_FALSE(std::getline(f, line)) << r.path;
    }
  }
  EXPECT_EQ(DataFile(path("fifo")).status_text(), "not a regular file");
  EXPECT_EQ(DataFile(path("absent")).status_text(), "cannot be opened");
}

TEST_F(DataFiles, ReadsLinesAndCountsWhatItHandedOut) {
  DataFile f(write("lines.txt", "alpha\r\nbeta\n\nlast"));
  ASSERT_TRUE(f.is_open());
  // 7 bytes for "alpha\r\n", 5 for "beta\n", 1 for the empty line and 4 for "last" make 17.
  EXPECT_EQ(f.size(), 17u);
  std::string line;
  ASSERT_TRUE(common::getline_limited(f, line));
  EXPECT_EQ(line, "alpha\r");  // the carriage return is the caller's
  // The count includes the line feed that getline_limited strips: 5 letters, the carriage return
  // and the line feed.
  EXPECT_EQ(f.consumed(), 7u);
  ASSERT_TRUE(common::getline_limited(f, line));
  EXPECT_EQ(line, "beta");
  ASSERT_TRUE(common::getline_limited(f, line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(common::getline_limited(f, line));  // a last line without its end
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(common::getline_limited(f, line));
  EXPECT_FALSE(f.line_too_long());
  // The last line has no line feed, so it adds 4 and the count ends at the file size.
  EXPECT_EQ(f.consumed(), 17u);
}

TEST_F(DataFiles, LinesLongerThanTheLimitStopTheReader) {
  DataFile f(write("long.txt", "short\n" + std::string(100, 'x') + "\nafter\n"));
  std::string line;
  ASSERT_TRUE(common::getline_limited(f, line, 10));
  EXPECT_EQ(line, "short");
  EXPECT_FALSE(common::getline_limited(f, line, 10));
  // The flag tells an overlong line from the end of the input, since both make getline_limited
  // return false.
  EXPECT_TRUE(f.line_too_long());
  EXPECT_FALSE(common::getline_limited(f, line, 10));  // the stream stays failed
}

TEST_F(DataFiles, FilesLargerThanTheLimitAreRefusedBeforeReading) {
  // Sparse files: their size costs no disk.
  for (std::uint64_t size : {common::max_data_file_bytes + 1, common::max_table_file_bytes + 1}) {
    const std::string p = path("big");
    { std::ofstream(p, std::ios::binary); }
    // Extends the empty file to one byte past a limit; the second round truncates it first and
    // starts again.
    fs::resize_file(p, size);
    DataFile f(p);
    EXPECT_EQ(f.status(), FileStatus::TooLarge) << size;
    EXPECT_EQ(f.status_text(), "larger than " + std::to_string(common::max_data_file_bytes) + " bytes");
    // The limit is an argument: a size refused under the default can still open under the table
    // limit.
    DataFile t(p, common::max_table_file_bytes);
    EXPECT_EQ(t.is_open(), size <= common::max_table_file_bytes) << size;
  }
  // At the limit itself the file opens; one that grows while read ends at the limit.
  const std::string p = write("edge.txt", "0123456789");
  DataFile f(p, 10);
  ASSERT_TRUE(f.is_open());
  // Appended after the open, which saw 10 bytes. The reader must stop there although the file now
  // holds 15.
  std::ofstream(p, std::ios::binary | std::ios::app) << "more\n";
  std::string line;
  ASSERT_TRUE(common::getline_limited(f, line));
  EXPECT_EQ(line, "0123456789");
  EXPECT_FALSE(common::getline_limited(f, line));
}

TEST_F(DataFiles, FileTextInMessagesIsPrintable) {
  EXPECT_EQ(common::printable("plain text 1.5E+3"), "plain text 1.5E+3");
  // The length 12 keeps the NUL inside the string. Each unprintable byte becomes one "?", tab and
  // line feed included, so the length stays 12.
  EXPECT_EQ(common::printable(std::string("a\0b\x1b[2Jc\x80\xff\t\n", 12)), "a?b?[2Jc????");
  // The limit counts the kept characters; the three dots come on top, giving 11.
  EXPECT_EQ(common::printable(std::string(100, 'z'), 8), "zzzzzzzz...");
  EXPECT_EQ(common::printable(""), "");
}

}  // namespace
