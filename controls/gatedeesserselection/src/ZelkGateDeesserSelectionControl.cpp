// ZelkGateDeesserSelectionControl: the dynamics screen's "MODE" field that
// chooses between gate and de-esser: the selector picture, and the key that
// opens the dynamics patch's configuration, the lock while the console's
// configuration is locked.

#include <cstdint>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Paints the field in layers: background, description, selector picture and finally the key, which
// has three forms. Initialize fetches the colour and pictures that Draw uses from members, so it
// has to run before the first Draw and again after a change of the key's picture names.
// SetAttribute only stores values, and the two processor flags together decide between the lit and
// the grey look.
class ZelkGateDeesserSelectionControl final : public zelk::ParameterField {
 public:
  explicit ZelkGateDeesserSelectionControl(zelk::ControlsLibrary* library) : ParameterField(library) {
    _controlType = L"DYN";
    _zebra = 1;  // bright or dark by the strip number, always
    _isolationState = -1;
  }

  // The key's lists as they stand now: later names show at the next Initialize.
  void Initialize(int width, int height) override {
    ParameterField::Initialize(width, height);
    indication_ = library()->GetColor(L"DYN Indication");
    lock_ = library()->GetImageList(L"DYN Config Lock");
    grey_ = library()->GetImageList(L"Gate/Deesser Grey");
    picture_ = library()->GetImageList(L"Gate/Deesser");
    // An empty name means no picture was named, so the library isn't asked and the pointer is
    // null, which Draw takes as nothing to draw.
    keyOff_ = _switchOffLabel.empty() ? nullptr : library()->GetImageList(_switchOffLabel);
    keyOn_ = _switchOnLabel.empty() ? nullptr : library()->GetImageList(_switchOnLabel);
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    // Both flags must agree: on = 1 with off = 1 gives the grey look, as does on = 0.
    const bool shownOn = _processorOn == 1 && _processorOff == 0;
    if (_backgroundFromImages == 1) {
      DrawImage(shownOn, dc, 0, {0, 0}, 0);
    } else {
      FillBackground(dc, field, shownOn);
    }
    // The flag passed here is tested more loosely than shownOn. For flags of 0 and 1 the two
    // agree, but on = 2 with off = 0 makes this one true while the picture stays grey.
    DrawFieldDescription(dc, field, L"MODE", L"", L"DYN Indication", _processorOn != 0 && _processorOff != 1,
                         _parameterCopyState > 0, false, _isolationState > 0);
    // A cell of -1 leaves out the black patch as well as the picture. Otherwise the patch comes
    // first, so that the picture lies on top of it.
    if (_pictureCell != -1) {
      FillBlackPatch(dc, library());
      if (zelk::ImageList* list = shownOn ? picture_ : grey_) list->DrawAlpha(dc, _pictureCell, {7, 20});
    }
    // The key needs _keyShown to be exactly 1 and a switch value other than -1. Any remaining
    // value except 1 counts as off.
    if (_keyShown != 1 || _switchValue == -1) return;
    const bool on = _switchValue == 1;
    // The lock is tested first and so replaces the key in either drawing style. If its picture is
    // null, nothing takes its place.
    if (_configLocked == 1) {
      if (lock_ != nullptr) lock_->Draw(dc, 0, {15, 70}, 0);
    } else if (_switchFromImages != 0) {
      if (zelk::ImageList* key = on ? keyOn_ : keyOff_) key->DrawAlpha(dc, 0, {3, 67});
    } else {
      DrawConfigLockSymbol(dc, field, indication_, on);
      selectFont(dc, L"Function Key");
      dc.setTextColour(indication_);
      dc.setBackgroundMode(draw::BackgroundMode::Transparent);
      // Measured from the bottom edge, so the caption moves with the field's height: in a field 90
      // high it spans y 62 to 72.
      draw::Rect caption{field.left + 3, field.bottom - 28, field.left + 44, field.bottom - 18};
      dc.drawText(L"Key", caption, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_pictureCell},
                            {3, &_switchValue},
                            {4, &_keyShown},
                            {5, &_configLocked},
                            {7, &_parameterCopyState},
                            {8, &_isolationState},
                            {9, &_processorOn},
                            {10, &_processorOff},
                            {11, &_switchFromImages},
                            {12, &_switchOffLabel},
                            {13, &_switchOnLabel},
                            {14, &_backgroundFromImages},
                            {15, &_backgroundInactive},
                            {16, &_backgroundActive}});
  }

 private:
  std::int32_t _keyShown = 0;
  std::int32_t _configLocked = 0;
  std::int32_t _processorOn = 0;
  std::int32_t _processorOff = 0;
  draw::Colour indication_ = 0;
  zelk::ImageList* lock_ = nullptr;
  zelk::ImageList* grey_ = nullptr;
  zelk::ImageList* picture_ = nullptr;
  zelk::ImageList* keyOff_ = nullptr;
  zelk::ImageList* keyOn_ = nullptr;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkGateDeesserSelectionControl)
