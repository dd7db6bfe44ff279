// ZelkRovudivadoEmulationControl: one button area of the emulated control
// bay ("TopLeft", "TopRight" or "BottomLeft", by its definition): the keys
// of the area with their lamps lit or unlit and the area's printed labels,
// on the emulation's grid from buttons.xml and labels.xml (or the model's
// own variant of each, buttons_Ke1.xml). A key's lamp is the value of the
// id N of its "LED_<N>".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/surface.h"
#include "platform/font_smoothing.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/EmulationControl.h"

namespace {

namespace draw = plat::draw;

// The lamps' ids, in the order of their slots 1 to 54 (slot 0 is
// "LED_INDEX_INVALID", set by no id).
std::vector<std::int32_t> lampIds() {
  std::vector<std::int32_t> ids;
  const auto range = [&ids](std::int32_t first, std::int32_t last) {
    for (std::int32_t n = first; n <= last; ++n)
      ids.push_back(n);
  };
  range(11, 19);
  range(21, 29);
  for (std::int32_t n : {32, 34, 36, 37, 38, 42, 44, 46, 47, 48, 52, 54})
    ids.push_back(n);
  range(61, 64);
  range(110, 116);
  range(210, 216);
  ids.push_back(315);
  ids.push_back(415);
  range(120, 123);
  return ids;
}

class ZelkRovudivadoEmulationControl final : public zelk::ControlImpl,
                                             public zelk::ControlBase,
                                             public zelk::EmulationControl {
 public:
  explicit ZelkRovudivadoEmulationControl(zelk::ControlsLibrary* library)
      : ControlBase(library), EmulationControl(library) {
    ledIndex_[L"LED_INDEX_INVALID"] = 0;
    std::int32_t slot = 1;
    for (std::int32_t id : lampIds()) {
      ledIndex_[L"LED_" + std::to_wstring(id)] = slot;
      slotOfId_[id] = slot++;
    }
    ledStates_.assign(ledIndex_.size(), 0);
  }

  void Initialize(int width, int height) override {
    ReadButtonsFile();
    ReadLabelsFile();
    picture_.reset();
    ControlBase::Initialize(width, height, L"Field Bright");
  }

 protected:
  // The area is kept as it was last drawn: a paint draws again only the keys
  // whose lamps changed since (each with what lies under its picture and
  // caption, clipped to them) and copies the picture out; a new size, new
  // layout files, another font smoothing or many changed keys draw it whole.
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect whole{0, 0, size.cx, size.cy};
    if (!picture_ || picture_->width() != size.cx || picture_->height() != size.cy ||
        smoothing_ != plat::fontSmoothing()) {
      picture_ = std::make_unique<draw::Surface>(size.cx, size.cy);
      smoothing_ = plat::fontSmoothing();
      drawn_.clear();
    }
    {
      draw::DrawContext dc(*picture_);
      if (!area_ || drawn_.size() != area_->buttons().size() || ManyChanged()) {
        DrawArea(dc, whole, nullptr);
      } else {
        for (std::size_t i = 0; i < drawn_.size(); ++i) {
          const zelk::EmulationButton& button = area_->buttons()[i];
          if (Lit(button) == drawn_[i]) continue;
          const draw::Rect damage =
              ElementExtent(zelk::GridRectangle(button.column, button.row), button.shape).intersect(whole);
          const int depth = dc.save();
          dc.intersectClip(damage);
          DrawArea(dc, whole, &damage);
          dc.restore(depth);
        }
      }
      drawn_.clear();
      if (area_)
        for (const zelk::EmulationButton& button : area_->buttons())
          drawn_.push_back(Lit(button));
    }
    target.blit(*picture_, whole, {0, 0});
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    switch (id) {
      case 1:
        return value.store(areaIndex_);
      case 2:
        return value.store(programFolder_);
      case 3:
        return value.store(areaName_);
      case 4:
        return value.store(modelName_);
      default: {
        const auto slot = slotOfId_.find(id);
        return slot != slotOfId_.end() && value.store(ledStates_[std::size_t(slot->second)]);
      }
    }
  }

