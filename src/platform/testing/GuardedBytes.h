#pragma once
// A copy of some bytes that ends right before memory that cannot be read, so
// that a read past their end stops the program there and then (the sanitizers
// see a few bytes past an allocation; this sees every read up to kGuard past).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tv {

class GuardedBytes {
 public:
  // More than a reader could be led past the end by any one record.
  static constexpr std::size_t kGuard = std::size_t(512) << 10;

  explicit GuardedBytes(std::string_view bytes) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t held = (bytes.size() + page - 1) / page * page;
    size_ = held + kGuard;
    void* mapped =
        ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return;
    mapped_ = static_cast<char*>(mapped);
    if (::mprotect(mapped_ + held, kGuard, PROT_NONE) != 0) return;
    char* start = mapped_ + held - bytes.size();
    if (!bytes.empty()) std::memcpy(start, bytes.data(), bytes.size());
    view_ = std::string_view(start, bytes.size());
  }
  ~GuardedBytes() {
    if (mapped_) ::munmap(mapped_, size_);
  }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  // The copy; empty when the memory could not be had.
  std::string_view view() const { return view_; }
  bool ok() const { return view_.data() != nullptr; }

 private:
  char* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::string_view view_;
};

}  // namespace tv
