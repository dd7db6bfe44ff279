// The clipboard's entry document on the largest shipped model (Ke7k): the
// first input, every copy mark set, copied eight times ("Copy Buffer 0" to
// "Copy Buffer 7", some 830 values each, the file a library keeps of one
// copy of eight linked inputs); storing them as one entry file and loading
// that file back. The floor of each is the XML service's own save and load
// of the same document, without the clipboard (the same elements built one
// by one through the service and saved; the file loaded and released): what
// the clipboard adds is walking its values to build the elements (store) and
// building the entries from the elements (load). BM_StoreRatio and
// BM_LoadRatio time ours and the floor side by side and give the ratio; the
// cases timed apart give the times. The files lie in memory (/dev/shm where
// there is one): a save is flushed to the disk, which a loaded machine's
// disk would make the whole of the figure.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "clipboard/Clipboard.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/ZelkXml.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/SideBySide.h"
#include "zelkbench/Smoke.h"

namespace {

constexpr int kBuffers = 8;

void markForCopy(zelk::Attributes& attributes) {
  if (zelk::Attribute* copy = attributes.lookup("Copy")) copy->setValue(std::int32_t{2});
}

// The copies over the started Ke7k, and the files of this run.
class Library {
 public:
  Library()
      : host_(zelkbench::sharedHost("clipboard-bench", L"Ke7k", zelkbench::programModules())),
        folder_((std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                           : std::filesystem::temp_directory_path()) /
                ("zelk-clipboard-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
    xml_ = xml::findXml(host_.plugins());
    clipboard_ = clipboard::findClipboard(host_.plugins());
    if (xml_ == nullptr || clipboard_ == nullptr) throw std::runtime_error("the clipboard did not start");

    input_ = &mixer::findMixer(host_.plugins())->channels().find("1");
    mixer::Channel& input = *input_;
    markForCopy(input.getAttributes());
    for (std::size_t f = 0; f < input.functions().getCount(); ++f) {
      mixer::Function& function = input.functions().getAt(f);
      markForCopy(function.getAttributes());
      for (std::size_t p = 0; p < function.parameters().getCount(); ++p)
        markForCopy(function.parameters().getAt(p).getAttributes());
    }
    for (int i = 0; i < kBuffers; ++i) {
      const std::string name = "Copy Buffer " + std::to_string(i);
      entries().copyChannel(name, input);
      names_.push_back(plat::fromUtf8(name));
    }
    values_ = entries().get("Copy Buffer 0").values().size();
    entries().storeEntries(names_, file());
  }
  ~Library() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  clipboard::ClipboardEntries& entries() { return clipboard_->entries(); }
  // After a load: the buffers once each again (a lookup by name takes the
  // first, so the loaded ones and the buffers go, and the buffers are copied
  // anew).
  void removeLoaded() {
    for (const std::wstring& name : names_) {
      const std::string narrow = plat::toUtf8(name);
      while (entries().contains(narrow))
        entries().removeEntry(narrow);
      entries().copyChannel(narrow, *input_);
    }
  }
  const std::vector<std::wstring>& names() const { return names_; }
  std::wstring file() const { return path("library.xml"); }
  std::wstring path(const char* name) const { return plat::fromUtf8((folder_ / name).string()); }
  xml::Xml& xml() { return *xml_; }
  std::size_t values() const { return values_; }
  mixer::Mixer& mixer() { return *mixer::findMixer(host_.plugins()); }
  mixer::Channel& input() { return *input_; }

 private:
  zelkbench::ScratchHost& host_;
  std::filesystem::path folder_;
  xml::Xml* xml_ = nullptr;
  clipboard::Clipboard* clipboard_ = nullptr;
  mixer::Channel* input_ = nullptr;
  std::vector<std::wstring> names_;
  std::size_t values_ = 0;
};

Library& library() {
  static Library made;
  return made;
}

void BM_StoreEntries(benchmark::State& state) {
  Library& lib = library();
  const std::wstring target = lib.path("stored.xml");
  for (auto _ : state)
    lib.entries().storeEntries(lib.names(), target);
  state.counters["values"] = static_cast<double>(lib.values() * kBuffers);
}
BENCHMARK(BM_StoreEntries)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(9))->ReportAggregatesOnly(true);

// One element of a document as the floor writes it again: its depth below
// the root, its name, its text when it has no element children.
struct Element {
  std::size_t depth;
  std::wstring name;
  std::wstring text;
  bool leaf;
};

void flatten(const xml::Node& node, std::size_t depth, std::vector<Element>& out) {
  const std::unique_ptr<xml::Nodes> children = node.getChildNodes();
  out.push_back(
      {depth, node.getName(), children->getCount() == 0 ? node.getValueAsString() : L"", children->getCount() == 0});
  for (std::int32_t i = 0; i < children->getCount(); ++i)
    flatten(*children->getAt(i), depth + 1, out);
}

std::vector<Element> libraryElements(Library& lib) {
  std::vector<Element> elements;
  const std::unique_ptr<xml::Document> read = lib.xml().createDocument();
  read->load(lib.file());
  flatten(*read->findNode(std::wstring(L"ClipboardLibrary")), 0, elements);
  return elements;
}

// The same document built element by element through the XML service, and
// saved: what writing it costs without the clipboard's values to walk.
void saveElements(Library& lib, const std::vector<Element>& elements, const std::wstring& target) {
  const std::unique_ptr<xml::Document> document = lib.xml().createDocument();
  std::vector<std::unique_ptr<xml::Node>> open;
  open.push_back(document->createRoot(elements.front().name));
  for (std::size_t i = 1; i < elements.size(); ++i) {
    const Element& element = elements[i];
    open.resize(element.depth);
    if (element.leaf)
      open.back()->appendChild(element.name, element.text);
    else
      open.push_back(open.back()->appendChild(element.name));
  }
  open.clear();
  document->save(target);
}

void BM_StoreFloor(benchmark::State& state) {
  Library& lib = library();
  const std::vector<Element> elements = libraryElements(lib);
  const std::wstring target = lib.path("floor.xml");
  for (auto _ : state)
    saveElements(lib, elements, target);
}
BENCHMARK(BM_StoreFloor)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(9))->ReportAggregatesOnly(true);

