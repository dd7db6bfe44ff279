/*
 * Turns emulation layout XML into button and label records and places grid cells in pixels. A
 * layout path is chosen for a model, the document is loaded and its area nodes are listed; an Area
 * then reads its records through a product filter made from its model name. A missing child does
 * not stop the reading: the record is kept and counted, and TraceIncompleteRecords can report that
 * count with the path.
 */
#include "zelk/EmulationArea.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "platform/debug_output.h"
#include "platform/fs.h"
#include "platform/xml_product.h"

namespace zelk {

namespace draw = plat::draw;

namespace {

constexpr std::int32_t kColumnPitch = 54;
constexpr std::int32_t kRowPitch = 47;
constexpr std::int32_t kCellSize = 46;
constexpr std::int32_t kLeftMargin = 13;
constexpr std::int32_t kTopMargin = 1;

// The text of the child path, or none when the element lacks it.
std::optional<std::wstring> childText(const plat::XmlNode& element, const wchar_t* path) {
  const std::optional<plat::XmlNode> child = element.selectSingle(path);
  if (!child) return std::nullopt;
  return child->text();
}

// A decimal integer as the layout writes it: leading blanks and a sign, the
// digits up to the first other character; no digits give 0. A position
// beyond a million cells stays at a million: no panel is that large, and its
// cell's pixels stay within range.
constexpr std::int64_t kFarthestCell = 1000000;
std::int32_t number(const std::wstring& text) {
  // For example "  -12px" skips two blanks, takes the sign, reads 12, stops at the p and gives
  // -12.
  std::size_t at = 0;
  while (at < text.size() && std::iswspace(text[at]))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) negative = text[at++] == L'-';
  std::int64_t value = 0;
  // The cap is applied at each digit, so the 64-bit value cannot overflow however long the run of
  // digits is, and the narrowing below keeps the value.
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at)
    value = std::min(value * 10 + (text[at] - L'0'), kFarthestCell);
  return std::int32_t(negative ? -value : value);
}

// Reads each child into its field; counts the record as lacking when one is
// missing (the field stays empty).
class RecordReader {
 public:
  // Keeps a reference, so the element has to outlive the reader; both live for one pass of the
  // loops below.
  explicit RecordReader(const plat::XmlNode& element) : element_(element) {}
  void text(const wchar_t* path, std::wstring& field) {
    if (std::optional<std::wstring> found = childText(element_, path)) {
      field = std::move(*found);
    } else {
      // A flag, not a counter: a record that misses three children still counts once.
      lacking_ = true;
    }
  }
  void position(const wchar_t* path, std::int32_t& field) {
    std::wstring found;
    text(path, found);
    // A missing child leaves found empty, so the position becomes 0, the first column or row.
    field = number(found);
  }
  bool lacking() const { return lacking_; }

 private:
  const plat::XmlNode& element_;
  bool lacking_ = false;
};

}  // namespace

draw::Rect GridRectangle(std::int32_t column, std::int32_t row) {
  // Column 2, row 1 gives left 54 * 2 + 13 = 121 and top 47 + 1 = 48, so the cell ends at 167, 94.
  // Pitch less size leaves 8 pixels between columns and 1 between rows.
  const std::int32_t left = kColumnPitch * column + kLeftMargin;
  const std::int32_t top = kRowPitch * row + kTopMargin;
  return {left, top, left + kCellSize, top + kCellSize};
}

Area::Area(std::wstring modelName) : modelName_(std::move(modelName)) {}

Area::~Area() = default;

std::wstring Area::FilterPath(const std::wstring& path) const { return plat::productFilterPath(path, modelName_); }

// Appends to buttons_ without clearing it, so a second call adds to the records of the first,
// while name_ is replaced. Returns how many of the records just read lacked a child.
std::int32_t Area::ReadButtons(const plat::XmlNode& area) {
  name_ = EmulationAreaName(area);
  std::int32_t lacking = 0;
  for (const plat::XmlNode& element : plat::XmlProductFilter(modelName_).select(area, L"Buttons/Button")) {
    EmulationButton button;
    RecordReader read(element);
    read.text(L"Label", button.caption);
    read.text(L"Type", button.shape);
    read.position(L"Position/X", button.column);
    read.position(L"Position/Y", button.row);
    read.text(L"Leds/LedIndex", button.ledIndex);
    read.text(L"Leds/InactiveLed", button.inactiveLed);
    read.text(L"Leds/ActiveLed", button.activeLed);
    if (read.lacking()) ++lacking;
    buttons_.push_back(std::move(button));
  }
  return lacking;
}

// Sets name_ just as ReadButtons does, so either call alone is enough to name the area.
std::int32_t Area::ReadLabels(const plat::XmlNode& area) {
  name_ = EmulationAreaName(area);
  std::int32_t lacking = 0;
  for (const plat::XmlNode& element : plat::XmlProductFilter(modelName_).select(area, L"Labels/Label")) {
    EmulationLabel label;
    RecordReader read(element);
    read.text(L"Label", label.text);
    read.text(L"Type", label.shape);
    read.position(L"Position/X", label.column);
    read.position(L"Position/Y", label.row);
    if (read.lacking()) ++lacking;
    labels_.push_back(std::move(label));
  }
  return lacking;
}

std::wstring EmulationLayoutPath(const std::wstring& programFolder, const std::wstring& file) {
  return programFolder + L"\\system\\emulation\\" + file;
}

std::wstring EmulationModelLayoutPath(const std::wstring& programFolder, const std::wstring& file,
                                      const std::wstring& modelName) {
  const std::wstring plain = EmulationLayoutPath(programFolder, file);
  const std::size_t dot = file.rfind(L'.');
  // The model goes in front of the last dot: buttons.xml with model Ke1 becomes buttons_Ke1.xml.
  // Without a dot or a model name the plain path is returned, and its existence is not checked.
  if (dot == std::wstring::npos || modelName.empty()) return plain;
  const std::wstring variant =
      EmulationLayoutPath(programFolder, file.substr(0, dot) + L"_" + modelName + file.substr(dot));
  // platform/fs finds the file in any case of its name, as the shipped
  // buttons_ke1.xml is found for "Ke1".
  return plat::fs::exists(variant) ? variant : plain;
}

std::optional<plat::XmlDocument> LoadEmulationLayout(const std::wstring& path) {
  plat::XmlDocument layout;
  // A value here means failure. The reason is traced on the spot, since the caller gets just an
  // empty optional.
  if (const std::optional<plat::XmlParseError> failed = layout.loadFile(path)) {
    plat::debugOutput(L"Emulation: the layout " + path + L" is not read: " + failed->reason);
    return std::nullopt;
  }
  return layout;
}

std::vector<plat::XmlNode> EmulationLayoutAreas(const plat::XmlDocument& layout) {
  return layout.node().selectAll(L"Areas/Area");
}

std::wstring EmulationAreaName(const plat::XmlNode& area) { return childText(area, L"Name").value_or(L""); }

void TraceIncompleteRecords(const std::wstring& path, std::int32_t count) {
  if (count <= 0) return;
  plat::debugOutput(L"Emulation: records lacking a child: " + std::to_wstring(count) + L" in " + path +
                    L", read with it empty\n");
}

}  // namespace zelk
