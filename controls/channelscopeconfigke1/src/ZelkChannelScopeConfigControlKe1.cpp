// ZelkChannelScopeConfigControlKe1: the Ke1's channel scope field, 200 x 86
// (placed 300 wide): the configuration-lock sign (solid while the
// configuration is active), the ALL and NONE switch keys, the title and a
// fixed scope map: the fader bay's 64 channels in two halves of two rows
// of sixteen, its 32 buses in two rows by bus type, and the control bay's
// sixteen VCAs with the LRC square. 4 x 4 squares on a 6-pixel pitch,
// green for a selection of 1; a run ends where its list ends. This control
// only draws.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ChannelScopePalette.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"
#include "zelk/SwitchBase.h"

namespace {

namespace draw = plat::draw;

using zelk::channelscope::BusColour;
using zelk::channelscope::kAuxOrOff;
using zelk::channelscope::kChannel;
using zelk::channelscope::kGround;
using zelk::channelscope::kInScope;
using zelk::channelscope::Square;
using zelk::channelscope::VcaColour;

constexpr draw::Colour kLockSign = draw::rgb(0xC8, 0xC8, 0xC8);

class ZelkChannelScopeConfigControlKe1 final : public zelk::ControlImpl,
                                               public zelk::ControlBase,
                                               public zelk::SwitchBase {
 public:
  explicit ZelkChannelScopeConfigControlKe1(zelk::ControlsLibrary* library) : ControlBase(library) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx + 1, size.cy});
    draw::DrawContext& dc = memory.dc();
    const draw::Rect field{0, 0, size.cx, size.cy};
    dc.fillRect({0, 0, size.cx + 1, size.cy}, kGround);
    DrawConfigLockSymbol(dc, field, kLockSign, active_ == 1);
    DrawSwitch(dc, {field.left + 100, field.top, field.right + 100, field.bottom}, library(), L"ALL", L"GREY", false,
               true, false);
    DrawSwitch(dc, {field.left + 200, field.top, field.right + 200, field.bottom}, library(), L"NONE", L"GREY", false,
               true, false);
    dc.fillRect({6, 21, 294, 52}, library()->GetColor(L"Black"));
    DrawFieldDescription(dc, field, L"CHANNEL SCOPE", L"", L"GREY Indication", true, false, false, false);
    // The fader bay: channels 0 to 31 from x 16, 32 to 63 from x 128; buses likewise.
    for (std::size_t i = 0; i < 64 && i < channels_[0].size(); ++i) {
      const int half = int(i / 32), within = int(i % 32);
      Square(dc, {16 + 112 * half + 6 * (within % 16), 24 + 6 * (within / 16)},
             channels_[0][i] == 1 ? kInScope : kChannel);
    }
    for (std::size_t b = 0; b < 32 && b < buses_[0].size(); ++b)
      Square(dc, {16 + 112 * int(b / 16) + 6 * int(b % 16), 43}, BusColour(buses_[0], busTypes_[0], b));
    // The control bay at x 240.
    for (std::size_t v = 0; v < 16 && v < channels_[1].size(); ++v)
      Square(dc, {240 + 6 * int(v % 8), v < 8 ? 24 : 30}, VcaColour(channels_[1], v));
    if (buses_[1].size() >= 3) Square(dc, {282, 43}, buses_[1][0] == 1 ? kInScope : kAuxOrOff);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &active_},
                            {2, &channels_[0]},
                            {3, &channels_[1]},
                            {7, &buses_[0]},
                            {8, &buses_[1]},
                            {12, &layerNames_},
                            {13, &selectionLed_},
                            {14, &busTypes_[0]},
                            {15, &busTypes_[1]},
                            {19, &bayCount_},
                            {21, &product_}});
  }

 private:
  std::int32_t active_ = 0, bayCount_ = 0, selectionLed_ = 0;
  std::vector<std::int32_t> channels_[2], buses_[2], busTypes_[2];
  std::vector<std::wstring> layerNames_;
  std::wstring product_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkChannelScopeConfigControlKe1)
