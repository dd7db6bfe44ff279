// Load and filtered search of a configuration file of about 5 MB, the size of
// the largest files the plug-ins read at start.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "XmlImpl.h"
#include "platform/text.h"

namespace {

constexpr int channelCount = 8000;

// Channels marked for a few models each, every one with parameters, some of
// them limited to one model: the shape of the mixer descriptions.
std::string configurationText() {
  const char* marks[] = {"", " ProductName=\"Ta2,Ru2r,Di6,Ta6r\"", " ProductName=\"Ke1,Ke1k\"", " ProductName=\"Di6\""};
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Mixer>\n  <Channels>\n";
  for (int channel = 0; channel < channelCount; ++channel) {
    text += "    <Channel Name=\"Channel " + std::to_string(channel) + "\"" + marks[channel % 4] + ">\n";
    text += "      <Parameters>\n";
    for (int parameter = 0; parameter < 6; ++parameter) {
      text += "        <Parameter Name=\"P" + std::to_string(parameter) + "\" Type=\"double\" Min=\"-128.0\" Max=\"12.0\"" +
              (parameter == 5 ? " ProductName=\"Ke1k\"" : "") + ">0.0</Parameter>\n";
    }
    text += "      </Parameters>\n    </Channel>\n";
  }
  return text + "  </Channels>\n</Mixer>\n";
}

class ConfigurationFile {
public:
  ConfigurationFile() {
    path_ = std::filesystem::temp_directory_path() / ("zelk-xml-bench-" + std::to_string(::getpid()) + ".xml");
    const std::string text = configurationText();
    size_ = text.size();
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~ConfigurationFile() { std::filesystem::remove(path_); }
  std::wstring path() const { return plat::fromUtf8(path_.string()); }
  std::size_t size() const { return size_; }

private:
  std::filesystem::path path_;
  std::size_t size_ = 0;
};

const ConfigurationFile& file() {
  static const ConfigurationFile instance;
  return instance;
}

std::unique_ptr<xml::Document> loaded() {
  xml::XmlImpl factory;
  factory.setProduct(L"Di6");
  auto document = factory.createDocument();
  document->load(file().path());
  return document;
}

// The release of the tree is timed apart: freeing some 300,000 small nodes
// costs about as much as parsing them.
void loadConfiguration(benchmark::State& state) {
  for (auto _ : state) {
    auto document = loaded();
    benchmark::DoNotOptimize(document.get());
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file().size()));
  state.counters["file_MB"] = static_cast<double>(file().size()) / 1e6;
}
BENCHMARK(loadConfiguration)->Unit(benchmark::kMillisecond);

void loadAndReleaseConfiguration(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(loaded());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file().size()));
}
BENCHMARK(loadAndReleaseConfiguration)->Unit(benchmark::kMillisecond);

void filteredSearchOfAllParameters(benchmark::State& state) {
  const auto document = loaded();
  std::int32_t found = 0;
  for (auto _ : state) {
    found = document->findNodes(L"Mixer/Channels/Channel/Parameters/Parameter")->getCount();
    benchmark::DoNotOptimize(found);
  }
  state.counters["nodes"] = found;
}
BENCHMARK(filteredSearchOfAllParameters)->Unit(benchmark::kMillisecond);

void filteredSearchOfOneChannelByCondition(benchmark::State& state) {
  const auto document = loaded();
  const auto channels = document->findNode(L"Mixer/Channels");
  for (auto _ : state) {
    benchmark::DoNotOptimize(channels->findNode(L"Channel", L"@Name='Channel 7999'"));
  }
}
BENCHMARK(filteredSearchOfOneChannelByCondition)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
