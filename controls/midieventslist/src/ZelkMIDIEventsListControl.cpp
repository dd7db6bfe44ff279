// ZelkMIDIEventsListControl: the MIDI client's twenty events beside the
// MIDI page, 275 x 300: per event its number, message type, the detail
// fields its type has (device, device ID, output port, cue number, time
// code, values) and an enabled lamp, the current event larger and yellow.
// The client writes one list per event field; an event a list has no entry
// for draws that field empty, so the page lists twenty rows whatever has
// come. This control only draws.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr draw::Colour kGround = draw::rgb(0x14, 0xC8, 0x14);   // COLORREF 0x14C814
constexpr draw::Colour kCurrent = draw::rgb(0xFF, 0xFF, 0x00);  // COLORREF 0x00FFFF
constexpr draw::Colour kLampOn = draw::rgb(0x00, 0xFF, 0x00);
constexpr draw::Colour kLampOff = draw::rgb(0x46, 0x46, 0x46);
constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);
constexpr int kRows = 20;
constexpr draw::Rect kList{5, 25, 270, 295};

template <class T>
T entry(const std::vector<T>& list, std::size_t i) {
  return i < list.size() ? list[i] : T{};
}

// "01:02:03:04": each part at least two digits.
std::wstring TimeCode(std::int32_t h, std::int32_t m, std::int32_t s, std::int32_t f) {
  wchar_t line[64];
  std::swprintf(line, 64, L"%02d:%02d:%02d:%02d", int(h), int(m), int(s), int(f));
  return line;
}

class ZelkMIDIEventsListControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkMIDIEventsListControl(zelk::ControlsLibrary* library) : ControlBase(library) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    dc.setTextColour(library()->GetColor(L"White"));
    dc.fillRect({0, 0, size.cx, size.cy}, kGround);
    dc.fillRect({0, 0, 275, 300}, library()->GetColor(L"Grey 90"));
    DrawFrame(dc, {0, 0, 275, 300}, false);
    dc.fillRect(kList, kBlack);
    DrawFrame(dc, kList, true);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    const int pitch = (kList.bottom - kList.top) / kRows;
    int y = kList.top + 4;
    for (int i = 0; i < kRows; ++i, y += pitch)
      DrawRow(dc, std::size_t(i), y);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &deviceNames_},
                            {2, &types_},
                            {3, &firstValues_},
                            {4, &secondValues_},
                            {5, &enabled_},
                            {6, &current_},
                            {7, &deviceIds_},
                            {8, &cues_},
                            {9, &hours_},
                            {10, &minutes_},
                            {11, &seconds_},
                            {12, &frames_},
                            {13, &ports_}});
  }

 private:
  void DrawRow(draw::DrawContext& dc, std::size_t i, int y) const {
    const bool current = current_ == std::int32_t(i) + 1;
    dc.setTextColour(current ? kCurrent : library()->GetColor(L"White"));
    selectFont(dc, current ? L"MIDI EventsList big" : L"MIDI EventsList");
    constexpr std::uint32_t kLine = text::SingleLine;
    draw::Rect number{7, y, 20, y + 12}, type{27, y, 94, y + 12}, a{96, y, 181, y + 12}, b{183, y, 213, y + 12},
        c{215, y, 245, y + 12};
    dc.drawText(std::to_wstring(i + 1), number, kLine | text::Right);
    const std::wstring kind = entry(types_, i);
    dc.drawText(kind, type, kLine);
    // A time code any of whose four lists lacks the event shows empty.
    const bool timed = i < hours_.size() && i < minutes_.size() && i < seconds_.size() && i < frames_.size();
    const std::wstring timeCode = timed ? TimeCode(hours_[i], minutes_[i], seconds_[i], frames_[i]) : L"";
    const auto plainA = [&](const std::wstring& field) { dc.drawText(field, a, kLine | text::NoPrefix); };
    const auto wideB = [&](const std::wstring& field) {
      draw::Rect wide{b.left, b.top, 251, b.bottom};
      dc.drawText(field, wide, kLine);
    };
    if (kind.find(L"MMC") != std::wstring::npos && kind.find(L"MMC Loc") == std::wstring::npos) {
      plainA(entry(deviceIds_, i));
    } else if (kind == L"MMC Loc" || kind == L"Timecode") {
      plainA(entry(deviceIds_, i));
      wideB(timeCode);
    } else if (kind == L"SysEx") {
      plainA(entry(ports_, i));
    } else if (kind == L"Go To Cue") {
      dc.drawText(entry(deviceIds_, i), a, kLine);
      // A cue the list has no entry for shows no number.
      if (i < cues_.size()) dc.drawText(StreamText(cues_[i]), b, kLine);
    } else {
      plainA(entry(deviceNames_, i));
      if (i < firstValues_.size()) dc.drawText(std::to_wstring(firstValues_[i]), b, kLine);
      if (kind != L"Prog Chng" && kind != L"Note Off" && i < secondValues_.size())
        dc.drawText(std::to_wstring(secondValues_[i]), c, kLine);
    }
    const draw::Rect lamp{256, y + 2, 264, y + 10};
    const bool on = entry(enabled_, i) != 0;
    dc.fillRect(lamp, on ? kLampOn : kLampOff);
    DrawFrame(dc, lamp, on);
  }

  std::vector<std::wstring> deviceNames_, types_, deviceIds_, ports_;
  std::vector<std::int32_t> firstValues_, secondValues_, enabled_, hours_, minutes_, seconds_, frames_;
  std::vector<double> cues_;
  std::int32_t current_ = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkMIDIEventsListControl)
