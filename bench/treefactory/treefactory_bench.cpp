// The tree factory's start: the mixer, virtual-desk, physical-desk (with the
// bays of a full surface) and control-mapping trees, built into fresh roots as
// the plug-in's start does (the bays as the surface driver then asks for
// them), for two cases:
// - "shipped": the largest shipped model (Ke7k) from the built configuration
//   tree beside the program (ZELK_OUT_DIR, by default the out/ folder of the
//   build tree this benchmark belongs to);
// - "fixture": descriptions generated here of the size the largest model
//   needs with its full control mapping: 230 channels, 4 system modules and
//   95 effects with about 3,800 functions, 37,800 parameters and 160,000
//   attributes; one virtual strip per channel and one virtual effect per
//   effect; a physical and a virtual surface of three bays; and a
//   control-mapping tree of 2 bays, 76 mapping groups and about 250,000
//   mappings.
// Each case is measured twice: the first start in a fresh process (a child
// process of this program, which pays for every page of heap it touches
// first), and later starts in this process after one untimed start (freed
// memory reused). Reports CPU and wall time, the page faults, the heap the
// trees and the kept builders hold afterwards and the process's peak RSS as
// counters; the Time column of later starts also holds the heap count, which
// walks the allocator's free lists.
// "TreeHeap" weighs the mixer and control-mapping trees of one start: the heap
// each gives back when its root goes, divided by its attributes (names,
// items and collections all told), against a floor of the same values in
// plain arrays (one array per value type, strings as std::wstring), and the
// heap the builders keep after the start. Each tree is held to 64 bytes per
// attribute.

#include <benchmark/benchmark.h>
#include "zelkbench/Smoke.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "controlmapping/ControlMapping.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/library.h"
#include "platform/text.h"
#include "treefactory/ControlMappingTreeBuilder.h"
#include "treefactory/DeskFactory.h"
#include "treefactory/MixerTreeBuilder.h"
#include "treefactory/VirtualDeskFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk_test_env.h"
#include "zelkbench/ChildRun.h"
#include "zelkbench/EachAttribute.h"
#include "zelkbench/MeanFigures.h"
#include "zelkbench/ProcessUsage.h"
#include "zelkbench/Ratios.h"

namespace {

namespace fs = std::filesystem;
using treefactory::kDeskKinds;

// --- the generated descriptions ------------------------------------------------

std::string entry(const char* element, const std::string& name, const std::string& type) {
  return "<" + std::string(element) + "><Name>" + name + "</Name><Type>" + type + "</Type></" + element + ">";
}

std::string attribute(const std::string& name, const char* type, const std::string& value = {}) {
  std::string text = "<Attribute><Name>" + name + "</Name><Type>" + type + "</Type>";
  if (!value.empty()) text += "<Value>" + value + "</Value>";
  return text + "</Attribute>";
}

class Writer {
 public:
  explicit Writer(const fs::path& path) : out_(path, std::ios::binary | std::ios::trunc) {
    out_ << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  }
  Writer& operator<<(const std::string& text) {
    out_ << text;
    return *this;
  }

