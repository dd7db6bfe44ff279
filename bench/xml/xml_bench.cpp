// Load and filtered search of a configuration file of about 5 MB, the size of
// the largest files the plug-ins read at start, through the XML service and,
// in the same run, through libxml2 alone and pugixml. The file is written
// before any benchmark runs. The ratios are printed at the end:
//   - a filtered search of the service against the plain path in libxml2 (the
//     cost of the product filter, whose answers the service's load notes on
//     the elements as it reads them) and against the same query in pugixml;
//   - a load of the service against a load with libxml2 alone and pugixml.

#include <benchmark/benchmark.h>
#include "zelkbench/Smoke.h"
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "platform/text.h"
#include "platform/xml.h"
#include "platform/xml_product.h"
#include "xml/XmlService.h"
#include "zelkbench/Ratios.h"

namespace {

constexpr int channelCount = 8000;
const wchar_t* const product = L"Di6";
const wchar_t* const parametersPath = L"Mixer/Channels/Channel/Parameters/Parameter";
const wchar_t* const channelCondition = L"@Name='Channel 7999'";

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
  std::string nativePath() const { return path_.string(); }
  std::size_t size() const { return size_; }

private:
  std::filesystem::path path_;
  std::size_t size_ = 0;
};

// Made by main before the first benchmark, so no timing includes it.
const ConfigurationFile& file() {
  static const ConfigurationFile instance;
  return instance;
}

std::unique_ptr<xml::Document> loaded() {
  auto document = xml::createXmlService(product)->createDocument();
  document->load(file().path());
  return document;
}

// --- loads ------------------------------------------------------------------
// The release of the tree is timed apart: freeing some 300,000 small nodes
// costs about as much as parsing them. Each load benchmark first loads once
// untimed: the first tree of the process costs some five times a later one
// (fresh pages from the kernel), and a first iteration that long would be the
// one the library reports.

void loadConfiguration(benchmark::State& state) {
  (void)loaded();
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
BENCHMARK(loadConfiguration)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(5))->ReportAggregatesOnly(true);

// libxml2 alone, with the parser options of the XML layer.
void loadLibxml2Anchor(benchmark::State& state) {
  xmlFreeDoc(xmlReadFile(file().nativePath().c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS));
  for (auto _ : state) {
    xmlDocPtr document = xmlReadFile(file().nativePath().c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    benchmark::DoNotOptimize(document);
    state.PauseTiming();
    xmlFreeDoc(document);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file().size()));
}
BENCHMARK(loadLibxml2Anchor)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(5))->ReportAggregatesOnly(true);

void loadPugixmlAnchor(benchmark::State& state) {
  (void)pugi::xml_document().load_file(file().nativePath().c_str());
  for (auto _ : state) {
    auto document = std::make_unique<pugi::xml_document>();
    benchmark::DoNotOptimize(document->load_file(file().nativePath().c_str()));
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file().size()));
}
BENCHMARK(loadPugixmlAnchor)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(5))->ReportAggregatesOnly(true);

void loadAndReleaseConfiguration(benchmark::State& state) {
  (void)loaded();
  for (auto _ : state) {
    benchmark::DoNotOptimize(loaded());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file().size()));
}
BENCHMARK(loadAndReleaseConfiguration)->Unit(benchmark::kMillisecond);

// --- searches of all parameters ---------------------------------------------

void filteredSearchOfAllParameters(benchmark::State& state) {
  const auto document = loaded();
  std::int32_t found = 0;
  for (auto _ : state) {
    found = document->findNodes(parametersPath)->getCount();
    benchmark::DoNotOptimize(found);
  }
  state.counters["nodes"] = found;
}
BENCHMARK(filteredSearchOfAllParameters)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(5))->ReportAggregatesOnly(true);

