// How fast names are made: not a test, a measurement.
//   build/native/tests/names/naming_benchmark
#include <benchmark/benchmark.h>

#include "names/name_tables.h"
#include "names/naming.h"

namespace {

// The lists are created and filled once per benchmark, in the constructor, so that work stays
// outside the timed loop.
struct Lists {
  Lists() {
    names.创建名表();
    names.填充名表();
  }
  names::NameState names;
};

void BM_random_surname_name(benchmark::State& state) {
  Lists lists;
  for (auto _ : state)
    benchmark::DoNotOptimize(names::随机姓取名(lists.names.随机源(), lists.names.单姓表(), 1));
  // Reporting iterations as items gives a rate in names per second.
  state.SetItemsProcessed(state.iterations());
}

void BM_typed_surname_name(benchmark::State& state) {
  Lists lists;
  for (auto _ : state) benchmark::DoNotOptimize(names::指定姓取名(lists.names.随机源(), "司马", 2));
  state.SetItemsProcessed(state.iterations());
}

void BM_martial_arts_name(benchmark::State& state) {
  Lists lists;
  for (auto _ : state) {
    benchmark::DoNotOptimize(names::武侠取名(lists.names.随机源(), lists.names.复姓表(),
                                             lists.names.武侠女名表(), false, ""));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_fill_name_tables(benchmark::State& state) {
  Lists lists;
  // Every iteration after the first refills lists that are already filled. No item count is set,
  // so only the time per fill is reported.
  for (auto _ : state) lists.names.填充名表();
}

BENCHMARK(BM_random_surname_name);
BENCHMARK(BM_typed_surname_name);
BENCHMARK(BM_martial_arts_name);
BENCHMARK(BM_fill_name_tables);

}  // namespace

BENCHMARK_MAIN();