 private:
  std::ofstream out_;
};

// A prefix and a number ("P" and 7 give "P7").
std::string tag(const char* prefix, int number) {
  std::string text(prefix);
  text += std::to_string(number);
  return text;
}

std::string narrow(const wchar_t* text) { return plat::toUtf8(text); }

constexpr int kChannelTemplates = 6, kChannelFunctions = 14, kEffectTemplates = 5, kEffectFunctions = 6;
constexpr int kFunctionTemplates = 40, kFunctionParameters = 10, kParameterTemplates = 72;
constexpr int kChannels = 230, kEffects = 95;

void writeMixer(const fs::path& folder) {
  fs::create_directories(folder);
  {
    Writer out(folder / "parameters.xml");
    out << "<Parameters>\n";
    for (int p = 0; p < kParameterTemplates; ++p) {
      out << tag("<Parameter><Name>P", p) + "</Name><Attributes>" +
                 attribute("AudioValue", "double", "0.5") + attribute("DefaultValue", "double", "0") +
                 attribute("Table", "string", "Gain") + attribute("Step", "long", "1") + "</Attributes></Parameter>\n";
    }
    out << "</Parameters>\n";
  }
  {
    Writer out(folder / "functions.xml");
    out << "<Functions>\n";
    for (int f = 0; f < kFunctionTemplates; ++f) {
      out << tag("<Function><Name>F", f) + "</Name><Parameters>";
      for (int p = 0; p < kFunctionParameters; ++p) {
        out << entry("Parameter", tag("Param ", p), tag("P", (f + p) % kParameterTemplates));
      }
      out << "</Parameters></Function>\n";
    }
    out << "</Functions>\n";
  }
  auto functionList = [](int count, int seed) {
    std::string text = "<Functions>";
    for (int f = 0; f < count; ++f) {
      text += entry("Function", tag("Function ", f), tag("F", (seed * 7 + f) % kFunctionTemplates));
    }
    return text + "</Functions>";
  };
  {
    Writer out(folder / "channels.xml");
    out << "<Channels>\n";
    for (int c = 0; c < kChannelTemplates; ++c) {
      out << tag("<Channel><Name>C", c) + "</Name>" + functionList(kChannelFunctions, c) + "<Attributes>" +
                 attribute("Type", "string", tag("C", c)) + attribute("Width", "long", "1") +
                 "</Attributes></Channel>\n";
    }
    out << "</Channels>\n";
  }
  {
    Writer out(folder / "effects.xml");
    out << "<Effects>\n";
    for (int e = 0; e < kEffectTemplates; ++e) {
      out << tag("<Effect><Name>E", e) + "</Name>" + functionList(kEffectFunctions, e + 3) +
                 "<Attributes>" + attribute("Name", "string") + "</Attributes></Effect>\n";
    }
    out << "</Effects>\n";
  }
  {
    Writer out(folder / "systemmodules.xml");
    out << "<SystemModules>\n";
    for (int s = 0; s < 4; ++s) {
      out << tag("<SystemModule><Name>S", s) + "</Name><Parameters>";
      for (int p = 0; p < 20; ++p) out << entry("Parameter", tag("Param ", p), tag("P", p));
      out << "</Parameters></SystemModule>\n";
    }
    out << "</SystemModules>\n";
  }
  Writer out(folder / "mixers.xml");
  out << "<Mixers>\n<Mixer><Name>Ke7k</Name><Channels>";
  for (int c = 0; c < kChannels; ++c) out << entry("Channel", std::to_string(c + 1), tag("C", c % kChannelTemplates));
  out << "</Channels><SystemModules>";
  for (int s = 0; s < 4; ++s) out << entry("SystemModule", tag("Module ", s), tag("S", s));
  out << "</SystemModules><Effects>";
  for (int e = 0; e < kEffects; ++e) out << entry("Effect", tag("FX ", e + 1), tag("E", e % kEffectTemplates));
  out << "</Effects></Mixer>\n</Mixers>\n";
}

// The control templates of one desk: one per kind, two attributes each.
void writeControls(const fs::path& folder) {
  for (const auto& kind : kDeskKinds) {
    Writer out(folder / (plat::toUtf8(plat::asciiLower(kind.list)) + ".xml"));
    out << "<" + narrow(kind.list) + "><" + narrow(kind.entry) + "><Name>" + narrow(kind.entry) + "</Name><Attributes>" +
               attribute("Value", "long", "1") + attribute("Source", "stringarray", "{a|b}") + "</Attributes></" +
               narrow(kind.entry) + ">\n</" + narrow(kind.list) + ">\n";
  }
}

// A strip's control lists: four of each kind.
std::string stripControls() {
  std::string text;
  for (const auto& kind : kDeskKinds) {
    text += "<" + narrow(kind.list) + ">";
    for (int i = 0; i < 4; ++i) text += entry(narrow(kind.entry).c_str(), narrow(kind.entry) + tag(" ", i), narrow(kind.entry));
    text += "</" + narrow(kind.list) + ">";
  }
  return text;
}

void writeDesk(const fs::path& folder, bool isVirtual) {
  fs::create_directories(folder);
  writeControls(folder);
  const std::string strips = isVirtual ? "VirtualStrips" : "Strips";
  const std::string strip = isVirtual ? "VirtualStrip" : "Strip";
  {
    Writer out(folder / "strips.xml");
    out << "<" + strips + ">\n";
    std::vector<std::string> names{"Bay Strip"};
    if (isVirtual) {
      for (int c = 0; c < kChannelTemplates; ++c) names.push_back(tag("C", c));
      for (int e = 0; e < kEffectTemplates; ++e) names.push_back(tag("E", e));
    }
    for (const std::string& name : names) {
      out << "<" + strip + "><Name>" + name + "</Name>" + stripControls() + "<Attributes>" +
                 attribute("Type", "string", name) + attribute("AssignedVirtualStrip", "itemreference") +
                 "</Attributes></" + strip + ">\n";
    }
    out << "</" + strips + ">\n";
  }
  if (!isVirtual) {
    Writer out(folder / "settings.xml");
    out << "<Settings><Setting><Name>Setting</Name><Attributes>" + attribute("Value", "long", "7") +
               "</Attributes></Setting></Settings>\n";
  }
  const std::string bays = isVirtual ? "VirtualBays" : "Bays";
  const std::string bay = isVirtual ? "VirtualBay" : "Bay";
  Writer out(folder / "bays.xml");
  out << "<" + bays + ">\n";
  for (const char* name : {"Rovudivado", "Dazedazo"}) {
    out << "<" + bay + "><Name>" + name + "</Name><Strips>";
    for (int s = 0; s < 12; ++s) out << entry("Strip", tag("Strip ", s + 1), "Bay Strip");
    out << "</Strips>" + stripControls() + "<Settings>";
    for (int s = 0; s < 19; ++s) out << entry("Setting", tag("Setting ", s), "Setting");
    out << "</Settings><Attributes>" + attribute("Bay Type", "string", name) + attribute("USB ID", "long") +
               "</Attributes></" + bay + ">\n";
  }
  out << "</" + bays + ">\n";
}

constexpr int kButtonMappings = 10328, kButtonTemplates = 206, kModesPerGroup = 72, kModeTemplates = 1546;

void writeControlMapping(const fs::path& folder) {
  fs::create_directories(folder);
  const char* kinds[][2] = {{"Button", "Buttons"}, {"Knob", "Knobs"},     {"Led", "Leds"},         {"Fader", "Faders"},
                            {"Meter", "Meters"},   {"Motor", "Motors"},   {"Touch", "Touches"},    {"Display", "Displays"},
                            {"LedRing", "LedRings"}, {"FaderHalo", "FaderHalos"}};
  {
    Writer out(folder / "mappingmodes.xml");
    out << "<MappingModes>\n";
    for (int m = 0; m < kModeTemplates; ++m) {
      out << tag("<MappingMode><Name>Mode ", m) + "</Name><Attributes>" +
                 attribute("ControlAttribute", "string", "Value") + attribute("ModesToSet", "stringarray", "{A|B}") +
                 "</Attributes></MappingMode>\n";
    }
    out << "</MappingModes>\n";
  }
  for (const auto& kind : kinds) {
    const std::string name = kind[0];
    const bool button = name == "Button";
    const int mappings = button ? kButtonMappings : 50;
    const int controls = button ? kButtonTemplates : 8;
    const int perControl = button ? kModesPerGroup * 6 : 3;
    {
      Writer out(folder / (plat::toUtf8(plat::asciiLower(plat::fromUtf8(name))) + "mappings.xml"));
      out << "<" + name + "Mappings>\n";
      for (int m = 0; m < mappings; ++m) {
        out << "<" + name + tag("Mapping><Name>M", m) + "</Name><Attributes>" +
                   attribute("To", "string", tag("Target ", m)) + "</Attributes></" + name + "Mapping>\n";
      }
      out << "</" + name + "Mappings>\n";
    }
    Writer out(folder / (plat::toUtf8(plat::asciiLower(plat::fromUtf8(kind[1]))) + ".xml"));
    out << "<" + std::string(kind[1]) + ">\n";
    for (int c = 0; c < controls; ++c) {
      out << "<" + name + tag("><Name>T", c) + "</Name><" + name + "Mappings>";
      for (int m = 0; m < perControl; ++m) {
        out << entry((name + "Mapping").c_str(), tag("Mode ", m), tag("M", (c * 31 + m) % mappings));
      }
      out << "</" + name + "Mappings></" + name + ">\n";
    }
    out << "</" + std::string(kind[1]) + ">\n";
  }
  {
    Writer out(folder / "mappinggroups.xml");
    out << "<MappingGroups>\n";
    for (int g = 0; g < 50; ++g) {
      out << tag("<MappingGroup><Name>G", g) + "</Name><MappingModes>";
      for (int m = 0; m < kModesPerGroup; ++m) {
        out << entry("MappingMode", tag("Mode ", m), tag("Mode ", (g * 13 + m) % kModeTemplates));
      }
      out << "</MappingModes>";
      for (const auto& kind : kinds) {
        const int count = std::string(kind[0]) == "Button" ? 7 : std::string(kind[0]) == "Led" ? 3 : 1;
        out << "<" + std::string(kind[1]) + ">";
        for (int c = 0; c < count; ++c) {
          out << entry(kind[0], std::string(kind[0]) + tag(" ", c),
                       tag("T", (g * 5 + c) % (std::string(kind[0]) == "Button" ? kButtonTemplates : 8)));
        }
        out << "</" + std::string(kind[1]) + ">";
      }
      out << "<Attributes>" + attribute("InitialMappingMode", "string", "Mode 0") +
                 attribute("ModeControl", "string", "Control") + "</Attributes></MappingGroup>\n";
    }
    out << "</MappingGroups>\n";
  }
  {
    Writer out(folder / "strips.xml");
    out << "<Strips>\n";
    for (int s = 0; s < 20; ++s) {
      out << tag("<Strip><Name>S", s) + "</Name><MappingGroups>";
      for (int g = 0; g < 6; ++g) out << entry("MappingGroup", tag("Group ", g), tag("G", (s + g) % 50));
      out << "</MappingGroups></Strip>\n";
    }
    out << "</Strips>\n";
  }
  {
    Writer out(folder / "bays.xml");
    out << "<Bays>\n<Bay><Name>Rovudivado</Name><Strips>";
    for (int s = 0; s < 11; ++s) out << entry("Strip", tag("Strip ", s + 1), tag("S", s));
    out << "</Strips><MappingGroups>";
    for (int g = 0; g < 10; ++g) out << entry("MappingGroup", tag("Bay Group ", g), tag("G", g + 20));
    out << "</MappingGroups></Bay>\n<Bay><Name>Dazedazo</Name></Bay>\n</Bays>\n";
  }
  Writer out(folder / "controlmappings.xml");
  out << "<ControlMappings><ControlMapping><Name>Ke7k</Name><Bays>" + entry("Bay", "Rovudivado", "Rovudivado") +
             entry("Bay", "Dazedazo", "Dazedazo") + "</Bays></ControlMapping></ControlMappings>\n";
}

// Written once per run, removed when the program ends.
class GeneratedFolder {
 public:
  GeneratedFolder() : root_(fs::temp_directory_path() / (tag("treefactory-bench-", getpid()))) {
    writeMixer(root_ / "system" / "mixer");
    writeDesk(root_ / "system" / "virtualdesk", true);
    writeDesk(root_ / "system" / "physicaldesk", false);
    writeControlMapping(root_ / "system" / "controlmapping");
  }
  ~GeneratedFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& path() const { return root_; }

 private:
  fs::path root_;
};

const fs::path& programFolder() {
  static const GeneratedFolder folder;
  return folder.path();
}

// --- fresh roots from the tree plug-ins' modules ----------------------------------

template <class Plugin>
class Fresh {
 public:
  explicit Fresh(const char* path) {
    static plat::Library library = plat::Library::load(plat::fromUtf8(path));
    zelk::Plugin* plugin = nullptr;
    library.function<zelk::Plugin**(zelk::Plugin**)>("GetPlugin")(&plugin);
    plugin_ = dynamic_cast<Plugin*>(plugin);
  }
  Fresh(const Fresh&) = delete;
  Fresh& operator=(const Fresh&) = delete;
  ~Fresh() { release(); }
  Plugin* operator->() const { return plugin_; }
  // Releases the plug-in object, and with it its tree, before the end.
  void release() {
    if (plugin_ != nullptr) plugin_->release();
    plugin_ = nullptr;
  }

 private:
  Plugin* plugin_;
};

// The four roots of one start and the builders the plug-in keeps after it
// (these go first).
struct Roots {
  Fresh<mixer::ZelkMixer> mixer{zelktest::declared("ZELK_MIXER_PLUGIN")};
  Fresh<virtualdesk::ZelkVirtualDesk> virtualDesk{zelktest::declared("ZELK_VIRTUALDESK_PLUGIN")};
  Fresh<physicaldesk::ZelkPhysicalDesk> physicalDesk{zelktest::declared("ZELK_PHYSICALDESK_PLUGIN")};
  Fresh<controlmapping::ZelkControlMapping> mapping{zelktest::declared("ZELK_CONTROLMAPPING_PLUGIN")};
  std::unique_ptr<treefactory::MixerTreeBuilder> mixerBuilder;
  std::unique_ptr<treefactory::VirtualDeskFactory> virtualBuilder;
  std::unique_ptr<treefactory::DeskFactory> deskBuilder;
};

std::size_t countItems(const zelk::GenericItem& item, std::size_t& attributes) {
  std::size_t count = 1;
  attributes += item.getAttributes().size();
  for (std::size_t c = 0; c < item.getCollectionCount(); ++c) {
    const zelk::GenericCollection& collection = item.getCollection(c);
    for (std::size_t i = 0; i < collection.getCount(); ++i) count += countItems(collection.getAt(i), attributes);
  }
  return count;
}

// --- one start ------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// The figures of one start; the names are the counters' names.
struct Figures {
  double cpu_ms = 0, wall_ms = 0, mixer_desks_ms = 0, mapping_read_ms = 0, mapping_build_ms = 0;
  double page_faults = 0, mapping_read_faults = 0, mapping_build_faults = 0;
  double heap_MB = 0, peak_RSS_MB = 0, items = 0, attributes = 0;

  template <class F>
  void each(F&& f) {
    f("cpu_ms", cpu_ms);
    f("wall_ms", wall_ms);
    f("mixer_desks_ms", mixer_desks_ms);
    f("mapping_read_ms", mapping_read_ms);
    f("mapping_build_ms", mapping_build_ms);
    f("page_faults", page_faults);
    f("mapping_read_faults", mapping_read_faults);
    f("mapping_build_faults", mapping_build_faults);
    f("heap_MB", heap_MB);
    f("peak_RSS_MB", peak_RSS_MB);
    f("items", items);
    f("attributes", attributes);
  }
};

// Builds the four trees of the product into the roots as the plug-in's start
// does, then the bays of a surface of one Rovudivado and two Dazedazo bays.
Figures start(const std::wstring& folder, const std::wstring& product, Roots& roots) {
  Figures figures;
  const double heapBefore = zelkbench::heldBytes();
  const long faultsBefore = zelkbench::minorFaults();
  const double cpuBefore = zelkbench::processCpuMs();
  const Clock::time_point began = Clock::now();

  auto mixers = std::make_shared<treefactory::MixerDescription>(folder);
  roots.mixerBuilder = std::make_unique<treefactory::MixerTreeBuilder>(folder, roots.mixer->mixer(), mixers);
  roots.mixerBuilder->build(product);
  roots.virtualBuilder =
      std::make_unique<treefactory::VirtualDeskFactory>(folder, product, roots.virtualDesk->virtualDesk(), mixers);
  mixers.reset();
  roots.virtualBuilder->checkPasses();
  roots.virtualBuilder->createStrips();
  roots.virtualBuilder->createEffects();
  roots.deskBuilder = std::make_unique<treefactory::DeskFactory>(folder, product, roots.physicalDesk->physicalDesk());
  const Clock::time_point desks = Clock::now();
  const long desksFaults = zelkbench::minorFaults();
  Clock::time_point mappingRead;
  long mappingReadFaults = 0;
  {
    // Deleted right after its build, as the plug-in does.
    treefactory::ControlMappingTreeBuilder mappingBuilder(folder, roots.mapping->controlMapping());
    mappingRead = Clock::now();
    mappingReadFaults = zelkbench::minorFaults();
    mappingBuilder.build(product);
  }
  const Clock::time_point mappingBuilt = Clock::now();
  const long mappingBuiltFaults = zelkbench::minorFaults();
  for (const wchar_t* bay : {L"Rovudivado 1", L"Dazedazo 1", L"Dazedazo 2"}) {
    const std::wstring type = std::wstring(bay).substr(0, std::wstring(bay).find(L' '));
    roots.deskBuilder->addBay(bay, type);
    roots.virtualBuilder->addBay(bay, type);
  }

  const Clock::time_point ended = Clock::now();
  figures.cpu_ms = zelkbench::processCpuMs() - cpuBefore;
  figures.page_faults = static_cast<double>(zelkbench::minorFaults() - faultsBefore);
  figures.mapping_read_faults = static_cast<double>(mappingReadFaults - desksFaults);
  figures.mapping_build_faults = static_cast<double>(mappingBuiltFaults - mappingReadFaults);
  figures.peak_RSS_MB = zelkbench::peakResidentMb();
  // With the builders the plug-in keeps.
  figures.heap_MB = (zelkbench::heldBytes() - heapBefore) / (1024.0 * 1024.0);
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  figures.wall_ms = ms(ended - began);
  figures.mixer_desks_ms = ms(desks - began);
  figures.mapping_read_ms = ms(mappingRead - desks);
  figures.mapping_build_ms = ms(mappingBuilt - mappingRead);
  return figures;
}

// The items and attributes the four trees hold.
void count(const Roots& roots, Figures& figures) {
  std::size_t items = 0, attributes = 0;
  for (const zelk::GenericItem* root :
       {static_cast<const zelk::GenericItem*>(&roots.mixer->mixer()),
        static_cast<const zelk::GenericItem*>(&roots.virtualDesk->virtualDesk()),
        static_cast<const zelk::GenericItem*>(&roots.physicalDesk->physicalDesk()),
        static_cast<const zelk::GenericItem*>(&roots.mapping->controlMapping())}) {
    items += countItems(*root, attributes);
  }
  figures.items = static_cast<double>(items);
  figures.attributes = static_cast<double>(attributes);
}

// --- the heap of one tree -----------------------------------------------------------

// The values of a tree in plain arrays, one per type, sized once.
struct PlainValues {
  std::vector<std::int32_t> longs;
  std::vector<double> doubles;
  std::vector<std::wstring> strings;
  std::vector<const void*> references;
  std::vector<std::vector<std::int32_t>> longArrays;
  std::vector<std::vector<double>> doubleArrays;
  std::vector<std::vector<std::wstring>> stringArrays;
  std::vector<zelk::ItemReferenceArray> referenceArrays;

