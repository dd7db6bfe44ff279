// Fuzzes the reader of the missed-hash map (system/automation/MissedHash.xml)
// with documents of any content for each console model, loaded through the
// XML service as the long attribute table's connect loads them: a bad file
// throws a zelk::Exception (or the DOM layer's error), never anything else;
// every entry read has both its paths hashed, and the map holds no more than
// the two hashes of each entry the file could hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "automation/MissedHashManager.h"
#include "zelk_fuzz_config.h"

namespace {

std::filesystem::path file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  file = zelkfuzz::scratchFolder("zelk-missed-hash-fuzz") / "MissedHash.xml";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  automation::MissedHashManager map;
  zelkfuzz::readModelFile(data, size, file, [&map](const xml::Document& document) { map.read(document); });
  // An entry is at least "<a><SourceHash/><TargetHash/></a>" long.
  if (map.size() > 2 * (size / 30 + 1)) std::abort();
  if (map.size() > 0 && !map.enabled()) std::abort();
  return 0;
}
