// The core's one-time layout on a core of the Di6's size: 5 boards (four DSP
// boards of 12 processors with two tasks, one effects board of 6 processors),
// 54 processors in all. Every processor has 4 channels tied to mixer channels
// (6 functions of 6 parameters each, all linked through the core-to-mixer
// mapping, 3 patch sources), an I/O interface (8 parameters, 8 patch
// sources), 4 processor functions of 8 parameters and 8 buses of 4
// parameters; the effects board's processors hold effects with functions
// instead of channels. Each iteration builds a fresh tree (not timed) and
// times `initialise`: the word pass with its mixer links, the patch-source
// pass with its copies into the mixer, and the first core values.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "zelkbench/BenchHost.h"
#include "core/CoreService.h"
#include "mixer/MixerService.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/XmlService.h"

namespace {

constexpr int functionsPerChannel = 6;
constexpr int parametersPerFunction = 6;

std::string name(const char* prefix, int i) { return prefix + std::to_string(i); }

// The mixer: one channel per core channel, with the functions the mapping names.
void fillMixer(mixer::Mixer& mixer, int channels) {
  for (int c = 0; c < channels; ++c) {
    mixer::Channel& channel = mixer.channels().add(name("In ", c));
    channel.getAttributes().add("Next Attached Channel", zelk::ItemReference());
    channel.getAttributes().add("Width", std::int32_t{1});
    for (int f = 0; f < functionsPerChannel; ++f) {
      mixer::Function& function = channel.functions().add(name("F", f));
      for (int p = 0; p < parametersPerFunction; ++p)
        function.parameters().add(name("P", p)).getAttributes().add("AudioValue", std::int32_t{p});
    }
    channel.functions().add("Channel Sources").parameters().add("Post").getAttributes().add("AudioValue",
                                                                                          std::int32_t{-1});
  }
}

std::string mappingText(int channels) {
  std::string text = "<CoreToMixerMapping><ChannelMappings>";
  for (int c = 0; c < channels; ++c)
    text += "<ChannelMapping><CoreChannel>" + name("Ch ", c) + "</CoreChannel><MixerChannel>" + name("In ", c) +
            "</MixerChannel></ChannelMapping>";
  // Buses carry no mixer channel.
  for (int u = 0; u < 12 * 8; ++u)
    text += "<ChannelMapping><CoreChannel>" + name("Bus ", u) + "</CoreChannel><MixerChannel></MixerChannel>"
            "</ChannelMapping>";
  text += "</ChannelMappings>";
  for (int f = 0; f < functionsPerChannel; ++f) {
    text += "<ParameterMappings><CoreFunction>" + name("F", f) + "</CoreFunction>";
    for (int p = 0; p < parametersPerFunction; ++p)
      text += "<ParameterMapping><CoreParameter>" + name("P", p) + "</CoreParameter><MixerFunction>" + name("F", f) +
              "</MixerFunction><MixerParameter>" + name("P", p) + "</MixerParameter></ParameterMapping>";
    text += "</ParameterMappings>";
  }
  text += "<ParameterMappings><CoreFunction>ChannelPatchSources</CoreFunction><ParameterMapping><CoreParameter>Post"
          "</CoreParameter><MixerFunction>Channel Sources</MixerFunction><MixerParameter>Post</MixerParameter>"
          "</ParameterMapping></ParameterMappings></CoreToMixerMapping>";
  return text;
}

void addParameters(core::Parameters& parameters, const char* prefix, int count, std::int32_t resolution) {
  for (int p = 0; p < count; ++p) {
    core::Parameter& parameter = parameters.add(name(prefix, p));
    parameter.getAttributes().add("Resolution", resolution);
    parameter.getAttributes().add("AudioValue", std::int32_t{0});
  }
}

void addSources(core::PatchSources& sources, int count) {
  for (int s = 0; s < count; ++s) sources.add(name("S", s)).getAttributes().add("Core Id", std::int32_t{0});
}

// A core of the Di6's size; returns the number of core channels.
int fillCore(core::Core& root) {
  int channel = 0;
  for (int b = 0; b < 5; ++b) {
    const bool effectsBoard = b == 4;
    core::Board& board = root.boards().add(name("Board ", b));
    board.getAttributes().add("TaskCount", std::int32_t{effectsBoard ? 1 : 2});
    for (int i = 0; i < (effectsBoard ? 6 : 12); ++i) {
      core::Processor& processor = board.processors().add(name("DSP ", i));
      core::IOInterface& io = processor.ioInterfaces().add("IO");
      addParameters(io.parameters(), "Trim ", 8, 10);
      addSources(io.patchSources(), 8);
      if (effectsBoard) {
        for (int e = 0; e < 4; ++e) {
          core::Effect& effect = processor.effects().add(name("Effect ", b * 100 + i * 10 + e));
          addParameters(effect.functions().add("Reverb").parameters(), "P", 12, 16);
          addSources(effect.patchSources(), 2);
        }
      } else {
        for (int k = 0; k < 4; ++k, ++channel) {
          core::Channel& c = processor.channels().add(name("Ch ", channel));
          c.getAttributes().add("Assigned Mixer Channel", std::wstring());
          for (int f = 0; f < functionsPerChannel; ++f)
            addParameters(c.functions().add(name("F", f)).parameters(), "P", parametersPerFunction, 10);
          c.patchSources().add("Post").getAttributes().add("Core Id", std::int32_t{0});
          addSources(c.patchSources(), 2);
        }
      }
      for (int f = 0; f < 4; ++f) addParameters(processor.functions().add(name("Mix ", f)).parameters(), "P", 8, 16);
      for (int u = 0; u < 8; ++u) {
        core::Bus& bus = processor.buses().add(name("Bus ", i * 8 + u));
        // Matrix buses: a bus needs its kind, and this kind wires no nodes.
        bus.getAttributes().add("Type", std::wstring(L"Matrix"));
        addParameters(bus.parameters(), "P", 4, 18);
      }
    }
  }
  return channel;
}

void BM_InitialiseDi6SizedCore(benchmark::State& state) {
  const mixer::OwnedMixer mixer = mixer::createMixerTree();
  const int channels = 4 * 12 * 4;
  fillMixer(*mixer, channels);
  const auto path = std::filesystem::temp_directory_path() / "zelk-core-initialise-bench.xml";
  std::ofstream(path) << mappingText(channels);
  const std::unique_ptr<xml::XmlService> factory = xml::createXmlService();
  auto document = factory->createDocument();
  document->load(plat::fromUtf8(path.string()));
  std::filesystem::remove(path);
  zelkbench::BenchHost host(L"Di6");
  std::int32_t words = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<core::CoreService> core = core::createCoreService();
    core->useMixerMapping(*mixer, *document);
    fillCore(core->core());
    state.ResumeTiming();
    words = core->core().initialise(host);
    state.PauseTiming();
    core.reset();
    state.ResumeTiming();
  }
  state.counters["words"] = words;
  state.counters["processors"] = 54;
}
BENCHMARK(BM_InitialiseDi6SizedCore)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