  explicit PlainValues(const zelk::GenericItem& root) {
    std::array<std::size_t, 9> counts{};
    zelkbench::eachAttribute(root, [&](const zelk::Attribute& a) { ++counts[slot(a.getType())]; });
    longs.reserve(counts[0]);
    doubles.reserve(counts[1]);
    strings.reserve(counts[2]);
    references.reserve(counts[3]);
    longArrays.reserve(counts[4]);
    doubleArrays.reserve(counts[5]);
    stringArrays.reserve(counts[6]);
    referenceArrays.reserve(counts[7]);
    zelkbench::eachAttribute(root, [&](const zelk::Attribute& a) {
      switch (a.getType()) {
        case zelk::kTypeLong:
          longs.push_back(a.getValueAsLong());
          break;
        case zelk::kTypeDouble:
          doubles.push_back(a.getValueAsDouble());
          break;
        case zelk::kTypeString:
          strings.push_back(a.getValueAsString());
          break;
        case zelk::kTypeItemReference:
          references.push_back(&a);
          break;
        case zelk::kTypeLongArray:
          longArrays.push_back(a.getValueAsLongArray());
          break;
        case zelk::kTypeDoubleArray:
          doubleArrays.push_back(a.getValueAsDoubleArray());
          break;
        case zelk::kTypeStringArray:
          stringArrays.push_back(a.getValueAsStringArray());
          break;
        case zelk::kTypeItemReferenceArray:
          referenceArrays.push_back(a.getValueAsItemReferenceArray());
          break;
        case zelk::kTypeLongList:
          longArrays.push_back(asVector(a.getValueAsLongList()));
          break;
        case zelk::kTypeDoubleList:
          doubleArrays.push_back(asVector(a.getValueAsDoubleList()));
          break;
        case zelk::kTypeStringList:
          stringArrays.push_back(asVector(a.getValueAsStringList()));
          break;
        default:
          break;
      }
    });
  }

