/*
 * Splits row ranges into parts that the calling thread and the helpers claim from a shared atomic
 * counter. The Job lives on Run's stack and is published through job_ and generation_ under
 * mutex_, so Run calls on one pool must not overlap or nest. RunRowsReporting cuts a range into
 * blocks, RunRows cuts each into parts.
 */
#include "data/WorkerPool.h"

#include <algorithm>

namespace tv {

WorkerPool::WorkerPool(int threads) {
  if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
  // Starts at 1 because the caller counts as a thread; with no helpers, Run does all parts itself.
  for (int k = 1; k < threads; ++k) {
    try {
      helpers_.emplace_back([this] { Help(); });
    } catch (const std::system_error&) {
      break;  // fewer threads: the work is only slower
    }
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  start_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

int WorkerPool::Work(Job& job) {
  int done = 0;
  // fetch_add gives each part to one thread; next may end beyond parts, which is harmless.
  for (int part = job.next.fetch_add(1); part < job.parts; part = job.next.fetch_add(1)) {
    (*job.work)(part);
    ++done;
  }
  return done;
}

void WorkerPool::Help() {
  uint64_t seen = 0;
  for (;;) {
    Job* job = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Comparing with seen keeps a helper from rejoining a job it has already worked on.
      start_.wait(lock, [&] { return stop_ || (job_ && generation_ != seen); });
      if (stop_) return;
      seen = generation_;
      job = job_;
      ++job->joined;
    }
    const int done = Work(*job);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job->pending -= done;
      --job->joined;
    }
    finished_.notify_all();
  }
}

void WorkerPool::Run(int parts, const std::function<void(int)>& work) {
  if (parts <= 0) return;
  Job job;
  job.work = &work;
  job.parts = parts;
  job.pending = parts;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    ++generation_;
  }
  start_.notify_all();
  const int done = Work(job);
  std::unique_lock<std::mutex> lock(mutex_);
  job.pending -= done;
  // pending alone is not enough: a helper that got no part still uses the job until it lowers
  // joined.
  finished_.wait(lock, [&] { return job.pending == 0 && job.joined == 0; });
  job_ = nullptr;
}

void RunRows(WorkerPool* pool, int32_t first, int32_t last, int32_t partRows,
             const std::function<void(int32_t, int32_t)>& rows) {
  if (last < first) return;
  if (!pool) {
    rows(first, last);
    return;
  }
  // Rows 0..9 with partRows 4 give 9 / 4 + 1 = 3 parts: 0..3, 4..7, 8..9.
  const int64_t parts = (static_cast<int64_t>(last) - first) / partRows + 1;
  pool->Run(static_cast<int>(parts), [&](int part) {
    const int64_t from = first + static_cast<int64_t>(part) * partRows;
    rows(static_cast<int32_t>(from),
         static_cast<int32_t>(std::min<int64_t>(last, from + partRows - 1)));
  });
}

void RunRowsReporting(WorkerPool* pool, int32_t first, int32_t last, int32_t partRows,
                      int32_t blockRows, const std::function<void(int32_t, int32_t)>& rows,
                      const std::function<void(int64_t, int64_t)>& reported,
                      const std::function<void(int32_t, int32_t)>& ready) {
  if (last < first) return;
  const int64_t all = static_cast<int64_t>(last) - first + 1;
  // 64 bits keep the step past last from overflowing near the int32_t maximum.
  for (int64_t from = first; from <= last; from += blockRows) {
    const auto to = static_cast<int32_t>(std::min<int64_t>(last, from + blockRows - 1));
    if (ready) ready(static_cast<int32_t>(from), to);
    RunRows(pool, static_cast<int32_t>(from), to, partRows, rows);
    if (reported) reported(static_cast<int64_t>(to) - first + 1, all);
  }
}

}  // namespace tv