// The entries are removed again untimed; the document's release is in.
void BM_LoadEntries(benchmark::State& state) {
  Library& lib = library();
  for (auto _ : state) {
    lib.entries().loadEntries(lib.file(), "");
    state.PauseTiming();
    lib.removeLoaded();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadEntries)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(9))->ReportAggregatesOnly(true);

// The XML service's load of the same file, and the document's release, as
// a load of the clipboard releases it.
void BM_LoadFloor(benchmark::State& state) {
  Library& lib = library();
  for (auto _ : state) {
    std::unique_ptr<xml::Document> document = lib.xml().createDocument();
    document->load(lib.file());
    benchmark::DoNotOptimize(document.get());
  }
}
BENCHMARK(BM_LoadFloor)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(9))->ReportAggregatesOnly(true);

void BM_StoreRatio(benchmark::State& state) {
  Library& lib = library();
  const std::vector<Element> elements = libraryElements(lib);
  const std::wstring target = lib.path("side.xml");
  zelkbench::sideBySide(
      state, [&] { lib.entries().storeEntries(lib.names(), target); }, [&] { saveElements(lib, elements, target); },
      [] {});
}
BENCHMARK(BM_StoreRatio)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(40));

void BM_LoadRatio(benchmark::State& state) {
  Library& lib = library();
  zelkbench::sideBySide(
      state, [&] { lib.entries().loadEntries(lib.file(), ""); },
      [&] {
        std::unique_ptr<xml::Document> document = lib.xml().createDocument();
        document->load(lib.file());
        benchmark::DoNotOptimize(document.get());
      },
      [&] { lib.removeLoaded(); });
}
BENCHMARK(BM_LoadRatio)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(60));

// ---- Copy and paste on the live mixer --------------------------------------

// Two entries of input 1 ("Paste A" as it is, "Paste B" with every copied
// value moved), so each paste changes every value it writes; and, for the
// floor, the attributes of a target those values address, resolved once.
class Pastes {
 public:
  explicit Pastes(Library& lib) : lib_(lib) {
    lib.entries().copyChannel("Paste A", lib.input());
    moveValues(+1);
    lib.entries().copyChannel("Paste B", lib.input());
    moveValues(-1);
  }

  // The target's attribute of each value of "Paste A", with the values of
  // both entries (the floor's writes).
  struct Write {
    zelk::Attribute* target;
    const zelk::Attribute* a;
    const zelk::Attribute* b;
  };
  std::vector<Write> writesOnto(mixer::Channel& channel) {
    std::vector<Write> writes;
    const clipboard::ClipboardEntry& a = lib_.entries().get("Paste A");
    const clipboard::ClipboardEntry& b = lib_.entries().get("Paste B");
    for (std::size_t i = 0; i < a.values().size(); ++i) {
      const zelk::Attributes& value = a.values().get(std::to_string(i)).getAttributes();
      const auto text = [&value](const char* name) { return plat::toUtf8(value.find(name).getValueAsString()); };
      zelk::Attribute* target = &channel.functions()
                                     .find(text("Function"))
                                     .parameters()
                                     .find(text("Parameter"))
                                     .getAttributes()
                                     .find(text("Attribute"));
      writes.push_back(
          {target, &value.find("Value"), &b.values().get(std::to_string(i)).getAttributes().find("Value")});
    }
    return writes;
  }

