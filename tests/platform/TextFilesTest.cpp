/*
 * Checks reading text by lines, the test for regular files, and writing a file so that it is
 * replaced whole. The tests work on real files in one temporary folder, which they share within a
 * process, so each uses file names of its own.
 */
#include "platform/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tv {
namespace {

namespace fs = std::filesystem;

// The process id keeps test programs running at once out of each other's files. Calling it again
// is harmless, since creating a folder that exists is no error.
fs::path TempDir() {
  fs::path d = fs::temp_directory_path() / ("tarvelin-textfiles-" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

// CR LF counts as one break, an empty line between breaks is kept, and a break at the very end
// adds no further line.
TEST(TextFiles, LinesEndAtCrLfLfOrCr) {
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(SplitLines("").empty());

  fs::path f = TempDir() / "lines.txt";
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // reader opens it.
  std::ofstream(f, std::ios::binary) << "one\r\ntwo\nthree\rfour";
  LineReader r(f.string());
  std::vector<std::string> got;
  std::string line;
  while (r.next(line)) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "three", "four"}));
  // Rewinding must work even after the reader has run to its end.
  r.rewind();
  ASSERT_TRUE(r.next(line));
  EXPECT_EQ(line, "one");
}

// Folders and devices exist but are refused, and "*" is taken as an ordinary character, not a
// pattern.
TEST(TextFiles, OnlyRegularFilesOpen) {
  EXPECT_FALSE(IsRegularFile(TempDir().string()));
  EXPECT_FALSE(IsRegularFile("/dev/null"));
  EXPECT_FALSE(IsRegularFile((TempDir() / "*.txt").string()));
  EXPECT_FALSE(LineReader("/dev/zero").isOpen());
  EXPECT_FALSE(ReadFileBytes(TempDir().string()).has_value());
  // A name with a NUL in it names no file, not the one before the NUL.
  const fs::path f = TempDir() / "named.txt";
  std::ofstream(f) << "30\t045\r\n";
  EXPECT_TRUE(IsRegularFile(f.string()));
  // The explicit length 5 keeps the NUL in the string; without it the literal would end there and
  // add nothing.
  EXPECT_FALSE(IsRegularFile(f.string() + std::string("\0junk", 5)));
  EXPECT_FALSE(FileExists(f.string() + std::string(1, '\0')));
  EXPECT_FALSE(LineReader(f.string() + std::string(1, '\0')).isOpen());
}

TEST(TextFiles, AtomicWriteReplacesOnlyWhenComplete) {
  fs::path f = TempDir() / "saved.txt";
  ASSERT_TRUE(WriteFileAtomically(f.string(), "first\r\n"));
  ASSERT_TRUE(WriteFileAtomically(f.string(), "second\r\n"));
  EXPECT_EQ(ReadFileBytes(f.string()), "second\r\n");
  // A folder that does not exist: nothing written, the failure reported.
  EXPECT_FALSE(WriteFileAtomically((TempDir() / "missing" / "x.txt").string(), "x"));
  size_t leftovers = 0;
  // The trailing dot in the prefix leaves saved.txt itself out, so only files named after it with
  // something added are counted.
  for (auto& e : fs::directory_iterator(TempDir()))
    if (e.path().filename().string().rfind("saved.txt.", 0) == 0) ++leftovers;
  EXPECT_EQ(leftovers, 0u);
}

}  // namespace
}  // namespace tv