  template <class L>
  static std::vector<typename L::value_type> asVector(const L& list) {
    return {list.begin(), list.end()};
  }

  static std::size_t slot(zelk::AttributeType type) {
    switch (type) {
      case zelk::kTypeLong:
        return 0;
      case zelk::kTypeDouble:
        return 1;
      case zelk::kTypeString:
        return 2;
      case zelk::kTypeItemReference:
        return 3;
      case zelk::kTypeLongArray:
      case zelk::kTypeLongList:
        return 4;
      case zelk::kTypeDoubleArray:
      case zelk::kTypeDoubleList:
        return 5;
      case zelk::kTypeStringArray:
      case zelk::kTypeStringList:
        return 6;
      case zelk::kTypeItemReferenceArray:
        return 7;
      default:
        return 8;
    }
  }
};

struct TreeWeight {
  double attributes = 0, bytes_per_attribute = 0, floor_per_attribute = 0;
};

// Weighs the tree under root, then releases it through release().
template <class Release>
TreeWeight weigh(const zelk::GenericItem& root, Release&& release) {
  TreeWeight weight;
  std::size_t attributes = 0;
  countItems(root, attributes);
  weight.attributes = static_cast<double>(attributes);
  {
    const double before = zelkbench::heldBytes();
    const PlainValues plain(root);
    weight.floor_per_attribute = (zelkbench::heldBytes() - before) / weight.attributes;
  }
  const double before = zelkbench::heldBytes();
  release();
  weight.bytes_per_attribute = (before - zelkbench::heldBytes()) / weight.attributes;
  return weight;
}

// --- the cases ------------------------------------------------------------------

// The largest shipped model.
const wchar_t* const kShippedModel = L"Ke7k";

std::string shippedFolder() { return zelktest::declared("ZELK_OUT_DIR"); }

struct Case {
  std::string folder;
  std::wstring product;
};

enum class Source { Shipped, Fixture };

Case caseOf(Source source) {
  if (source == Source::Shipped) return {shippedFolder(), kShippedModel};
  return {programFolder().string(), L"Ke7k"};
}

// The mean of each figure over the runs, as counters, and the spread of the
// CPU time (the machine may be shared).
void report(benchmark::State& state, const std::vector<Figures>& runs) {
  if (runs.empty()) return;
  double least = runs.front().cpu_ms, most = least;
  for (const Figures& run : runs) {
    least = std::min(least, run.cpu_ms);
    most = std::max(most, run.cpu_ms);
  }
  state.counters["cpu_ms_min"] = least;
  state.counters["cpu_ms_max"] = most;
  zelkbench::reportMean(state, runs);
}

// The child's side: one start, its figures as "name value" lines on stdout.
int firstStartChild(const std::string& folder, const std::string& product) {
  Roots roots;
  Figures figures = start(plat::fromUtf8(folder), plat::fromUtf8(product), roots);
  count(roots, figures);
  zelkbench::writeFigures(figures);
  return 0;
}

// The environment of this process, with the heap of a child on transparent
// huge pages (glibc's tunable, read when a program starts) where asked.
std::vector<std::string> childEnvironment(bool hugePages) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!hugePages || std::strncmp(*entry, "GLIBC_TUNABLES=", 15) != 0) entries.emplace_back(*entry);
  }
  if (hugePages) entries.emplace_back("GLIBC_TUNABLES=glibc.malloc.hugetlb=1");
  return entries;
}