 private:
  // Every numeric value the copy takes moved by step (and back).
  void moveValues(int step) {
    const clipboard::ClipboardEntry& a = lib_.entries().get("Paste A");
    for (std::size_t i = 0; i < a.values().size(); ++i) {
      const zelk::Attributes& value = a.values().get(std::to_string(i)).getAttributes();
      const auto text = [&value](const char* name) { return plat::toUtf8(value.find(name).getValueAsString()); };
      zelk::Attribute& live = lib_.input()
                                  .functions()
                                  .find(text("Function"))
                                  .parameters()
                                  .find(text("Parameter"))
                                  .getAttributes()
                                  .find(text("Attribute"));
      if (live.getType() == zelk::kTypeLong)
        live.setValue(live.getValueAsLong() + step);
      else if (live.getType() == zelk::kTypeDouble)
        live.setValue(live.getValueAsDouble() + step);
    }
  }

  Library& lib_;
};

Pastes& pastes() {
  static Pastes made(library());
  return made;
}

// A copy of the marked input into a new entry; the entry goes again untimed.
void BM_CopyInputChannel(benchmark::State& state) {
  Library& lib = library();
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    lib.entries().copyChannel("Copy", lib.input());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    lib.entries().removeEntry("Copy");
  }
  state.counters["values"] = static_cast<double>(lib.values());
}
BENCHMARK(BM_CopyInputChannel)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Repetitions(zelkbench::count(9))
    ->ReportAggregatesOnly(true);

// The copy pasted onto input 2, the two entries in turn: every value changes.
void BM_PasteInputChannel(benchmark::State& state) {
  Library& lib = library();
  Pastes& p = pastes();
  (void)p;
  mixer::Channel& target = lib.mixer().channels().find("2");
  bool second = false;
  for (auto _ : state) {
    lib.entries().pasteChannel(target, second ? "Paste B" : "Paste A");
    second = !second;
  }
}
BENCHMARK(BM_PasteInputChannel)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(zelkbench::count(9))
    ->ReportAggregatesOnly(true);

// Onto inputs 2 to 65, each first copied into an undo entry, as a paste onto
// a selection of the surface does; the undo entries go again untimed.
void BM_PasteToSixtyFour(benchmark::State& state) {
  Library& lib = library();
  Pastes& p = pastes();
  (void)p;
  std::vector<mixer::Channel*> targets;
  for (int n = 2; n <= 65; ++n)
    targets.push_back(&lib.mixer().channels().find(std::to_string(n)));
  bool second = false;
  for (auto _ : state) {
    for (mixer::Channel* target : targets) {
      lib.entries().copyChannel("Undo " + target->getName(), *target);
      lib.entries().pasteChannel(*target, second ? "Paste B" : "Paste A");
    }
    second = !second;
    state.PauseTiming();
    for (mixer::Channel* target : targets)
      lib.entries().removeEntry("Undo " + target->getName());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PasteToSixtyFour)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(zelkbench::count(7))
    ->ReportAggregatesOnly(true);

// The paste onto input 3 against the same writes through the attributes'
// setters (assigning the copied attributes), side by side.
void BM_PasteRatio(benchmark::State& state) {
  Library& lib = library();
  Pastes& p = pastes();
  mixer::Channel& clipboardTarget = lib.mixer().channels().find("3");
  mixer::Channel& floorTarget = lib.mixer().channels().find("4");
  const std::vector<Pastes::Write> writes = p.writesOnto(floorTarget);
  bool second = false;
  zelkbench::sideBySide(
      state, [&] { lib.entries().pasteChannel(clipboardTarget, second ? "Paste B" : "Paste A"); },
      [&] {
        for (const Pastes::Write& write : writes)
          write.target->assign(second ? *write.b : *write.a);
      },
      [&] { second = !second; });
}
BENCHMARK(BM_PasteRatio)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(400));

}  // namespace

int main(int argc, char** argv) {
  // Memory a case frees is kept for the next iteration, as xml_bench keeps
  // it: the figures compare the work, not how often the kernel hands out
  // fresh pages to whichever side allocates after the other freed.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  // The ratios to the floors are the side-by-side cases' (target 1.5 for the
  // store and the load, 2 for the paste); the cases timed apart give the
  // times against what each is held to.
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kCpu, zelkbench::Pick::kBest,
                                  {{"BM_StoreEntries", 0.020},
                                   {"BM_LoadEntries", 0.020},
                                   {"BM_CopyInputChannel", 200e-6},
                                   {"BM_PasteInputChannel", 1e-3},
                                   {"BM_PasteToSixtyFour", 0.080}});
}
