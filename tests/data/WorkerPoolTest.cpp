#include "data/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tv {
namespace {

// Every part of every run is done once and before its run returns, whether
// the helpers keep up or lag behind (a part that sleeps keeps them from the
// next run), and with more threads than the machine has.
TEST(WorkerPool, EveryPartIsDoneOnceBeforeItsRunReturns) {
  struct Case {
    int threads, runs, parts;
    bool slow;
  };
  const Case cases[] = {{4, 2000, 3, false}, {3, 300, 50, false}, {64, 200, 7, false},
                        {8, 40, 9, true},    {1, 100, 5, false},  {2, 500, 1, false}};
  for (const Case& c : cases) {
    WorkerPool pool(c.threads);
    std::vector<std::atomic<int>> times(static_cast<std::size_t>(c.parts));
    int wrong = 0;
    for (int run = 0; run < c.runs; ++run) {
      for (std::atomic<int>& t : times) t = 0;
      pool.Run(c.parts, [&](int part) {
        if (c.slow && part == run % c.parts)
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++times[static_cast<std::size_t>(part)];
      });
      for (const std::atomic<int>& t : times) wrong += t.load() != 1;
    }
    EXPECT_EQ(wrong, 0) << c.threads << " threads, " << c.parts << " parts";
  }
}

// RunRows covers first..last once, in parts of at most partRows, with and
// without a pool.
TEST(WorkerPool, RowsAreCoveredOnceInParts) {
  WorkerPool pool(4);
  for (WorkerPool* p : {&pool, static_cast<WorkerPool*>(nullptr)}) {
    std::vector<std::atomic<int>> seen(1001);
    std::atomic<int> widest{0};
    RunRows(p, 3, 1000, 64, [&](int32_t from, int32_t to) {
      int w = widest.load();
      while (to - from + 1 > w && !widest.compare_exchange_weak(w, to - from + 1)) {
      }
      for (int32_t r = from; r <= to; ++r) ++seen[static_cast<std::size_t>(r)];
    });
    for (int32_t r = 0; r <= 1000; ++r)
      EXPECT_EQ(seen[static_cast<std::size_t>(r)].load(), r >= 3 ? 1 : 0) << r;
    EXPECT_LE(widest.load(), p ? 64 : 998);
  }
}

}  // namespace
}  // namespace tv
