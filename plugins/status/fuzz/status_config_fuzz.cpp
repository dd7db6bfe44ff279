// Fuzzes the reader of the status configuration (system/status/Status.xml)
// with documents of any content for each console model, as the plug-in's
// start reads it: a bad file makes the start fail with a reason, never takes
// the host down. The tree built from what was read is then searched through.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "StatusConfiguration.h"
#include "StatusTree.h"
#include "zelk/SearchImpl.h"
#include "zelk_fuzz_config.h"

namespace {

std::filesystem::path file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  file = zelkfuzz::scratchFolder("zelk-status-fuzz") / "Status.xml";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StatusImpl status;
  // The failures the plug-in's start turns into its reason.
  zelkfuzz::readModelFile(
      data, size, file, [&](const xml::Document& document) { readStatusConfiguration(document, status.categories()); });

  ConstSearchImpl search("Status\\Categories\\*\\Parameters\\*\\Attributes\\*");
  static_cast<const StatusImpl&>(status).search(search);
  for (const zelk::Attribute* attribute : search.getResults()) {
    (void)attribute->getName();
    (void)attribute->getType();
  }
  return 0;
}
