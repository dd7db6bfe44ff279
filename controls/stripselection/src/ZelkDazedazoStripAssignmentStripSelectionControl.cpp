// ZelkDazedazoStripAssignmentStripSelectionControl: one fader-bay strip's
// column of the strip assignment's strip selection, 100 x 300: per user bank
// (three, or five on the larger models) a key with the label of the source
// the strip shows in that bank, in the colour of its kind; the bay's first
// and last strips add the bank numbers and a tick at the bay's outer edge.
// The keys are the page's touch fields; this control only draws.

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

bool HasFiveBanks(const std::wstring& product) {
  return product == L"Ke1" || product == L"Ke1k" || product == L"De2d" || product == L"Ke3k" || product == L"Ke5k" ||
         product == L"Ke7k";
}

class ZelkDazedazoStripAssignmentStripSelectionControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkDazedazoStripAssignmentStripSelectionControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        colours_(library),
        sourceFont_(library->GetFont(L"SourceSelectionControl")),
        markFont_(library->GetFont(L"Emulation Button")),
        functionBackground_(library->GetImageList(L"SCREEN MENU Function Background")),
        buttonsPanel_(library->GetImageList(L"SCREEN Output Selection Buttons Panel")),
        statusPanel_(library->GetImageList(L"SCREEN Output Selection Status Panel")),
        labelDeselect_(library->GetImageList(L"SCREEN Output Selection Label Deselect")) {}

  // The banks are counted here, from the product name the control holds by
  // now: one that arrives later does not change them.
  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, L"Field Bright");
    width_ = width;
    height_ = height;
    marks_ = {L"1", L"2", L"3"};
    if (HasFiveBanks(_product)) marks_.insert(marks_.end(), {L"4", L"5"});
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size&) override {
    draw::MemoryDC memory(target, {0, 0, width_, height_});
    draw::DrawContext& dc = memory.dc();
    if (statusPanel_ != nullptr) statusPanel_->DrawAlpha(dc, 0, {0, 0});
    if (functionBackground_ != nullptr) functionBackground_->Draw(dc, 0, {0, 60}, 0);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    if (buttonsPanel_ != nullptr) buttonsPanel_->DrawAlpha(dc, 0, {1, 51});
    const std::int32_t last = _product == L"Ke1" ? 16 : 8;
    const Edge edge = _strip == 1 ? Edge::First : _strip == last ? Edge::Last : Edge::None;
    const draw::Pen pen = dc.pen();  // the context's own
    for (std::size_t i = 0; i < marks_.size(); ++i)
      stripselection::DrawRow(dc, colours_, 0, 51 + 50 * int(i), width_, i, _labels, _schemes, labelDeselect_,
                              sourceFont_, markFont_, marks_[i], edge, pen);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &_product}, {2, &_strip}, {10, &_labels}, {11, &_schemes}});
  }

 private:
  stripselection::Colours colours_;
  const draw::Font *sourceFont_, *markFont_;
  zelk::ImageList *functionBackground_, *buttonsPanel_, *statusPanel_, *labelDeselect_;
  int width_ = 100, height_ = 300;
  std::vector<std::wstring> _labels, marks_;
  std::vector<std::int32_t> _schemes;
  std::wstring _product = L"?";
  std::int32_t _strip = -1;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkDazedazoStripAssignmentStripSelectionControl)
