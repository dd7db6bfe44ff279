#pragma once

// The desk emulation's layout reader on one input of any content: the input
// is written as a layout file (buttons.xml or labels.xml) and read, as the
// emulation's controls read it, for a model chosen by the input's length;
// every area's buttons and labels are read and placed on the grid. Besides
// the sanitizers it checks that the count of records lacking a child is
// within the records read, and that every record's cell is a 46 by 46 cell.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/text.h"
#include "zelk/EmulationArea.h"
#include "zelk_fuzz.h"

namespace emulationlayoutfuzz {

// The number of records read (buttons and labels of every area).
inline std::size_t readEmulationLayout(const std::uint8_t* data, std::size_t size, const std::filesystem::path& folder,
                                       void (*check)(bool)) {
  const std::filesystem::path file = folder / "buttons.xml";
  zelkfuzz::writeFile(file, data, size);
  const wchar_t* model = zelkfuzz::kModels[size % std::size(zelkfuzz::kModels)];
  const std::optional<plat::XmlDocument> layout = zelk::LoadEmulationLayout(plat::fromUtf8(file.string()));
  if (!layout) return 0;
  std::size_t records = 0;
  for (const plat::XmlNode& node : zelk::EmulationLayoutAreas(*layout)) {
    zelk::Area area(model);
    const std::int32_t lacking = area.ReadButtons(node) + area.ReadLabels(node);
    const std::size_t read = area.buttons().size() + area.labels().size();
    check(lacking >= 0 && std::size_t(lacking) <= read);
    check(area.name() == zelk::EmulationAreaName(node));
    const auto onGrid = [check](std::int32_t column, std::int32_t row) {
      const plat::draw::Rect cell = zelk::GridRectangle(column, row);
      check(cell.width() == 46 && cell.height() == 46);
    };
    for (const zelk::EmulationButton& button : area.buttons())
      onGrid(button.column, button.row);
    for (const zelk::EmulationLabel& label : area.labels())
      onGrid(label.column, label.row);
    records += read;
  }
  return records;
}

}  // namespace emulationlayoutfuzz
