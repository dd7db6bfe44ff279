// Writing and reading a MultiSVSet, the message a controller sends for every
// value change, with 1 and with 100 typed entries of mixed types.

#include <benchmark/benchmark.h>

#include "lumnet/Builders.h"

using namespace lumnetlibrary;

namespace {

const LumnetAddressImpl kSource(1, 0, 0);
const LumnetAddressImpl kDestination(12, 2, 0x000104);

EntryList entries(int count)
{
    EntryList list;
    for (int i = 0; i < count; ++i) {
        const auto id = static_cast<std::uint16_t>(i);
        switch (i % 4) {
        case 0: makeSVInfo(list, id, kTypeInt32, std::int32_t{-i}); break;
        case 1: makeSVInfo(list, id, kTypeFloat, i * 0.5); break;
        case 2: makeSVInfo(list, id, kTypeUInt16, std::int32_t{i}); break;
        default: makeSVInfo(list, id, kTypeString, std::wstring(L"Input ") + std::to_wstring(i)); break;
        }
    }
    return list;
}

// Building the message from the caller's list and writing its bytes, as a send does.
void writeMultiSVSet(benchmark::State& state)
{
    const EntryList list = entries(static_cast<int>(state.range(0)));
    Bytes out;
    for (auto _ : state) {
        const MultiSVSet message(kSource, kDestination, list);
        out.clear();
        message.write(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
    state.counters["bytes"] = static_cast<double>(out.size());
}

// Reading received bytes into a message, as a dispatch does.
void readMultiSVSet(benchmark::State& state)
{
    const Bytes bytes = MultiSVSet(kSource, kDestination, entries(static_cast<int>(state.range(0)))).bytes();
    for (auto _ : state) {
        ReadResult read = readMessage(bytes);
        benchmark::DoNotOptimize(read.message.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(writeMultiSVSet)->Arg(1)->Arg(100);
BENCHMARK(readMultiSVSet)->Arg(1)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