// A path from the document's root, as a libxml2 program evaluates it.
void libxml2PathAnchor(benchmark::State& state, const std::string& path) {
  xmlDocPtr document = xmlReadFile(file().nativePath().c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  int found = 0;
  for (auto _ : state) {
    xmlXPathContextPtr context = xmlXPathNewContext(document);
    context->node = reinterpret_cast<xmlNodePtr>(document);
    xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST path.c_str(), context);
    found = result != nullptr && result->nodesetval != nullptr ? result->nodesetval->nodeNr : 0;
    benchmark::DoNotOptimize(found);
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
  }
  state.counters["nodes"] = found;
  xmlFreeDoc(document);
}

// The same path without the filter.
void plainPathLibxml2Anchor(benchmark::State& state) { libxml2PathAnchor(state, plat::toUtf8(parametersPath)); }
BENCHMARK(plainPathLibxml2Anchor)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(5))->ReportAggregatesOnly(true);

// The same path without the filter through the XML layer.
void plainPathOfTheXmlLayer(benchmark::State& state) {
  plat::XmlDocument document;
  (void)document.loadFile(file().path());
  std::size_t found = 0;
  for (auto _ : state) {
    found = document.node().selectAll(parametersPath).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["nodes"] = static_cast<double>(found);
}
BENCHMARK(plainPathOfTheXmlLayer)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(5))->ReportAggregatesOnly(true);

// The filtered query, as the service would write it, in pugixml.
void filteredQueryPugixmlAnchor(benchmark::State& state) {
  pugi::xml_document document;
  document.load_file(file().nativePath().c_str());
  const std::string query = plat::toUtf8(plat::productFilterPath(parametersPath, product));
  std::size_t found = 0;
  for (auto _ : state) {
    found = document.select_nodes(query.c_str()).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["nodes"] = static_cast<double>(found);
}
BENCHMARK(filteredQueryPugixmlAnchor)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(5))->ReportAggregatesOnly(true);

// --- one channel by a condition ----------------------------------------------

void filteredSearchOfOneChannelByCondition(benchmark::State& state) {
  const auto document = loaded();
  const auto channels = document->findNode(L"Mixer/Channels");
  for (auto _ : state) {
    benchmark::DoNotOptimize(channels->findNode(L"Channel", channelCondition));
  }
}
BENCHMARK(filteredSearchOfOneChannelByCondition)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(5))->ReportAggregatesOnly(true);

void conditionWithoutFilterLibxml2Anchor(benchmark::State& state) {
  libxml2PathAnchor(state, "Mixer/Channels/Channel[" + plat::toUtf8(channelCondition) + "]");
}
BENCHMARK(conditionWithoutFilterLibxml2Anchor)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(5))->ReportAggregatesOnly(true);

void conditionQueryPugixmlAnchor(benchmark::State& state) {
  pugi::xml_document document;
  document.load_file(file().nativePath().c_str());
  const pugi::xml_node channels = document.select_node("Mixer/Channels").node();
  const std::string query = plat::toUtf8(plat::productFilterPathWithCondition(L"Channel", channelCondition, product));
  for (auto _ : state) {
    benchmark::DoNotOptimize(channels.select_node(query.c_str()));
  }
}
BENCHMARK(conditionQueryPugixmlAnchor)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(5))->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  // Memory a benchmark frees is kept for the next, whichever ran first: the
  // loads compare parsers, not how often the kernel must hand out fresh pages
  // (which would favour whichever load runs after another).
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  (void)file();
  zelkbench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios({{"filteredSearchOfAllParameters", "plainPathLibxml2Anchor", 1.1},
                        {"filteredSearchOfAllParameters", "plainPathOfTheXmlLayer"},
                        {"filteredSearchOfAllParameters", "filteredQueryPugixmlAnchor"},
                        {"filteredSearchOfOneChannelByCondition", "conditionWithoutFilterLibxml2Anchor"},
                        {"filteredSearchOfOneChannelByCondition", "conditionQueryPugixmlAnchor"},
                        {"loadConfiguration", "loadLibxml2Anchor"},
                        {"loadConfiguration", "loadPugixmlAnchor"}});
  benchmark::Shutdown();
  return 0;
}
