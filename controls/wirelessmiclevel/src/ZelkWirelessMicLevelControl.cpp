// ZelkWirelessMicLevelControl: the level field of an input fed by a wireless
// receiver, in the parameter field sequence (background, description, the
// value in its box, the function group, the picture over the encoder's
// black patch, the switch key) with the receiver's brand logo and its
// meters: the RF level of one antenna (a full-height bar) or two (two
// half-height bars) with their diversity markers, the link quality with its
// percentage, the transmitter's frequency and name, and a small audio level
// bar at the right edge.
//
// The meters are grey while the transmitter is off, red while the
// receiver's warning tells of a bad link, green otherwise; the audio bar is
// yellow while the transmitter is on. A bar's length is its share of its
// track: an RF level from -100 dBm (empty) to -60 dBm (full), clamped into
// the track, the link quality from 0 to 255.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "zelk/ControlValue.h"
#include "zelk/MeterField.h"
#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// The bar area's x for a share of the track, clamped into the area.
int BarEnd(const draw::Rect& area, double share) {
  const int x = area.left + int(std::trunc((area.right - area.left) * share));
  return std::clamp(x, area.left, area.right);
}

class ZelkWirelessMicLevelControl final : public zelk::ParameterField {
 public:
  explicit ZelkWirelessMicLevelControl(zelk::ControlsLibrary* library) : ParameterField(library) {}

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_zebra},
                            {3, &_controlType},
                            {4, &_brightness},
                            {5, &_separator},
                            {6, &_active},
                            {7, &levelValueType_},
                            {8, &levelValueLong_},
                            {9, &levelValueDouble_},
                            {10, &_pictureCell},
                            {11, &_pictureList},
                            {12, &_pictureListGrey},
                            {13, &_fieldDescription},
                            {14, &_fieldSubDescription},
                            {15, &unit_},
                            {16, &_switchValue},
                            {17, &switchValid_},
                            {18, &_switchOffLabel},
                            {19, &_switchOnLabel},
                            {20, &functionGroup_},
                            {21, &_switchActive},
                            {22, &eqBand_},
                            {23, &lastSelectedEqBand_},
                            {24, &_parameterCopyState},
                            {25, &_buttonCopySate},
                            {26, &_isolationState},
                            {27, &kept27_},
                            {28, &brandLogo_},
                            {29, &drawEncoderBase_},
                            {30, &deviceDisabled_},
                            {31, &drawValueSign_},
                            {32, &_switchFromImages},
                            {33, &_backgroundActive},
                            {34, &_backgroundInactive},
                            {35, &_backgroundFromImages},
                            {36, &brandLogoX_},
                            {37, &brandLogoY_},
                            {38, &levelValueString_},
                            {39, &rfMeterShown_},
                            {40, &kept40_},
                            {41, &kept41_},
                            {42, &transmitterOff_},
                            {43, &rfLevelA_},
                            {44, &twoAntennas_},
                            {45, &rfLevelB_},
                            {46, &linkQualityShown_},
                            {47, &linkQuality_},
                            {48, &frequency_},
                            {49, &frequencyAndNameShown_},
                            {50, &antennaA_},
                            {51, &antennaB_},
                            {52, &transmitterName_},
                            {53, &warning_},
                            {54, &audioBarShown_},
                            {55, &audioLevel_}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    const bool active = _active == 1 && deviceDisabled_ == 0;
    const std::wstring indication = _controlType + L" Indication";
    if (_backgroundFromImages != 0) {
      DrawImage(active, dc, 0, {0, 0}, 0);
    } else {
      FillBackground(dc, field, active);
    }
    DrawFieldDescription(dc, field, _fieldDescription, _fieldSubDescription, indication, active,
                         _parameterCopyState > 0, false, _isolationState > 0);
    DrawLevelValue(dc);
    if (!functionGroup_.empty()) DrawFunctionGroup(dc, functionGroup_, indication, active, false);
    if (_pictureCell != -1) {
      if (drawEncoderBase_ == 1) FillBlackPatch(dc, library());
      const std::wstring& list = _active != 0 && deviceDisabled_ == 0 ? _pictureList : _pictureListGrey;
      if (zelk::ImageList* pictures = library()->GetImageList(list)) pictures->DrawAlpha(dc, _pictureCell, {57, 2});
    }
    if (switchValid_ == 1) DrawSwitchKey(dc, field, _buttonCopySate > 0);
    if (!brandLogo_.empty())
      if (zelk::ImageList* logo = library()->GetImageList(brandLogo_))
        logo->DrawAlpha(dc, 0, {brandLogoX_, brandLogoY_});
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    selectFont(dc, L"Field Sub Description");
    dc.setTextColour(library()->GetColor(indication));
    if (rfMeterShown_ == 1) DrawRfMeter(dc);
    if (frequencyAndNameShown_ == 1) {
      draw::Rect right{56, 44, 96, 56};
      dc.drawText(frequency_, right, text::Right | text::SingleLine | text::VCenter | text::NoPrefix);
      draw::Rect left{5, 44, 56, 56};
      dc.drawText(transmitterName_, left, text::Left | text::SingleLine | text::VCenter | text::NoPrefix);
    }
    if (audioBarShown_ == 1) DrawAudioBar(dc);
  }

 private:
  // The level in the box (4, 16, 54, 32) by its type: none while 0 or not
  // yet received, "-inf" below -89 (a long) or from -90 (a double), a text
  // when there is one.
  void DrawLevelValue(draw::DrawContext& dc) const {
    const draw::Rect box{4, 16, 54, 32};
    const bool sign = drawValueSign_ == 1;
    switch (levelValueType_) {
      case 0:
        if (levelValueLong_ == 0) return;
        if (levelValueLong_ < -89) return DrawValueText(dc, box, L"-inf", L"", false, false);
        return DrawValue(dc, box, levelValueLong_, unit_, sign, 3, false, false);
      case 1:
        if (levelValueDouble_ == std::numeric_limits<double>::infinity()) return;
        if (levelValueDouble_ <= -90) return DrawValueText(dc, box, L"-inf", L"", false, false);
        return DrawValue(dc, box, levelValueDouble_, unit_, sign, 3, false);
      case 2:
        if (!levelValueString_.empty()) DrawValueText(dc, box, levelValueString_, unit_, false, false);
        return;
      default:
        return;
    }
  }

  draw::Colour MeterColour() const {
    if (transmitterOff_ != 0) return library()->GetColor(L"Wireless Meter Grey");
    return library()->GetColor(zelk::WirelessLinkWarned(warning_) ? L"Wireless Meter Red" : L"Wireless Meter Green");
  }

  // A level's share of the RF track: -100 dBm empty, -60 dBm full.
  static double RfShare(std::int32_t level) { return (double(std::min(level, 0)) + 100) / 40; }

  void DrawRfMeter(draw::DrawContext& dc) const {
    const draw::Colour grey = library()->GetColor(L"Wireless Meter Grey");
    const draw::Colour colour = MeterColour();
    const draw::Rect qualityTrack{5, 18, 76, 24};
    const draw::Rect rfTrack{5, 28, 76, 40};
    if (linkQualityShown_ == 1) dc.fillRect(qualityTrack, grey);
    dc.fillRect(rfTrack, grey);
    const draw::Rect rf{rfTrack.left + 1, rfTrack.top + 1, rfTrack.right - 1, rfTrack.bottom - 1};
    const draw::Rect quality{qualityTrack.left + 1, qualityTrack.top + 1, qualityTrack.right - 1,
                             qualityTrack.bottom - 1};
    const bool two = twoAntennas_ == 1;
    const int xA = BarEnd(rf, RfShare(rfLevelA_));
    const int aBottom = two ? rf.top + 4 : rf.bottom;
    dc.fillRect({rf.left, rf.top, xA, aBottom}, colour);
    dc.fillRect({xA, rf.top, rf.right, aBottom}, grey);
    dc.fillRect({rf.right + 2, rf.top, rf.right + 6, rf.top + 4}, antennaA_ == 1 ? colour : grey);
    draw::Rect a{rf.right + 6, rf.top - 4, 96, rf.top + 4};
    dc.drawText(L"A", a, text::Right | text::SingleLine | text::VCenter | text::NoClip);
    if (two) {
      const int xB = BarEnd(rf, RfShare(rfLevelB_));
      dc.fillRect({rf.left, rf.bottom - 4, xB, rf.bottom}, colour);
      dc.fillRect({xB, rf.bottom - 4, rf.right, rf.bottom}, grey);
    }
    dc.fillRect({rf.right + 2, rf.bottom - 4, rf.right + 6, rf.bottom}, antennaB_ == 1 ? colour : grey);
    draw::Rect b{rf.right + 6, rf.bottom - 4, 96, rf.bottom + 4};
    dc.drawText(L"B", b, text::Right | text::SingleLine | text::VCenter | text::NoClip);
    if (linkQualityShown_ != 1) return;
    const int percent = int(std::trunc(double(linkQuality_) / 255 * 100));
    const int x = BarEnd(quality, percent / 100.0);
    dc.fillRect({quality.left, quality.top, x, quality.top + 4}, colour);
    dc.fillRect({x, quality.top, quality.right, quality.top + 4}, grey);
    draw::Rect lqi{quality.right + 3, quality.top - 4, 96, quality.top + 4};
    dc.drawText(L"LQI", lqi, text::Right | text::SingleLine | text::VCenter | text::NoClip);
    // Right-aligned at the bar's end, clear of "LQI".
    draw::Rect share{quality.left, quality.top - 13, quality.right, quality.top - 1};
    dc.drawText(std::to_wstring(percent) + L"%", share, text::Right | text::SingleLine | text::Bottom | text::NoClip);
  }

  // The audio level (-50 to 0 dB) as a column from the bottom, at x 90 to 95.
  void DrawAudioBar(draw::DrawContext& dc) const {
    const int top = std::clamp(54 - int(std::trunc((1 - audioLevel_ / -50.0) * 50)), 4, 54);
    const draw::Colour grey = library()->GetColor(L"Wireless Meter Grey");
    dc.fillRect({90, top, 96, 54}, transmitterOff_ == 0 ? library()->GetColor(L"Wireless Meter Yellow") : grey);
    dc.fillRect({90, 4, 96, top}, grey);
  }

  std::int32_t levelValueType_ = -1;
  std::int32_t levelValueLong_ = 0;
  double levelValueDouble_ = std::numeric_limits<double>::infinity();
  std::wstring unit_;
  std::int32_t switchValid_ = -1;
  std::wstring functionGroup_;
  std::int32_t eqBand_ = -1;              // kept, no effect
  std::int32_t lastSelectedEqBand_ = -1;  // kept, no effect
  std::int32_t kept27_ = 0;
  std::wstring brandLogo_;
  std::int32_t drawEncoderBase_ = 1;
  std::int32_t deviceDisabled_ = 0;
  std::int32_t drawValueSign_ = 1;
  std::int32_t brandLogoX_ = 5;
  std::int32_t brandLogoY_ = 58;
  std::wstring levelValueString_;
  std::int32_t rfMeterShown_ = 0;
  std::wstring kept40_;
  std::int32_t kept41_ = 0;
  std::int32_t transmitterOff_ = 1;
  std::int32_t rfLevelA_ = -100;
  std::int32_t twoAntennas_ = 0;
  std::int32_t rfLevelB_ = -100;
  std::int32_t linkQualityShown_ = 0;
  std::int32_t linkQuality_ = 0;
  std::wstring frequency_;
  std::int32_t frequencyAndNameShown_ = 0;
  std::int32_t antennaA_ = 0;
  std::int32_t antennaB_ = 0;
  std::wstring transmitterName_;
  std::wstring warning_;
  std::int32_t audioBarShown_ = 0;
  std::int32_t audioLevel_ = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkWirelessMicLevelControl)
