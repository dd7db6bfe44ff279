// Fuzzes the reader of the isolation configuration
// (system/isolation/isolation.xml) with documents of any content for each
// console model, as the plug-in's start reads it: a bad file makes the start
// throw a zelk::Exception, never anything else, and what was read is whole.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "IsolationConfiguration.h"
#include "zelk_fuzz_config.h"

namespace {

std::filesystem::path file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  file = zelkfuzz::scratchFolder("zelk-isolation-fuzz") / "isolation.xml";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zelkfuzz::readModelFile(data, size, file, [](const xml::Document& document) {
    const isolation::IsolationConfiguration configuration(document);
    for (const isolation::TreeDefinition& tree : configuration.trees()) {
      for (const isolation::ScopeDefinition& scope : tree.scopes)
        (void)scope.groups.size();
      (void)tree.channels.contains("Input");
      (void)tree.effects.contains("Reverix");
    }
  });
  return 0;
}
