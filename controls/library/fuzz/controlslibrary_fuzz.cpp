// Fuzzes the controls library's reader: its three files and a picture they
// name (controlslibrary/ControlsLibraryHarness.h), as they come with a
// program folder that a user may have changed.

#include "ControlsLibraryHarness.h"
#include "zelk_fuzz.h"

namespace {

std::filesystem::path folder;

void check(bool condition) { zelkfuzz::check(condition); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = zelkfuzz::scratchFolder("zelk-controlslibrary-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  controlslibraryfuzz::readControlsLibrary(data, size, folder, L"Ke1", check);
  return 0;
}
