// The fader road of a TCP console, end to end on one thread: a mixer
// "AudioValue" set converts into its core parameter's "CoreValue" (through
// the 1101-step gain table), the driver's table puts the change into the
// link's ring, the link side takes it into the link's word image, and the
// service's tick sends the whole image to the simulated core on loopback.
// Each iteration is timed from the set to the return of the send (the word
// has left on the socket); the core's answer is awaited outside the timing.
// The 20 ms tick the link waits for between images is the protocol's, not
// the road's, and is left out. Reported: median and 99th percentile, and the
// median and 99th percentile of the three pieces: the set (conversion, the
// table's word, the ring), the link side's taking of the record into the
// image, and the tick with the send; and the heap allocations of the set and
// the take per change. A case of its own times the driver's share alone:
// from the core parameter's "CoreValue" to the word in the link's image.
//
// The floor beside it: the same number of bytes sent on a socket of its own
// to the same simulated core, which answers each image the same way. What the
// road costs above the floor is the road's own; the floor is the system's
// loopback send, which wakes the core's thread from within the sender's call.
// The last case sends the same bytes with no thread waiting to receive them.

#include <benchmark/benchmark.h>
#include "zelkbench/AllocationCount.h"
#include "zelkbench/Smoke.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "core/CoreService.h"
#include "coredriver/Framing.h"
#include "coredriver/Words.h"
#include "coredrivertcp/ParameterLinkService.h"
#include "coresim/CoreSimulator.h"
#include "mixer/MixerService.h"
#include "platform/handle.h"
#include "platform/socket.h"
#include "platform/text.h"
#include "tables/TablesService.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/XmlService.h"
#include "zelk/CollectionImpl.h"
#include "zelk/Plugins.h"
#include "zelkbench/BenchHost.h"
#include "zelkbench/FaderFixtures.h"
#include "zelkbench/FaderRoad.h"
#include "zelkbench/Spread.h"

namespace {

using Clock = std::chrono::steady_clock;

using zelkbench::kFillers;
using zelkbench::Road;
using zelkbench::Spread;

double microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

// One send of the bytes, timed; the time goes to the benchmark and the samples.
plat::IoResult timedSend(benchmark::State& state, plat::Socket& socket, std::span<const std::uint8_t> bytes,
                         std::vector<double>& samples) {
  const auto begin = Clock::now();
  const plat::IoResult result = socket.send(bytes);
  const auto end = Clock::now();
  state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
  samples.push_back(microseconds(end - begin));
  return result;
}

void reportSpread(benchmark::State& state, std::vector<double>& samples) {
  const Spread spread(samples);
  state.counters["median_us"] = spread.median;
  state.counters["p99_us"] = spread.p99;
}

void BM_FaderRoadToSocket(benchmark::State& state) {
  Road road;
  if (!road.started || !road.awaitAnswer()) {
    state.SkipWithError("the simulated core did not answer");
    return;
  }
  road.link->tick();  // the first image, with every start value
  road.awaitAnswer();
  std::vector<double> samples, sets, takes, ticks;
  std::size_t i = 0;
  std::size_t cutShort = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const double value = -90.0 + static_cast<double>((i++ * 37) % 1100) * 0.1 + 0.03;
    const std::uint64_t allocationsBefore = zelkbench::tAllocations;
    const auto begin = Clock::now();
    road.source->setValue(value);
    const auto set = Clock::now();
    road.link->applyPostedChanges();
    const auto taken = Clock::now();
    allocations += zelkbench::tAllocations - allocationsBefore;
    road.link->tick();
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    samples.push_back(microseconds(end - begin));
    sets.push_back(microseconds(set - begin));
    takes.push_back(microseconds(taken - set));
    ticks.push_back(microseconds(end - taken));
    if (!road.link->idle()) ++cutShort;
    if (!road.awaitAnswer()) {
      state.SkipWithError("the simulated core stopped answering");
      return;
    }
  }
  // The fader's word as the core holds it is the one the last set made.
  const std::vector<std::uint32_t> atCore = road.simulator.image();
  if (atCore.empty() || atCore[0] != road.link->image().word(0) || atCore[0] == 0) {
    state.SkipWithError("the fader's word did not reach the core");
    return;
  }
  const Spread road_(samples), set_(sets), take_(takes), tick_(ticks);
  state.counters["median_us"] = road_.median;
  state.counters["p99_us"] = road_.p99;
  state.counters["set_median_us"] = set_.median;
  state.counters["set_p99_us"] = set_.p99;
  state.counters["take_median_us"] = take_.median;
  state.counters["take_p99_us"] = take_.p99;
  state.counters["tick_median_us"] = tick_.median;
  state.counters["tick_p99_us"] = tick_.p99;
  state.counters["sends_cut_short"] = static_cast<double>(cutShort);
  state.counters["allocs_per_change"] = static_cast<double>(allocations) / static_cast<double>(samples.size());
  state.counters["image_words"] = road.table->wordCount();
  state.counters["images_at_core"] = static_cast<double>(road.simulator.imagesReceived());
}
BENCHMARK(BM_FaderRoadToSocket)->UseManualTime()->Iterations(zelkbench::count(5000));