// Runs this program as a child that makes one start and reads its figures.
Figures firstStartInChild(const Case& c, bool hugePages) {
  return zelkbench::readFigures<Figures>(
      zelkbench::runSelf({"/proc/self/exe", "--first-start", c.folder, plat::toUtf8(c.product)},
                         childEnvironment(hugePages)));
}

// The first start of a fresh process; the iteration time is the child's wall
// time of the start alone (not its loading). The "huge_pages" cases run the
// child with its heap on transparent huge pages, as a launcher can ask of the
// C library: a first start pays mostly for touching fresh pages, and a huge
// page is one fault instead of 512.
void BM_FirstStart(benchmark::State& state, Source source, bool hugePages) {
  const Case c = caseOf(source);
  std::vector<Figures> runs;
  for (auto _ : state) {
    runs.push_back(firstStartInChild(c, hugePages));
    state.SetIterationTime(runs.back().wall_ms / 1e3);
  }
  report(state, runs);
}
BENCHMARK_CAPTURE(BM_FirstStart, shipped, Source::Shipped, false)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(zelkbench::count(5));
BENCHMARK_CAPTURE(BM_FirstStart, fixture, Source::Fixture, false)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(zelkbench::count(5));
BENCHMARK_CAPTURE(BM_FirstStart, shipped_huge_pages, Source::Shipped, true)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(zelkbench::count(5));
BENCHMARK_CAPTURE(BM_FirstStart, fixture_huge_pages, Source::Fixture, true)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(zelkbench::count(5));

