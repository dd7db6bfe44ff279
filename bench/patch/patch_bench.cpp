// The connection road of the patch points, through the patching library's
// service (a tree of point types of the program's own):
// - one target bound to a channel input's attributes, with five controls
//   ("48V", "Gain", "Mic Gain", "Pad", "Port Type") and three connected-info
//   texts, connected to a bound port source and disconnected again: the
//   target's "Value" chain releases, connects, copies "AudioValue", writes
//   both sides' connected info and builds (or ends) five control links.
//   Against the floor of the same work done by hand: five links built and
//   ended, six texts and one reference set. Target: each under 5 us.
// - a source's "AudioValue" set until the last of 1,000 connected targets
//   holds it, against 1,000 attributes set with one idle sink each.
//   Target: under 200 us.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "patch/PatchPointService.h"
#include "zelk/AttributeImpl.h"
#include "zelk/BidirectionalAttributeLink.h"
#include "zelk/CollectionImpl.h"
#include "zelkbench/Ratios.h"

namespace {

const char* const kControls[] = {"48V", "Gain", "Mic Gain", "Pad", "Port Type"};

// The attributes of one mixer parameter or I/O port, owned by the program.
struct Bound {
  explicit Bound(AttributesImpl<1>& a)
      : attributes{&a.add("AutoMode", std::int32_t{0}),           &a.add("Value", zelk::ItemReference()),
                   &a.add("AudioValue", std::int32_t{-1}),        &a.add("Connected Label", std::wstring()),
                   &a.add("Connected Type Name", std::wstring()), &a.add("Connected Device Name", std::wstring())} {
    for (const char* name : kControls) {
      controls.push_back(std::string(name) == "Gain" || std::string(name) == "Mic Gain"
                             ? &a.add(name, 0.0)
                             : &a.add(name, std::int32_t{0}));
    }
  }
  patch::BoundAttributes attributes;
  std::vector<zelk::Attribute*> controls;
};

struct Patched {
  Patched() {
    tree->addPossibleConnection("Input Local", L"Channel Input");
    tree->addPossibleConnection("Channel Input", L"Input Local");
  }
  patch::PatchPoint& addSource(const std::string& name, Bound& bound) {
    patch::PatchPoint& point = tree->addSource("Input Local", name, name, bound.attributes);
    for (std::size_t i = 0; i < bound.controls.size(); ++i)
      point.addControl(kControls[i], *bound.controls[i]);
    return point;
  }
  patch::PatchPoint& addTarget(const std::string& name, Bound& bound) {
    patch::PatchPoint& point = tree->addTarget("Channel Input", name, "1", bound.attributes);
    for (std::size_t i = 0; i < bound.controls.size(); ++i)
      point.addControl(kControls[i], *bound.controls[i]);
    return point;
  }
  AttributesImpl<1> attributes;
  std::unique_ptr<patch::PatchPointTree> tree = patch::createPatchPointTree();
};

zelk::ItemReference referenceOf(patch::PatchPoint& point) {
  return static_cast<const zelk::GenericItem&>(point).getReference();
}

// Times only the connect (first) or only the disconnect (second) of each pair.
void connectRoad(benchmark::State& state, bool timeConnect) {
  Patched patched;
  Bound port(patched.attributes);
  Bound channel(patched.attributes);
  port.attributes.audioValue->setValue(std::int32_t{17});
  patch::PatchPoint& source = patched.addSource("IP:LOC:MIC:A01", port);
  patch::PatchPoint& target = patched.addTarget("Input1", channel);
  const zelk::ItemReference reference = referenceOf(source);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    target.connect(reference);
    const auto connected = std::chrono::steady_clock::now();
    target.disconnect();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(timeConnect ? connected - start : end - connected).count());
  }
  target.connect(reference);
  if (channel.attributes.audioValue->getValueAsLong() != 17 ||
      channel.attributes.connectedLabel->getValueAsString() != L"LOC:MIC:A01")
    state.SkipWithError("the connection did not arrive");
}

