#include "platform/FileSlices.h"

#include <cerrno>

#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TextFiles.h"

namespace tv {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Larger blocks go back to the system whole.
constexpr std::size_t kMostKept = std::size_t(256) << 20;

// The memory of the last block given back: its mapping and size, or none.
struct KeptMapping {
  std::mutex lock;
  void* mapped = nullptr;
  std::size_t size = 0;
};

KeptMapping& Kept() {
  static KeptMapping kept;
  return kept;
}

}  // namespace

ByteBlock::ByteBlock(std::size_t size) : size_(size) {
  // Whole huge pages, and room to start on a huge page's boundary.
  if (size > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
  const std::size_t pages = (size + kHugePage - 1) / kHugePage * kHugePage;
  const std::size_t wanted = pages + kHugePage;
  {
    KeptMapping& kept = Kept();
    std::lock_guard<std::mutex> hold(kept.lock);
    if (kept.mapped && kept.size >= wanted) {
      mapped_ = std::exchange(kept.mapped, nullptr);
      mappedSize_ = std::exchange(kept.size, 0);
    }
  }
  if (!mapped_) {
    mapped_ = ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped_ == MAP_FAILED) {
      mapped_ = nullptr;
      throw std::bad_alloc();
    }
    mappedSize_ = wanted;
  }
  const auto at = reinterpret_cast<std::uintptr_t>(mapped_);
  data_ = static_cast<char*>(mapped_) + ((kHugePage - at % kHugePage) % kHugePage);
#ifdef MADV_HUGEPAGE
  ::madvise(data_, pages, MADV_HUGEPAGE);
#endif
}

ByteBlock::~ByteBlock() {
  if (!mapped_) return;
#ifdef MADV_FREE
  // Kept in place of a smaller one; the system frees its pages when short of memory.
  if (mappedSize_ <= kMostKept && ::madvise(mapped_, mappedSize_, MADV_FREE) == 0) {
    KeptMapping& kept = Kept();
    std::lock_guard<std::mutex> hold(kept.lock);
    if (kept.size <= mappedSize_) {
      std::swap(kept.mapped, mapped_);
      std::swap(kept.size, mappedSize_);
    }
  }
#endif
  if (mapped_) ::munmap(mapped_, mappedSize_);
}

FileSlices::FileSlices(const std::string& path) {
  if (!IsRegularFile(path)) return;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  size_ = static_cast<uint64_t>(st.st_size);
}

FileSlices::~FileSlices() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileSlices::Read(uint64_t at, char* out, std::size_t n) const {
  if (fd_ < 0) return false;
  while (n > 0) {
    const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    at += static_cast<uint64_t>(got);
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace tv