// Later starts in this process, after one start left its memory freed.
void BM_LaterStart(benchmark::State& state, Source source) {
  const Case c = caseOf(source);
  const std::wstring folder = plat::fromUtf8(c.folder);
  {
    Roots warmUp;
    start(folder, c.product, warmUp);
  }
  std::vector<Figures> runs;
  std::optional<Roots> roots;
  for (auto _ : state) {
    state.PauseTiming();
    roots.reset();
    roots.emplace();
    state.ResumeTiming();
    runs.push_back(start(folder, c.product, *roots));
  }
  // Every start builds the same trees.
  Figures counted;
  count(*roots, counted);
  for (Figures& run : runs) {
    run.items = counted.items;
    run.attributes = counted.attributes;
  }
  roots.reset();
  report(state, runs);
}
BENCHMARK_CAPTURE(BM_LaterStart, shipped, Source::Shipped)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(5));
BENCHMARK_CAPTURE(BM_LaterStart, fixture, Source::Fixture)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(5));

// The weight of the mixer and control-mapping trees of one start, each tree
// released on its own after the builders went (the builders' kept heap is
// what their reset gives back).
void BM_TreeHeap(benchmark::State& state, Source source) {
  const Case c = caseOf(source);
  const std::wstring folder = plat::fromUtf8(c.folder);
  const std::string name = source == Source::Shipped ? "shipped" : "fixture";
  TreeWeight mixerWeight, mappingWeight;
  double buildersMB = 0;
  for (auto _ : state) {
    Roots roots;
    start(folder, c.product, roots);
    const double before = zelkbench::heldBytes();
    roots.deskBuilder.reset();
    roots.virtualBuilder.reset();
    roots.mixerBuilder.reset();
    buildersMB = (before - zelkbench::heldBytes()) / (1024.0 * 1024.0);
    mappingWeight = weigh(roots.mapping->controlMapping(), [&] { roots.mapping.release(); });
    mixerWeight = weigh(roots.mixer->mixer(), [&] { roots.mixer.release(); });
  }
  state.counters["builders_kept_MB"] = buildersMB;
  state.counters["mixer_attributes"] = mixerWeight.attributes;
  state.counters["mixer_B_per_attribute"] = mixerWeight.bytes_per_attribute;
  state.counters["mixer_floor_B"] = mixerWeight.floor_per_attribute;
  state.counters["mapping_attributes"] = mappingWeight.attributes;
  state.counters["mapping_B_per_attribute"] = mappingWeight.bytes_per_attribute;
  state.counters["mapping_floor_B"] = mappingWeight.floor_per_attribute;
  zelkbench::keepFigure("mixer B/attribute " + name, mixerWeight.bytes_per_attribute);
  zelkbench::keepFigure("mixer floor B/attribute " + name, mixerWeight.floor_per_attribute);
  zelkbench::keepFigure("mapping B/attribute " + name, mappingWeight.bytes_per_attribute);
  zelkbench::keepFigure("mapping floor B/attribute " + name, mappingWeight.floor_per_attribute);
}
BENCHMARK_CAPTURE(BM_TreeHeap, shipped, Source::Shipped)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_TreeHeap, fixture, Source::Fixture)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--first-start") == 0) return firstStartChild(argv[2], argv[3]);
  // Each tree's bytes per attribute against its floor, and against what it
  // is held to.
  std::vector<zelkbench::Ratio> ratios;
  std::vector<zelkbench::Limit> limits;
  for (const char* tree : {"mixer", "mapping"}) {
    for (const char* source : {"shipped", "fixture"}) {
      const std::string figure = std::string(tree) + " B/attribute " + source;
      ratios.push_back({figure, std::string(tree) + " floor B/attribute " + source});
      limits.push_back({figure, 64.0});
    }
  }
  return zelkbench::runWithRatios(argc, argv, ratios, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, limits);
}