void BM_ConnectTarget(benchmark::State& state) { connectRoad(state, true); }
BENCHMARK(BM_ConnectTarget)->UseManualTime()->Unit(benchmark::kNanosecond);

void BM_DisconnectTarget(benchmark::State& state) { connectRoad(state, false); }
BENCHMARK(BM_DisconnectTarget)->UseManualTime()->Unit(benchmark::kNanosecond);

// The same work by hand: five links built and ended, the six texts of both
// sides and the reference written.
void BM_AnchorLinksAndTexts(benchmark::State& state) {
  AttributesImpl<1> attributes;
  Bound port(attributes);
  Bound channel(attributes);
  const std::wstring texts[2] = {L"IP:LOC:MIC:A01", L""};
  zelk::ItemReference references[2] = {zelk::ItemReference(reinterpret_cast<const zelk::GenericItem*>(&port)),
                                       zelk::ItemReference()};
  std::size_t turn = 0;
  for (auto _ : state) {
    const std::wstring& text = texts[turn & 1];
    channel.attributes.value->setValue(references[turn & 1]);
    for (zelk::Attribute* side : {channel.attributes.connectedLabel, channel.attributes.connectedTypeName,
                                  channel.attributes.connectedDeviceName, port.attributes.connectedLabel,
                                  port.attributes.connectedTypeName, port.attributes.connectedDeviceName})
      side->setValue(text);
    std::vector<std::unique_ptr<zelk::BidirectionalAttributeLink>> links;
    for (std::size_t i = 0; i < port.controls.size(); ++i)
      links.push_back(
          std::make_unique<zelk::BidirectionalAttributeLink>(*port.controls[i], *channel.controls[i], false, nullptr));
    benchmark::DoNotOptimize(links.data());
    ++turn;
  }
}
BENCHMARK(BM_AnchorLinksAndTexts)->Unit(benchmark::kNanosecond);

constexpr std::size_t kTargets = 1000;

void BM_AudioValueToThousandTargets(benchmark::State& state) {
  Patched patched;
  std::vector<std::unique_ptr<Bound>> bound;
  bound.push_back(std::make_unique<Bound>(patched.attributes));
  patch::PatchPoint& source = patched.addSource("IP:LOC:MIC:A01", *bound.back());
  for (std::size_t i = 0; i < kTargets; ++i) {
    bound.push_back(std::make_unique<Bound>(patched.attributes));
    patched.addTarget("Input " + std::to_string(i), *bound.back()).connect(referenceOf(source));
  }
  zelk::Attribute& value = *bound.front()->attributes.audioValue;
  std::int32_t next = 0;
  for (auto _ : state) {
    value.setValue(++next);
    benchmark::DoNotOptimize(bound.back()->attributes.audioValue->getValueAsLong());
  }
  if (bound.back()->attributes.audioValue->getValueAsLong() != next)
    state.SkipWithError("the value did not reach the last target");
}
BENCHMARK(BM_AudioValueToThousandTargets)->Unit(benchmark::kMicrosecond);

struct IdleSink : zelk::AttributeEventSink {
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override {}
};

void BM_AnchorThousandSets(benchmark::State& state) {
  AttributesImpl<1> attributes;
  IdleSink sink;
  std::vector<zelk::Attribute*> values;
  for (std::size_t i = 0; i < kTargets; ++i) {
    values.push_back(&attributes.add("AudioValue", std::int32_t{0}));
    values.back()->addEventSink(&sink);
  }
  std::int32_t next = 0;
  for (auto _ : state) {
    ++next;
    for (zelk::Attribute* value : values)
      value->setValue(next);
    benchmark::DoNotOptimize(values.back()->getValueAsLong());
  }
}
BENCHMARK(BM_AnchorThousandSets)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv,
                                  {{"BM_ConnectTarget/manual_time", "BM_AnchorLinksAndTexts"},
                                   {"BM_DisconnectTarget/manual_time", "BM_AnchorLinksAndTexts"},
                                   {"BM_AudioValueToThousandTargets", "BM_AnchorThousandSets"}});
}
