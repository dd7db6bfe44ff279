// ZelkRovudivadoStripAssignmentStripSelectionControl: one control-bay strip's
// column of the strip assignment's strip selection, 100 x 300: per page A to
// E a key with the label of the source the strip shows on that page, in the
// colour of its kind; the bay's first and last strips add the page letters
// and a tick at the bay's outer edge. The keys are the page's touch fields;
// this control only draws.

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

class ZelkRovudivadoStripAssignmentStripSelectionControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkRovudivadoStripAssignmentStripSelectionControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        colours_(library),
        sourceFont_(library->GetFont(L"SourceSelectionControl")),
        markFont_(library->GetFont(L"Emulation Button")),
        functionBackground_(library->GetImageList(L"SCREEN MENU Function Background")),
        labelDeselect_(library->GetImageList(L"SCREEN Output Selection Label Deselect")),
        marks_{L"A", L"B", L"C", L"D", L"E"} {}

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
    if (sourceFont_ != nullptr) dc.selectFont(*sourceFont_);
    const Edge edge = _strip == 1 ? Edge::First : _strip == 8 ? Edge::Last : Edge::None;
    const draw::Pen white{draw::rgb(255, 255, 255), 1, false};  // the stock white pen
    for (std::size_t i = 0; i < marks_.size(); ++i)
      stripselection::DrawRow(dc, colours_, 0, 51 + 50 * int(i), width_, i, _labels, _schemes, labelDeselect_,
                              sourceFont_, markFont_, marks_[i], edge, white);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &_product}, {2, &_strip}, {10, &_labels}, {11, &_schemes}});
  }

 private:
  stripselection::Colours colours_;
  const draw::Font *sourceFont_, *markFont_;
  zelk::ImageList *functionBackground_, *labelDeselect_;
  std::vector<std::wstring> marks_;
  int width_ = 100, height_ = 300;
  std::vector<std::wstring> _labels;
  std::vector<std::int32_t> _schemes;
  std::wstring _product = L"?";
  std::int32_t _strip = -1;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkRovudivadoStripAssignmentStripSelectionControl)
