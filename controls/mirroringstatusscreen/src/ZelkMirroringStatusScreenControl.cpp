// ZelkMirroringStatusScreenControl: the NETWORK menu's mirroring page:
// whether mirroring between consoles and PCs is enabled and connected
// ("disabled", "connected", "disconnected"), this station's node id and its
// network interface's IP address, between the network page's two columns.

#include <cstdint>
#include <string>

#include "zelk/NetworkStatusScreen.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

class ZelkMirroringStatusScreenControl final : public zelk::NetworkStatusScreen {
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
    if (enabled_ != 1)
      DrawStateBox(dc, box, L"disabled", L"Red", false);
    else if (connected_ == 1)
      DrawStateBox(dc, box, L"connected", L"Green", true);
    else
      DrawStateBox(dc, box, L"disconnected", L"Red", false);
    dc.setTextColour(library()->GetColor(L"White"));
    dc.textOut({130, 66}, L"Node ID:");
    dc.textOut({225, 66}, std::to_wstring(node_));
    dc.textOut({130, 101}, L"IP address:");
    dc.textOut({225, 101}, ip_);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id == 1) return NetworkStatusScreen::SetAttribute(id, value);
    return zelk::StoreById(id, value, {{11, &enabled_}, {12, &connected_}, {13, &node_}, {14, &ip_}});
  }

 private:
  std::int32_t enabled_ = 0, connected_ = 0, node_ = 0;  // the flags count when exactly 1
  std::wstring ip_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkMirroringStatusScreenControl)
