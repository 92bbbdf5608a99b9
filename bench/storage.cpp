// The key-value store: a committed write (on a file it includes the fsync) and a read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace {

using eng::KeyValueStore;

// A store on a file in a fresh temporary folder (arg 1), or in memory (arg 0).
struct BenchStore {
  std::string dir;
  std::unique_ptr<KeyValueStore> store;
  explicit BenchStore(bool onFile) {
    if (!onFile) {
      store = KeyValueStore::inMemory();
      return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? pattern : ".";
    store = KeyValueStore::open(dir + "/store.sqlite");
  }
  ~BenchStore() {
    store.reset();
    std::error_code ec;
    if (!dir.empty() && dir != ".") std::filesystem::remove_all(dir, ec);
  }
};

void BM_StoreWrite(benchmark::State& state) {
  BenchStore b(state.range(0) != 0);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(b.store->setIntegerForKey("numOfPassSmallLevel", ++i));
}
BENCHMARK(BM_StoreWrite)->ArgName("file")->Arg(0)->Arg(1);

void BM_StoreRead(benchmark::State& state) {
  BenchStore b(state.range(0) != 0);
  for (int k = 0; k < 100; ++k) b.store->setStringForKey("key" + std::to_string(k), "1|2|3|");
  b.store->setIntegerForKey("numOfPassSmallLevel", 3);
  for (auto _ : state) benchmark::DoNotOptimize(b.store->getIntegerForKey("numOfPassSmallLevel", 0));
}
BENCHMARK(BM_StoreRead)->ArgName("file")->Arg(0)->Arg(1);

}  // namespace
