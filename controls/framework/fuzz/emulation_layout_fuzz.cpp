// Fuzzes the desk emulation's layout reader (EmulationLayoutHarness.h): the
// files system/emulation/buttons.xml and labels.xml as they come with a
// program folder that a user may have changed.

#include "EmulationLayoutHarness.h"
#include "zelk_fuzz.h"

namespace {

std::filesystem::path folder;

void check(bool condition) { zelkfuzz::check(condition); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = zelkfuzz::scratchFolder("zelk-emulation-layout-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  emulationlayoutfuzz::readEmulationLayout(data, size, folder, check);
  return 0;
}
