// The isolation client's channels on the largest shipped model (Ke7k), over
// the built program folder with every plug-in started as a console starts
// them: the channels and effects of both isolation trees built as the
// client builds them, isolation switched on globally.
// - IsoKeyRelease: the release of input 1's Iso key, from the button's set
//   to its return (the LED, the "IsolationMode" cycle, every parameter of the
//   channel in "Snapshot" and in "Show", whose channel follows, written to
//   its automation "AutoMode"); the releases take the channel on and off by
//   turns. Held to 1 ms.
// - AutomationWrites: the floor: the same automation "AutoMode" writes (the
//   channel items', which pass it on to the items below them, and the
//   parameters' in both trees) in a plain loop, 1 and 0 by turns.
// - VcaKeyRelease: the release of the first VCA's Iso key, on and off by
//   turns. Held to 100 us.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "isolation/Isolation.h"
#include "isolationclient/Channel.h"
#include "isolationclient/ChannelItems.h"
#include "isolationclient/Effects.h"
#include "isolationclient/IsoButtons.h"
#include "isolationclient/IsolationEvents.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

constexpr wchar_t kModel[] = L"Ke7k";

std::string text(const zelk::GenericItem& item, const std::string& name) { return isolationclient::textOf(item, name); }

// Stands for a tree's channel collection: isolation is on globally, so a
// request changes nothing; reports and copies go nowhere.
struct Owner final : isolationclient::ChannelEvent {
  void requestIsolation() override {}
  void toggleIsolation() override {}
  void notIsolated(isolationclient::IsolationItem&, bool) override {}
  void partlyIsolated(isolationclient::IsolationItem&, bool) override {}
  void fullyIsolated(isolationclient::IsolationItem&, bool) override {}
  void convertToSelective() override {}
  void copyIsolationToLinked(isolationclient::IsolationItem&) override {}
  void copyScopeToLinked(isolationclient::IsolationItem&) override {}
};

// Both trees' channels over the shared host.
class Channels {
 public:
  explicit Channels(zelk::Plugins& host) {
    isolation::Isolation* isolation = isolation::findIsolation(host);
    mixer::Mixer* mixer = mixer::findMixer(host);
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
    automation::Automation* automation = automation::findAutomation(host);
    status::Status* status = status::findStatus(host);
    if (!isolation || !mixer || !desk || !automation || !status) throw std::runtime_error("a plug-in did not start");
    desk_ = desk;
    host_ = &host;
    isolation->getAttributes().find("Global Isolation").setValue(std::int32_t{1});
    for (std::size_t t = 0; t < isolation->trees().getCount(); ++t) {
      isolation::Tree& tree = isolation->trees().getAt(t);
      automation::AutomationTree& automationTree = automation->trees().find(tree.getName());
      effects_.push_back(std::make_unique<isolationclient::Effects>(tree, *desk, automationTree));
      owners_.push_back(std::make_unique<Owner>());
      const isolationclient::ChannelSurroundings around{*owners_.back(), registry_, *status, *desk, *automation};
      for (std::size_t c = 0; c < tree.channels().getCount(); ++c) {
        isolation::Channel& channel = tree.channels().getAt(c);
        const std::string& name = channel.getName();
        mixer::Channel& mixerChannel = mixer->channels().find(name);
        const isolationclient::ChannelParts parts{
            channel,
            mixerChannel,
            automationTree.groups().find(text(channel, "AutomationGroupName")).items().find(name),
            desk->strips().find(name),
            tree.scopes().lookup(text(mixerChannel, "Type")),
            *effects_.back()};
        channels_.push_back(std::make_unique<isolationclient::Channel>(parts, tree.scopeChannels().find(name), around));
      }
    }
  }
  ~Channels() {
    channels_.clear();
    effects_.clear();
  }

