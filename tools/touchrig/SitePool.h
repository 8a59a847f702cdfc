#pragma once

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/touchrig/ProgressLine.h"

namespace touchrig {

// Runs a job for every rig on all cores. Each job builds its own simulated computer, which owns
// all it changes: the jobs share nothing mutable but the progress line, which they take in turn.
// The results keep the rigs' order.
class SitePool {
 public:
  // `job(rig)` gives a Site; `progress` (may be null) counts the finished ones.
  template <class Site, class Job>
  static std::vector<Site> Run(const std::vector<std::string>& rigs, ProgressLine* progress,
                               const Job& job) {
    std::vector<Site> sites(rigs.size());
    std::atomic<size_t> next{0};
    std::mutex mutex;
    const auto work = [&] {
      for (size_t i = next++; i < rigs.size(); i = next++) {
        sites[i] = job(rigs[i]);
        const std::lock_guard lock(mutex);
        if (progress) progress->Done();
      }
    };
    std::vector<std::thread> pool;
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1,
                                              std::max<size_t>(rigs.size(), 1));
    for (size_t w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
    return sites;
  }
};

}  // namespace touchrig
