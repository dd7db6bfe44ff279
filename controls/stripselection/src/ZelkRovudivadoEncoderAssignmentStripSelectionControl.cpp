// ZelkRovudivadoEncoderAssignmentStripSelectionControl: the control bay's
// encoder assignment page, 800 x 300: a column of 100 pixels per strip of the
// bay, in each the labels of what the strip's first encoder may be assigned
// to, then those of its second encoder, a key of 50 pixels each from the top
// 51 down, in the colour of the source's kind, the rows closed by a line as on
// the strip selection pages; the first column marks where each encoder's
// rows begin ("ENC 1", "ENC 2"). The keys are the page's touch fields; this
// control only draws.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "stripselection/StripSelection.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
using stripselection::Edge;

constexpr int kStrips = 8;

class ZelkRovudivadoEncoderAssignmentStripSelectionControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkRovudivadoEncoderAssignmentStripSelectionControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        colours_(library),
        sourceFont_(library->GetFont(L"SourceSelectionControl")),
        markFont_(library->GetFont(L"Emulation Button")),
        functionBackground_(library->GetImageList(L"SCREEN MENU Function Background")),
        labelDeselect_(library->GetImageList(L"SCREEN Output Selection Label Deselect")) {}

  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, L"Field Bright");
    width_ = width;
    height_ = height;
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size&) override {
    draw::MemoryDC memory(target, {0, 0, width_, height_});
    draw::DrawContext& dc = memory.dc();
    if (functionBackground_ != nullptr) functionBackground_->Draw(dc, 0, {0, 0}, 0);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    const draw::Pen white{draw::rgb(255, 255, 255), 1, false};
    for (int strip = 0; strip < kStrips; ++strip) {
      const Column& column = columns_[std::size_t(strip)];
      // The strip's rows: the first encoder's entries, then the second's.
      std::vector<std::wstring> labels = column.labels[0];
      labels.insert(labels.end(), column.labels[1].begin(), column.labels[1].end());
      std::vector<std::int32_t> schemes = column.schemes[0];
      schemes.resize(column.labels[0].size(), 0);
      schemes.insert(schemes.end(), column.schemes[1].begin(), column.schemes[1].end());
      const int x = 100 * strip;
      for (std::size_t row = 0; row < labels.size() && 51 + 50 * int(row) < height_; ++row) {
        std::wstring mark;
        if (strip == 0 && row == 0 && !column.labels[0].empty()) mark = L"ENC 1";
        if (strip == 0 && row == column.labels[0].size()) mark = L"ENC 2";
        stripselection::DrawRow(dc, colours_, x, 51 + 50 * int(row), 100, row, labels, schemes, labelDeselect_,
                                sourceFont_, markFont_, mark, strip == 0 ? Edge::First : Edge::None, white);
      }
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    const int row = id / 10, strip = id % 10;
    if (row < 1 || row > 4 || strip >= kStrips) return false;
    Column& column = columns_[std::size_t(strip)];
    if (row <= 2) return value.store(column.labels[std::size_t(row - 1)]);
    return value.store(column.schemes[std::size_t(row - 3)]);
  }

 private:
  // A strip's entries of its two encoders.
  struct Column {
    std::array<std::vector<std::wstring>, 2> labels;
    std::array<std::vector<std::int32_t>, 2> schemes;
  };

  stripselection::Colours colours_;
  const draw::Font *sourceFont_, *markFont_;
  zelk::ImageList *functionBackground_, *labelDeselect_;
  int width_ = 800, height_ = 300;
  std::array<Column, kStrips> columns_{};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkRovudivadoEncoderAssignmentStripSelectionControl)
