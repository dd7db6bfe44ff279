// Fuzzes the reader of the tree descriptions (system\Mixer, VirtualDesk,
// PhysicalDesk, ControlMapping, Core) with files of any content, read from
// disk in pieces as the tree factory's start reads them, into the template
// collections the builders use, several of them in one parse. A damaged file
// must end the read with a DescriptionError naming it, never anything else,
// and what a read that succeeds gives must be whole: every entry of every
// template has its texts, line and file, its value read as each type.
//
// The seeds: the few files of fuzz/corpus and the shipped descriptions of the
// built configuration tree (the test passes their folders).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "treefactory/DescriptionReader.h"
#include "zelk_fuzz.h"

namespace {

using namespace treefactory;

std::filesystem::path file;

struct Collections {
  Types functions{L"Functions", L"Function", L"Parameters", L"Parameter"};
  Types channels{L"Channels", L"Channel", L"Functions", L"Function"};
  Types parameters{L"Parameters", L"Parameter"};
  Types strips{L"Strips", L"Strip", L"Buttons", L"Button"};
  Types bays{L"Bays", L"Bay", L"Faders", L"Fader"};
  Types groups{L"MappingGroups", L"MappingGroup", L"Buttons", L"ButtonMapping"};
  std::vector<XMLElement*> all() { return {&functions, &channels, &parameters, &strips, &bays, &groups}; }
  std::vector<Types*> types() { return {&functions, &channels, &parameters, &strips, &bays, &groups}; }
};

void walk(const Entries& entries) {
  for (const auto& entry : entries) {
    (void)entry->getName().size();
    (void)entry->getItemName().size();
    (void)entry->getType().size();
    (void)entry->getValue().size();
    (void)entry->getValueAsLong();
    (void)entry->getValueAsDouble();
    (void)entry->valueAttribute();
    zelkfuzz::check(entry->line() > 0);
    zelkfuzz::check(entry->file() == file.wstring());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  file = zelkfuzz::scratchFolder("zelk-description-fuzz") / "Description.xml";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zelkfuzz::writeFile(file, data, size);
  Collections collections;
  XMLFileRead reader;
  reader.setReaders(collections.all());
  try {
    reader.read(file.wstring());
  } catch (const DescriptionError& error) {
    zelkfuzz::check(error.file() == file.wstring());
    return 0;
  }
  for (Types* types : collections.types()) {
    try {
      types->checkTypeWords();
    } catch (const DescriptionError&) {
      continue;
    }
    types->retarget(types);
  }
  for (Types* types : collections.types()) {
    for (const wchar_t* name : {L"", L"Input", L"Fader", L"Dazedazo", L"Rovudivado"}) {
      walk(types->getChildren(name));
      walk(types->getAttributes(name));
    }
  }
  return 0;
}
