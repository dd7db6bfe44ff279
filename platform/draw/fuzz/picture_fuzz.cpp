// Fuzzes the picture readers (PNG of any colour type, uncompressed BMP) with
// files of any content, as pictures arrive with configurations and shows.
// Besides the sanitizers, it checks that a picture that loads has a size and
// that every pixel is pre-multiplied (no colour channel above its alpha).

#include <cstddef>
#include <cstdint>

#include "platform/draw/surface.h"
#include "zelk_fuzz.h"

namespace {

std::filesystem::path picture;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  picture = zelkfuzz::scratchFolder("zelk-picture-fuzz") / "picture";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zelkfuzz::writeFile(picture, data, size);
  const auto loaded = plat::draw::Surface::load(picture);
  if (!loaded) return 0;
  zelkfuzz::check(loaded->width() > 0 && loaded->height() > 0);
  for (int y = 0; y < loaded->height(); ++y) {
    const std::uint32_t* row = loaded->row(y);
    for (int x = 0; x < loaded->width(); ++x) {
      const std::uint32_t alpha = row[x] >> 24;
      zelkfuzz::check(((row[x] >> 16) & 0xFF) <= alpha && ((row[x] >> 8) & 0xFF) <= alpha && (row[x] & 0xFF) <= alpha);
    }
  }
  return 0;
}