 private:
  // The model's own variant of the file where the folder holds one.
  std::wstring LoadLayoutFile(const std::wstring& file) const {
    return zelk::EmulationModelLayoutPath(programFolder_, file, modelName_);
  }

  void ReadButtonsFile() {
    const std::wstring path = LoadLayoutFile(L"buttons.xml");
    const std::optional<plat::XmlDocument> layout = zelk::LoadEmulationLayout(path);
    if (!layout) return;
    std::int32_t lacking = 0;
    for (const plat::XmlNode& node : zelk::EmulationLayoutAreas(*layout)) {
      if (zelk::EmulationAreaName(node) != areaName_) continue;
      area_ = std::make_unique<zelk::Area>(modelName_);
      lacking += area_->ReadButtons(node);
    }
    zelk::TraceIncompleteRecords(path, lacking);
  }

  void ReadLabelsFile() {
    if (!area_) return;
    const std::wstring path = LoadLayoutFile(L"labels.xml");
    const std::optional<plat::XmlDocument> layout = zelk::LoadEmulationLayout(path);
    if (!layout) return;
    std::int32_t lacking = 0;
    for (const plat::XmlNode& node : zelk::EmulationLayoutAreas(*layout))
      if (zelk::EmulationAreaName(node) == areaName_) lacking += area_->ReadLabels(node);
    zelk::TraceIncompleteRecords(path, lacking);
  }

  bool Lit(const zelk::EmulationButton& button) const { return ledState(button.ledIndex) == 1; }
  // More than a quarter of the keys changed (a bank switched): the area is
  // drawn whole rather than key by key.
  bool ManyChanged() const {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < drawn_.size(); ++i)
      changed += Lit(area_->buttons()[i]) != drawn_[i];
    return 4 * changed > drawn_.size();
  }

  // The area, or of it what may draw into the rectangle only.
  void DrawArea(draw::DrawContext& dc, const draw::Rect& whole, const draw::Rect* only) const {
    const auto reaches = [only, this](std::int32_t column, std::int32_t row, const std::wstring& shape) {
      const draw::Rect grid = zelk::GridRectangle(column, row);
      return only == nullptr || !ElementExtent(grid, shape).intersect(*only).empty();
    };
    dc.fillRect(only != nullptr ? *only : whole, library()->GetColor(L"Emulation Window Background"));
    if (area_) {
      for (const zelk::EmulationButton& button : area_->buttons()) {
        if (!reaches(button.column, button.row, button.shape)) continue;
        const bool active = Lit(button);
        DrawElement(dc, zelk::GridRectangle(button.column, button.row), button.shape, button.caption, active,
                    active ? button.activeLed : button.inactiveLed);
      }
      for (const zelk::EmulationLabel& label : area_->labels())
        if (reaches(label.column, label.row, label.shape))
          DrawElement(dc, zelk::GridRectangle(label.column, label.row), label.shape, label.text, false, L"");
    }
    DrawFrame(dc, whole, false);
  }

  // The state of a lamp's index name; unlit (0) for a name the table does
  // not hold.
  std::int32_t ledState(const std::wstring& ledIndex) const {
    const auto found = ledIndex_.find(ledIndex);
    return found == ledIndex_.end() ? 0 : ledStates_[std::size_t(found->second)];
  }

  std::int32_t areaIndex_ = 0;  // kept, not drawn
  std::wstring programFolder_;
  std::wstring areaName_;
  std::wstring modelName_;
  std::vector<std::int32_t> ledStates_;
  std::map<std::wstring, std::int32_t> ledIndex_;
  std::map<std::int32_t, std::int32_t> slotOfId_;
  std::unique_ptr<zelk::Area> area_;
  std::unique_ptr<draw::Surface> picture_;  // the area as last drawn
  std::vector<bool> drawn_;                 // each key's lamp in it
  plat::FontSmoothing smoothing_ = plat::FontSmoothing::Grey;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkRovudivadoEmulationControl)
