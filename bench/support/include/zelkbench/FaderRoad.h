#pragma once

// The fader road of a TCP console as the benchmarks build it on one thread:
// a mixer channel's fader "Level", the core laid out as the core's start lays
// it out (that fader's word and filler words after it, so the image has a
// Di6's size), the driver's parameter table over it, the parameter service
// with its own image and the simulated core it sends to. A benchmark that uses it links
// the code of Core, CoreDriverTCP, Mixer and Tables, the XML service, the
// core driver and the core simulator.

#include <chrono>
#include <memory>
#include <string>

#include "core/CoreService.h"
#include "coredriver/Words.h"
#include "coredrivertcp/ParameterLinkService.h"
#include "coresim/CoreSimulator.h"
#include "mixer/MixerService.h"
#include "tables/TablesService.h"
#include "zelk/CollectionImpl.h"
#include "zelk/Plugins.h"
#include "zelkbench/BenchHost.h"
#include "zelkbench/FaderFixtures.h"

namespace zelkbench {

// A Di6 image: 15,470 words, the fader's and one filler word each after it.
constexpr int kFillers = 15469;

// The core laid out as the core's start lays it out: one channel's fader and
// a processor function of filler words after it, so the image has a Di6's
// size; the driver's table over it.
struct CoreWithImage {
  CoreWithImage() {
    auto& level = mixer->channels().add("Ch 1").functions().add("Fader").parameters().add("Level");
    source = &level.getAttributes().add("AudioValue", -90.0);
    core->useTables(*tables);
    core->useMixerMapping(*mixer, *zelkbench::faderMapping("zelk-fader-road-mapping.xml"));
    core::Board& board = core->core().boards().add("Board 0");
    board.getAttributes().add("TaskCount", std::int32_t{1});
    core::Processor& processor = board.processors().add("DSP 0");
    auto& gain = processor.channels().add("Ch 1").functions().add("Fader").parameters().add("Gain");
    gain.getAttributes().add("AudioValue", std::int32_t{0});
    gain.getAttributes().add("Resolution", std::int32_t{11});
    gain.getAttributes().add("Table", std::wstring(L"CoreGain"));
    auto& fillers = processor.functions().add("Filler").parameters();
    for (int i = 0; i < kFillers; ++i) {
      auto& filler = fillers.add("Filler " + std::to_string(i));
      filler.getAttributes().add("AudioValue", std::int32_t{0});
      filler.getAttributes().add("Resolution", std::int32_t{32});
    }
    core->core().initialise(host);
    table = std::make_unique<coredriver::CoreParameterTable>(core->core().wordLayout(),
                                                             coredriver::CoreParameterTable::Ranges::none);
  }

  zelkbench::BenchHost host{L"Di6"};
  tables::OwnedTables tables = zelkbench::gainTable("zelk-fader-road-tables.xml");
  mixer::OwnedMixer mixer = mixer::createMixerTree();
  std::unique_ptr<core::CoreService> core = core::createCoreService();
  zelk::Attribute* source = nullptr;
  std::unique_ptr<coredriver::CoreParameterTable> table;
};

// The road: the core above, the parameter service and the simulated core.
struct Road : CoreWithImage {
  Road() {
    started = simulator.start();
    if (!started) return;
    link = coredrivertcp::createParameterLink(*table, sendCoreStatus, 0x7F000001, simulator.port(coresim::parameter));
    table->startAll();
  }
  ~Road() {
    link.reset();
    table.reset();
  }

  // Until the core has answered the last image and the socket took all of it.
  bool awaitAnswer() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!link->connected() || link->imageOutstanding() || !link->idle()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      link->pump(1);
    }
    return true;
  }

  AttributesImpl<1> status;
  zelk::Attribute& sendCoreStatus = status.add("SendCoreStatus", std::int32_t{1});
  coresim::CoreSimulator simulator{coresim::CoreSimulator::ephemeral()};
  std::unique_ptr<coredrivertcp::ParameterLink> link;
  bool started = false;
};

}  // namespace zelkbench
