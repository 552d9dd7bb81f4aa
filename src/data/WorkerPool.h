#pragma once
// A few threads that share out the parts of one piece of work and are done
// with it before Run returns: the caller's thread works too. Nothing runs
// between calls.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tv {

class WorkerPool {
 public:
  // threads in all, the caller's included; 0 means one per core.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Threads() const { return static_cast<int>(helpers_.size()) + 1; }
  // Calls work(part) once for every part 0..parts-1, spread over the threads;
  // returns when all have been done. work must not throw.
  void Run(int parts, const std::function<void(int)>& work);

 private:
  // One call of Run. A helper joins it only while it is the pool's current
  // one and Run waits for those that joined, not for the others: a helper the
  // system has not woken yet holds up no one.
  struct Job {
    const std::function<void(int)>* work = nullptr;
    int parts = 0;
    std::atomic<int> next{0};
    int pending = 0;  // parts not yet done
    int joined = 0;   // helpers working on it
  };
  void Help();
  static int Work(Job& job);

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable start_, finished_;
  Job* job_ = nullptr;       // the current one
  uint64_t generation_ = 0;  // one per Run
  bool stop_ = false;
};

// Runs rows(from, to) over the rows first..last, both inclusive, in parts of
// partRows side by side on the pool's threads; without a pool, at once here.
void RunRows(WorkerPool* pool, int32_t first, int32_t last, int32_t partRows,
             const std::function<void(int32_t, int32_t)>& rows);

// The same a block of blockRows rows at a time, each block side by side, with
// reported(rows done, rows in all) called here after each block: a long run
// so keeps the progress moving from the thread that shows it. Given, ready(from,
// to) is called here before each block (to grow what the block fills).
void RunRowsReporting(WorkerPool* pool, int32_t first, int32_t last, int32_t partRows,
                      int32_t blockRows, const std::function<void(int32_t, int32_t)>& rows,
                      const std::function<void(int64_t, int64_t)>& reported,
                      const std::function<void(int32_t, int32_t)>& ready = {});

}  // namespace tv
