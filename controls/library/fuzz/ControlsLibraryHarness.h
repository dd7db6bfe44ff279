#pragma once

// The controls library's reader on one input of any content: the input is
// cut at each line "--8<--" into "ImageListLibrary.xml", "Palette.xml",
// "Fonts.xml" and a picture "p.png" (what is missing is empty), written into
// the folder and read for the model. Besides the sanitizers it checks that
// every list it holds has no more cells than its entry gives and that every
// cell, and one past the last, draws.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "controlslibrary/Library.h"
#include "platform/draw/context.h"
#include "platform/text.h"

namespace controlslibraryfuzz {

inline constexpr std::string_view kCut = "\n--8<--\n";

// True when the library was read whole.
inline bool readControlsLibrary(const std::uint8_t* data, std::size_t size, const std::filesystem::path& folder,
                                const wchar_t* model, void (*check)(bool)) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const char* const files[] = {"ImageListLibrary.xml", "Palette.xml", "Fonts.xml", "p.png"};
  std::size_t start = 0;
  for (const char* file : files) {
    const std::size_t end = std::min(input.find(kCut, start), input.size());
    const std::string_view part = start <= input.size() ? input.substr(start, end - start) : std::string_view();
    std::ofstream(folder / file, std::ios::binary | std::ios::trunc).write(part.data(), std::streamsize(part.size()));
    start = end == input.size() ? input.size() + 1 : end + kCut.size();
  }
  controlslibrary::Library library;
  const bool whole = library.create(plat::fromUtf8(folder.string()), model);
  plat::draw::Surface target(64, 64);
  plat::draw::DrawContext dc(target);
  for (const controlslibrary::ImageListEntry& entry : library.imageListEntries()) {
    controlslibrary::ImageListImpl* list = library.imageList(entry.name);
    check(list != nullptr);
    check(list->count() <= std::max(entry.count, 0));
    for (int cell = -1; cell <= list->count() && cell < 64; ++cell) {
      list->Draw(dc, cell, {0, 0}, 0);
      list->DrawAlpha(dc, cell, {0, 0});
    }
  }
  return whole;
}

}  // namespace controlslibraryfuzz
