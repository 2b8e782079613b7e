// The cost of a stored-value write with full durability (WAL, synchronous=FULL,
// one commit per write) against a read and an in-memory write. Goal: a durable
// write at most 0.5 ms at the median. The file store lives in a fresh directory
// under the system temp directory; set NITRO_BENCH_DIR to measure another disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/store/PrefsStore.h"
#include "engine/store/TempDir.h"

namespace {

using engine::PrefsStore;

struct FileStore {
  FileStore() {
    const char* where = std::getenv("NITRO_BENCH_DIR");
    if (where && *where) {
      dir = std::filesystem::path(where) / "nitro-bench-store";
      std::filesystem::remove_all(dir);
    } else {
      tmp.emplace("nitro-bench-store");
      dir = tmp->Path();
    }
    store = PrefsStore::Open(dir);
  }
  ~FileStore() {
    store.reset();
    if (!tmp) std::filesystem::remove_all(dir);
  }
  std::optional<nitro_test::TempDir> tmp;
  std::filesystem::path dir;
  std::unique_ptr<PrefsStore> store;
};

// Times each call on its own and reports the median and the 99th percentile.
template <typename Fn>
void TimeEach(benchmark::State& state, double unitsPerMs, const char* unit, Fn&& fn) {
  std::vector<double> ms;
  ms.reserve(state.max_iterations);
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    fn(i++);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters[std::string("median_") + unit] = ms[ms.size() / 2] * unitsPerMs;
  state.counters[std::string("p99_") + unit] =
      ms[std::min(ms.size() - 1, ms.size() * 99 / 100)] * unitsPerMs;
}

void BM_SetIntDurable(benchmark::State& state) {
  FileStore file;
  if (file.store->InMemoryOnly()) {
    state.SkipWithError("the store could not open a file");
    return;
  }
  TimeEach(state, 1, "ms", [&](int i) { file.store->SetInt("COINS", i); });
}
BENCHMARK(BM_SetIntDurable)
    ->Iterations(2000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_GetIntFromFile(benchmark::State& state) {
  FileStore file;
  file.store->SetInt("COINS", 500);
  TimeEach(state, 1000, "us", [&](int) { benchmark::DoNotOptimize(file.store->GetInt("COINS")); });
}
BENCHMARK(BM_GetIntFromFile)->Unit(benchmark::kMicrosecond);

void BM_SetIntInMemory(benchmark::State& state) {
  auto store = PrefsStore::InMemory();
  TimeEach(state, 1000, "us", [&](int i) { store->SetInt("COINS", i); });
}
BENCHMARK(BM_SetIntInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
