#pragma once
// What the fuzz targets share: a private scratch file for readers that take a
// path, and a check that stops the run when a rule the program keeps is broken.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tv::fuzz {

// A file of this process, rewritten for each input: in memory (/dev/shm) where
// the system has it, as a run writes thousands of them a second.
inline std::string ScratchFile(const std::string& name, const std::string& bytes) {
  // Removed when the run ends.
  struct Folder {
    std::filesystem::path path;
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder = [] {
    std::error_code ec;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory, ec) ? memory : std::filesystem::temp_directory_path();
    Folder f{base / ("tarvelin-fuzz-" + std::to_string(::getpid()))};
    std::filesystem::create_directories(f.path);
    return f;
  }();
  const std::filesystem::path path = folder.path / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path.string();
}

// A broken rule is a finding like a crash.
inline void Require(bool rule, const char* what) {
  if (rule) return;
  std::fprintf(stderr, "broken rule: %s\n", what);
  std::abort();
}

}  // namespace tv::fuzz