  // The channels of the name in both trees.
  std::vector<isolationclient::Channel*> named(const std::string& name) const {
    std::vector<isolationclient::Channel*> found;
    for (const auto& channel : channels_) {
      if (channel->name() == name) found.push_back(channel.get());
    }
    return found;
  }
  std::string firstVca() const {
    for (const auto& channel : channels_) {
      if (channel->isVca()) return channel->name();
    }
    return {};
  }
  // The channel's automation item's "AutoMode".
  zelk::Attribute& automationSwitch(const isolationclient::Channel& channel) const {
    isolation::Isolation* isolation = isolation::findIsolation(*host_);
    for (std::size_t t = 0; t < isolation->trees().getCount(); ++t) {
      isolation::Tree& tree = isolation->trees().getAt(t);
      if (tree.channels().lookup(channel.name()) != &channel.isolationChannel()) continue;
      return automation::findAutomation(*host_)
          ->trees()
          .find(tree.getName())
          .groups()
          .find(text(channel.isolationChannel(), "AutomationGroupName"))
          .items()
          .find(channel.name())
          .getAttributes()
          .find("AutoMode");
    }
    throw std::runtime_error("no tree holds channel " + channel.name());
  }
  zelk::Attribute& isoKey(const std::string& strip) const {
    return desk_->strips().find(strip).buttons().find("Iso").getAttributes().find("Value");
  }
  zelk::Attribute& isoLed(const std::string& strip) const {
    return desk_->strips().find(strip).leds().find("Iso").getAttributes().find("Value");
  }

 private:
  zelk::Plugins* host_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  isolationclient::IsoButtonRegistry registry_;
  std::vector<std::unique_ptr<isolationclient::Effects>> effects_;
  std::vector<std::unique_ptr<Owner>> owners_;
  std::vector<std::unique_ptr<isolationclient::Channel>> channels_;
};

zelkbench::ScratchHost& host() {
  return zelkbench::sharedHost("isolationclient-bench", kModel, zelkbench::programModules());
}

Channels& channels() {
  static Channels made(host().plugins());
  return made;
}

// Presses and releases the key; the release alone is timed.
void releases(benchmark::State& state, const std::string& strip) {
  zelk::Attribute& key = channels().isoKey(strip);
  zelk::Attribute& led = channels().isoLed(strip);
  std::int32_t lit = 0;
  for (auto _ : state) {
    key.setValue(std::int32_t{1});
    const auto began = std::chrono::steady_clock::now();
    key.setValue(std::int32_t{0});
    const auto spent = std::chrono::steady_clock::now() - began;
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
    lit += led.getValueAsLong();
  }
  state.counters["lit"] = benchmark::Counter(lit, benchmark::Counter::kAvgIterations);
}

void BM_IsoKeyRelease(benchmark::State& state) {
  const std::vector<isolationclient::Channel*> both = channels().named("1");
  if (both.size() != 2) state.SkipWithError("input 1 is not in both trees");
  releases(state, "1");
}
BENCHMARK(BM_IsoKeyRelease)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(400));

void BM_AutomationWrites(benchmark::State& state) {
  std::vector<zelk::Attribute*> switches;
  std::size_t parameters = 0;
  for (isolationclient::Channel* channel : channels().named("1"))
    switches.push_back(&channels().automationSwitch(*channel));
  for (isolationclient::Channel* channel : channels().named("1")) {
    for (const auto& group : channel->groups().groups()) {
      for (const auto& parameterGroup : group->parameterGroups().children()) {
        for (const auto& parameter : parameterGroup->parameters().children()) {
          switches.push_back(&parameter->automationSwitch());
          ++parameters;
        }
      }
    }
  }
  std::int32_t value = 0;
  for (auto _ : state) {
    value = 1 - value;
    const auto began = std::chrono::steady_clock::now();
    for (zelk::Attribute* each : switches)
      each->setValue(value);
    const auto spent = std::chrono::steady_clock::now() - began;
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  for (zelk::Attribute* each : switches)
    each->setValue(std::int32_t{0});
  zelkbench::keepFigure("parameters of input 1 in both trees", static_cast<double>(parameters));
}
BENCHMARK(BM_AutomationWrites)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(400));

void BM_VcaKeyRelease(benchmark::State& state) {
  const std::string vca = channels().firstVca();
  if (vca.empty()) {
    state.SkipWithError("no VCA");
    return;
  }
  releases(state, vca);
}
BENCHMARK(BM_VcaKeyRelease)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(400));

}  // namespace

int main(int argc, char** argv) {
  const int code = zelkbench::runWithRatios(argc, argv, {{"BM_IsoKeyRelease", "BM_AutomationWrites", 3}},
                                            zelkbench::Clock::kReal, zelkbench::Pick::kMedian,
                                            {{"BM_IsoKeyRelease", 1e-3}, {"BM_VcaKeyRelease", 100e-6}}, [] {
                                              std::printf("parameters of input 1 in both trees %.0f\n",
                                                          zelkbench::keptFigure("parameters of input 1 in both trees"));
                                            });
  return code;
}