// The driver's own share of the road: a core parameter's "CoreValue" set (as
// the core's conversion sets it) to its word in the link's image, without the
// conversion before it and the send after it; with the heap allocations it
// makes.
void BM_DriverShareCoreValueToImage(benchmark::State& state) {
  Road road;
  if (!road.started || !road.awaitAnswer()) {
    state.SkipWithError("the simulated core did not answer");
    return;
  }
  zelk::Attribute& coreValue = road.table->parameters().front().item().getAttributes().find("CoreValue");
  std::vector<double> samples;
  std::uint64_t allocations = 0;
  std::int32_t next = 0;
  for (auto _ : state) {
    next = (next + 37) % 1100 + 1;
    const std::uint64_t allocationsBefore = zelkbench::tAllocations;
    const auto begin = Clock::now();
    coreValue.setValue(next);
    road.link->applyPostedChanges();
    const auto end = Clock::now();
    allocations += zelkbench::tAllocations - allocationsBefore;
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    samples.push_back(microseconds(end - begin));
  }
  if ((road.link->image().word(0) & 0x7FF) != static_cast<std::uint32_t>(next)) {
    state.SkipWithError("the change did not reach the image");
    return;
  }
  reportSpread(state, samples);
  state.counters["allocs_per_change"] = static_cast<double>(allocations) / static_cast<double>(samples.size());
}
BENCHMARK(BM_DriverShareCoreValueToImage)->UseManualTime()->Iterations(zelkbench::count(20000));

// The floor: an image's bytes sent whole on a plain socket to the simulated
// core's parameter port, timed around the send alone.
void BM_ImageSendFloor(benchmark::State& state) {
  coresim::CoreSimulator simulator{coresim::CoreSimulator::ephemeral()};
  if (!simulator.start()) {
    state.SkipWithError("the simulated core did not start");
    return;
  }
  const coredriver::Message image = coredriver::makeMessage(
      coredriver::kParameterId, 1, std::vector<std::uint8_t>(4 * static_cast<std::size_t>(kFillers + 1)));
  plat::Socket socket = plat::Socket::open(plat::Socket::Type::stream);
  socket.setNoDelay(true);
  socket.setSendBufferSize(static_cast<int>(image.size()));
  const int connect = socket.connect(plat::SocketAddress::loopback(simulator.port(coresim::parameter)));
  plat::DescriptorWait writable = socket.writable();
  if ((connect != 0 && connect != EINPROGRESS) || plat::waitForSingleObject(writable, 5000) != plat::WAIT_OBJECT_0 ||
      socket.connectResult() != 0) {
    state.SkipWithError("no connection to the simulated core");
    return;
  }
  // Until the core's answer (8 bytes) to the last image has come.
  auto awaitAnswer = [&socket] {
    std::uint8_t answer[coredriver::kHeaderSize];
    std::size_t got = 0;
    while (got < sizeof answer) {
      plat::DescriptorWait readable = socket.readable();
      if (plat::waitForSingleObject(readable, 5000) != plat::WAIT_OBJECT_0) return false;
      const plat::IoResult result = socket.receive(std::span<std::uint8_t>(answer).subspan(got));
      if (!result.ok() && !result.wouldBlock()) return false;
      if (result.ok() && result.bytes == 0) return false;
      got += result.bytes;
    }
    return true;
  };
  std::vector<double> samples;
  for (auto _ : state) {
    const plat::IoResult result = timedSend(state, socket, image, samples);
    if (!result.ok() || result.bytes != image.size() || !awaitAnswer()) {
      state.SkipWithError("the image did not go out whole or was not answered");
      return;
    }
  }
  reportSpread(state, samples);
}
BENCHMARK(BM_ImageSendFloor)->UseManualTime()->Iterations(zelkbench::count(5000));

// The same send with no thread waiting on the receiving socket: this thread
// reads the bytes itself after the timing. What remains is the send's own
// work (the copy into the system and its loopback delivery) without waking
// a receiver; the difference to the floor above is that wake-up.
void BM_ImageSendNobodyWaiting(benchmark::State& state) {
  plat::Socket listener = plat::Socket::open(plat::Socket::Type::stream);
  if (listener.bind(plat::SocketAddress::loopback(0)) != 0 || listener.listen() != 0) {
    state.SkipWithError("no listening socket");
    return;
  }
  plat::Socket socket = plat::Socket::open(plat::Socket::Type::stream);
  socket.setNoDelay(true);
  const coredriver::Message image = coredriver::makeMessage(
      coredriver::kParameterId, 1, std::vector<std::uint8_t>(4 * static_cast<std::size_t>(kFillers + 1)));
  socket.setSendBufferSize(static_cast<int>(image.size()));
  const int connect = socket.connect(*listener.localAddress());
  plat::DescriptorWait writable = socket.writable();
  plat::DescriptorWait waiting = listener.readable();
  if ((connect != 0 && connect != EINPROGRESS) || plat::waitForSingleObject(writable, 5000) != plat::WAIT_OBJECT_0 ||
      plat::waitForSingleObject(waiting, 5000) != plat::WAIT_OBJECT_0) {
    state.SkipWithError("no loopback connection");
    return;
  }
  plat::Socket peer = listener.accept();
  std::vector<std::uint8_t> received(image.size());
  std::vector<double> samples;
  for (auto _ : state) {
    const plat::IoResult result = timedSend(state, socket, image, samples);
    std::size_t got = 0;
    while (result.ok() && got < result.bytes) {
      plat::DescriptorWait readable = peer.readable();
      if (plat::waitForSingleObject(readable, 5000) != plat::WAIT_OBJECT_0) break;
      const plat::IoResult read = peer.receive(std::span<std::uint8_t>(received).subspan(got));
      if (!read.ok() || read.bytes == 0) break;
      got += read.bytes;
    }
    if (!result.ok() || result.bytes != image.size() || got != image.size()) {
      state.SkipWithError("the image did not go out whole");
      return;
    }
  }
  reportSpread(state, samples);
}
BENCHMARK(BM_ImageSendNobodyWaiting)->UseManualTime()->Iterations(zelkbench::count(5000));

}  // namespace

BENCHMARK_MAIN();
