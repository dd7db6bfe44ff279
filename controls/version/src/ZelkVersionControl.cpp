// ZelkVersionControl: the upper part of the control bay's main menu, 600 x
// 245: the model's logo, the release stage when there is one, the program's
// two-line notice, the release and platform versions, the time since start
// and the date and time; on Ke1 an analog clock with the date and time under
// it in place of the logo and the date row.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Paints an information panel in one of two layouts from the values that SetAttribute stores.
// Initialize turns the stored picture names into pictures, so the names have to arrive before it
// runs. Draw sets up transparent, white text and goes on to DrawStandardLayout, which uses fixed
// coordinates, or to DrawClockLayout, which measures from the paint's size and adds DrawClock.
// Both layouts share Row and UptimeText.
constexpr const wchar_t* kNoticeFirst = L"Zelk console control software";
constexpr const wchar_t* kNoticeSecond = L"Offline editor and console edition";

// The time since start as hours (as many digits as it takes), minutes and
// seconds: 100000 seconds read 27:46:40.
std::wstring UptimeText(std::int32_t seconds) {
  wchar_t buffer[32];
  // swprintf takes the buffer's length in wide characters, not bytes, hence the division. The
  // largest 32-bit count reads 596523:14:07, 12 characters, and fits.
  std::swprintf(buffer, sizeof buffer / sizeof *buffer, L"%d:%02d:%02d", int(seconds / 3600), int((seconds / 60) % 60),
                int(seconds % 60));
  return buffer;
}

class ZelkVersionControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkVersionControl(zelk::ControlsLibrary* library) : ControlBase(library) {}

  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, L"Field Bright");
    background_ = library()->GetImageList(L"SCREEN MENU Function Background");
    // An empty name means no picture. A name stored later has no effect until Initialize runs
    // again.
    logo_ = logoName_.empty() ? nullptr : library()->GetImageList(logoName_);
    dial_ = dialName_.empty() ? nullptr : library()->GetImageList(dialName_);
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(library()->GetColor(L"White"));
    if (clock_) {
      DrawClockLayout(dc, size);
    } else {
      DrawStandardLayout(dc);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Handled apart because the field is a bool and only 1 turns the clock on. A value that cannot
    // be stored as a number leaves clock_ as it was.
    if (id == 9) {
      std::int32_t flag = 0;
      if (!value.store(flag)) return false;
      clock_ = flag == 1;
      return true;
    }
    return zelk::StoreById(id, value,
                           {{1, &productVersion_},
                            {2, &buildVersion_},
                            {3, &uptime_},
                            {4, &releaseStage_},
                            {5, &logoName_},
                            {6, &platformVersion_},
                            {7, &date_},
                            {8, &time_},
                            {10, &hours_},
                            {11, &minutes_},
                            {12, &seconds_},
                            {13, &dialName_}});
  }

 private:
  void DrawStandardLayout(draw::DrawContext& dc) const {
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    if (logo_ != nullptr) logo_->DrawAlpha(dc, 0, {34, 35});
    // With no release stage the line stays blank; the rows below keep their places.
    if (!releaseStage_.empty()) {
      selectFont(dc, L"Release State Notice");
      dc.textOut({74, 95}, releaseStage_);
    }
    selectFont(dc, L"Copyright");
    dc.textOut({74, 130}, kNoticeFirst);
    dc.textOut({74, 145}, kNoticeSecond);
    selectFont(dc, L"Version");
    Row(dc, 74, 159, 180, L"Release:", buildVersion_);
    Row(dc, 74, 159, 195, L"Platform:", platformVersion_);
    Row(dc, 74, 159, 210, L"Uptime:", UptimeText(uptime_));
    Row(dc, 74, 159, 225, L"Date & Time:", date_ + L"   " + time_);
  }

  void DrawClockLayout(draw::DrawContext& dc, const draw::Size& size) {
    const int w = size.cx, h = size.cy;
    // A plain fill stands in for the background picture and has to come before the clock and the
    // text. At 600 by 245 the text column starts at x = 300, with the notice at y = 125 and 140
    // and the rows at 185, 200 and 215.
    dc.fillRect({0, 0, w, h}, library()->GetColor(L"MENU Background"));
    DrawClock(dc, w, h);
    dc.setTextColour(library()->GetColor(L"White"));
    if (!releaseStage_.empty()) {
      selectFont(dc, L"Release State Notice");
      dc.textOut({w / 2, h - 165}, releaseStage_);
    }
    selectFont(dc, L"Copyright");
    dc.textOut({w / 2, h - 120}, kNoticeFirst);
    dc.textOut({w / 2, h - 105}, kNoticeSecond);
    selectFont(dc, L"Version");
    Row(dc, w / 2, w / 2 + 60, h - 60, L"Release:", buildVersion_);
    Row(dc, w / 2, w / 2 + 60, h - 45, L"Platform:", platformVersion_);
    Row(dc, w / 2, w / 2 + 60, h - 30, L"Uptime:", UptimeText(uptime_));
  }

  static void Row(draw::DrawContext& dc, int labelX, int valueX, int y, const wchar_t* label,
                  const std::wstring& value) {
    dc.textOut({labelX, y}, label);
    dc.textOut({valueX, y}, value);
  }

  // The hand's end at a position in sixtieths of a turn, from the centre.
  static draw::Point HandEnd(draw::Point centre, double position, double length) {
    // Position 0 points straight up and 15 to the right. Since y grows downwards, the cosine part
    // is subtracted: position 15 with length 68 ends 68 to the right of the centre at the same
    // height.
    const double angle = 2.0 * std::numbers::pi * position / 60.0;
    return {centre.x + int(std::trunc(std::sin(angle) * length + 0.5)),
            centre.y - int(std::trunc(std::cos(angle) * length + 0.5))};
  }

  // A hand drawn twice along its path: wide in the ground's colour, then
  // narrower in white over it.
  void Hand(draw::DrawContext& dc, draw::Point centre, draw::Point end, int outer, int inner, bool twice) const {
    const std::vector<draw::Point> path =
        twice ? std::vector<draw::Point>{centre, end, centre, end} : std::vector<draw::Point>{centre, end};
    // Only this first call's result is kept, as it is the caller's pen; the second selectPen would
    // return the wide pen chosen here.
    const draw::Pen before = dc.selectPen({library()->GetColor(L"MENU Background"), outer, false});
    dc.polyline(path);
    // The narrower stroke leaves a rim of the wide one visible, which sets a hand off from those
    // it crosses.
    dc.selectPen({library()->GetColor(L"White"), inner, false});
    dc.polyline(path);
    dc.selectPen(before);
  }

  void Hub(draw::DrawContext& dc, draw::Point centre) const {
    const draw::Pen before = dc.selectPen({library()->GetColor(L"White"), 1, false});
    const draw::Brush brush = dc.selectBrush({draw::rgb(255, 255, 255), false});
    dc.ellipse({centre.x - 2, centre.y - 2, centre.x + 2, centre.y + 2});
    dc.selectBrush(brush);
    dc.selectPen(before);
  }

  void DrawClock(draw::DrawContext& dc, int w, int h) {
    // For a height of 245, b = 147, c0 = 123 and the centre is (125, 125). The dial's corner, c0 -
    // b / 2, comes to 50 for any height.
    const int b = int(std::trunc(h * 0.6));
    const int c0 = (b + 100) / 2;
    if (dial_ != nullptr) dial_->Draw(dc, 0, {c0 - b / 2, c0 - b / 2}, 0);
    const draw::Point centre{c0 + 2, c0 + 2};
    const int r = (std::min(w, b) - 3) / 2;
    selectFont(dc, L"Analog Clock Date Time");
    dc.setTextColour(library()->GetColor(L"White"));
    const std::wstring line = time_ + L"  " + date_;
    draw::Rect measure{0, 0, 0, 0};
    // CalcRect only measures: it fills the rectangle with the text's size and draws nothing. The
    // font must be selected before this, or the centring below would use another font's width.
    dc.drawText(line, measure, text::CalcRect | text::NoPrefix);
    const int width = measure.right - measure.left;
    dc.textOut({centre.x - width / 2, centre.y + r + 20}, line);
    // At height 245, r = 72 and a = 68; the minute hand is then 64.6 long and the hour hand 47.6.
    const double a = std::trunc(r * 0.95);
    Hand(dc, centre, HandEnd(centre, seconds_, a), 3, 1, false);
    // Has to be set before the hour hand, which reads it below.
    lastMinutes_ = minutes_;
    // The seconds move the minute hand on between marks: 30 minutes and 30 seconds give position
    // 30.5.
    Hand(dc, centre, HandEnd(centre, minutes_ + seconds_ / 60.0, a * 0.95), 4, 2, true);
    Hub(dc, centre);
    // 13 to 23 become 1 to 11. Both 0 and 12 point straight up, as positions 0 and 60 are the same
    // angle.
    const std::int32_t hours = hours_ > 12 ? hours_ - 12 : hours_;
    // An hour is five sixtieths of a turn and the minutes add their share: 15:30 gives 30 / 12 + 5
    // * 3 = 17.5.
    Hand(dc, centre, HandEnd(centre, lastMinutes_ / 12.0 + 5.0 * hours, a * 0.7), 6, 4, true);
    // Drawn again because the hour hand has just covered the first hub.
    Hub(dc, centre);
  }

  // Null until Initialize finds a picture; the layouts test each pointer before drawing.
  zelk::ImageList* logo_ = nullptr;
  zelk::ImageList* dial_ = nullptr;
  std::wstring productVersion_, buildVersion_, platformVersion_;
  std::int32_t uptime_ = 0;
  std::wstring releaseStage_, logoName_, dialName_, date_, time_;
  bool clock_ = false;
  std::int32_t hours_ = 0, minutes_ = 0, seconds_ = 0;
  std::int32_t lastMinutes_ = 0;
  zelk::ImageList* background_ = nullptr;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkVersionControl)
