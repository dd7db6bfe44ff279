// ZelkNetworkAddressStatusScreenControl: the NETWORK menu's address page: the
// device network's interface state ("disabled", "Acquiring IP...", "ok",
// "error" with an address, "disconnected" without) and its MAC address, IP
// address and subnet mask, between the network page's two columns.

#include <cstdint>
#include <string>

#include "zelk/NetworkStatusScreen.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

class ZelkNetworkAddressStatusScreenControl final : public zelk::NetworkStatusScreen {
 public:
  using NetworkStatusScreen::NetworkStatusScreen;

  void Initialize(int width, int height) override { TableBase::Initialize(width, height); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    NetworkStatusScreen::Draw(target, size);
    draw::MemoryDC memory(target, {100, 0, size.cx - 100, size.cy});
    draw::DrawContext& dc = memory.dc();
    DrawBackground(dc, 100, 0);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(library()->GetColor(L"White"));
    selectFont(dc, L"System Lumnet Status Text");
    draw::Rect label{130, 31, 160, 51};
    dc.drawText(L"State:", label, text::SingleLine | text::VCenter | text::Left);
    const draw::Rect box{170, 31, 260, 51};
    if (enabled_ != 1) {
      if (status_ == -2)
        DrawStateBox(dc, box, L"Acquiring IP...", L"Yellow", false);
      else
        DrawStateBox(dc, box, L"disabled", L"Red", false);
    } else if (status_ == 1) {
      DrawStateBox(dc, box, L"ok", L"Green", true);
    } else {
      DrawStateBox(dc, box, ip_.empty() ? L"disconnected" : L"error", L"Red", false);
    }
    dc.setTextColour(library()->GetColor(L"White"));
    dc.textOut({130, 66}, L"MAC address:");
    dc.textOut({225, 66}, mac_);
    dc.textOut({130, 101}, L"IP address:");
    dc.textOut({225, 101}, ip_);
    dc.textOut({130, 136}, L"Subnet mask:");
    dc.textOut({225, 136}, mask_);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id == 1) return NetworkStatusScreen::SetAttribute(id, value);
    return zelk::StoreById(id, value, {{11, &enabled_}, {12, &status_}, {13, &mac_}, {14, &ip_}, {15, &mask_}});
  }

 private:
  std::int32_t enabled_ = 0;  // exactly 1: the interface is enabled
  std::int32_t status_ = 0;   // 1 works, -2 acquiring an address
  std::wstring mac_, ip_, mask_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkNetworkAddressStatusScreenControl)
