// ZelkDeskStatusScreenControl: the System menu's DESK page, 800 x 245: the
// surface's bays side by side, each with its type, firmware revision,
// connection panel and number (the master bay of the models that read them
// also the main board's CPU and system temperatures), the FADER CAL key and
// the System menu's category column with DESK shown. Five bays take the
// narrower panels; Ta2 and Ru2r leave the places of bays 1 to 3 empty.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text.h"
#include "zelk/ControlImpl.h"
#include "zelk/TableBase.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// NoPrefix matters because bay types and states are drawn as received, and an ampersand in them
// should stay visible.
constexpr std::uint32_t kCentred = text::Center | text::VCenter | text::SingleLine | text::NoPrefix;
constexpr std::uint32_t kLine = text::Left | text::VCenter | text::SingleLine | text::NoPrefix;
// The literal is split because C is a hexadecimal digit: joined to the escape before it, it would
// be read as part of that escape.
const std::wstring kDegrees = plat::fromUtf8(
    "\xC2\xB0"
    "C");

// Lays out the bays from parallel string lists in which index i describes the same bay. The list
// of types governs: its length sets the number of bays, their spacing and the choice between
// normal and reduced pictures, while the other lists may be shorter. Draw fixes that choice first,
// then paints the buttons and finally the bays, whose positions are computed afresh each time.
class ZelkDeskStatusScreenControl final : public zelk::ControlImpl, public zelk::TableBase {
 public:
  explicit ZelkDeskStatusScreenControl(zelk::ControlsLibrary* library)
      : TableBase(library),
        background_(library->GetImageList(L"SCREEN MENU Function Background")),
        off_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button OFF")),
        on_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button ON")),
        square_(library->GetImageList(L"MENU SYSTEM DESK Screen Square Button OFF")),
        panel_(library->GetImageList(L"MENU SYSTEM DESK Screen Info Panel")),
        connected_(library->GetImageList(L"MENU SYSTEM DESK Screen Info Panel Connected")),
        notConnected_(library->GetImageList(L"MENU SYSTEM DESK Screen Info Panel Not Connected")),
        reducedPanel_(library->GetImageList(L"MENU SYSTEM DESK Screen Info Panel Reduced Width")),
        reducedConnected_(library->GetImageList(L"MENU SYSTEM DESK Screen Info Panel Connected Reduced Width")),
        reducedNotConnected_(library->GetImageList(L"MENU SYSTEM DESK Screen Info Panel Not Connected Reduced Width")) {
  }

  void Initialize(int width, int height) override { TableBase::Initialize(width, height); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    // This has to be set before DrawBays, which takes both the panel and the indicator pictures
    // from it. It is recomputed on each Draw because the list of types can change between calls.
    reduced_ = types_.size() == 5;
    DrawButtons(dc);
    DrawBays(dc);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // The lists are stored one id at a time, so their lengths can differ for a while; Entry covers
    // the gap.
    return zelk::StoreById(id, value,
                           {{1, &types_},
                            {2, &states_},
                            {3, &revisions_},
                            {4, &cpuTemperature_},
                            {5, &systemTemperature_},
                            {6, &product_},
                            {7, &showTemperatures_}});
  }

 private:
  void Text(draw::DrawContext& dc, const std::wstring& words, draw::Rect rect, std::uint32_t format) const {
    dc.drawText(words, rect, format);
  }

  void DrawButtons(draw::DrawContext& dc) const {
    using zelk::SystemCategory;
    // The last argument is true for the shown category and false for the others, which otherwise
    // share the same pictures.
    DrawCategoryButton(dc, SystemCategory::Desk, L"Main Menu", on_, off_, true);
    for (SystemCategory other : {SystemCategory::LocalIO, SystemCategory::Stagebox, SystemCategory::Network})
      DrawCategoryButton(dc, other, L"Main Menu", on_, off_, false);
    if (square_ != nullptr) square_->DrawAlpha(dc, 0, {628, 21});
    selectFont(dc, L"System Desk Bay Text Bold");
    dc.setTextColour(library()->GetColor(L"White"));
    // The caption has two lines, so SingleLine and VCenter are left out and the box itself starts
    // ten pixels below the key's top.
    Text(dc, L"FADER\nCAL", {628, 31, 675, 71}, text::Center | text::NoPrefix);
  }

  void DrawBays(draw::DrawContext& dc) const {
    const std::size_t n = types_.size();
    // Besides having nothing to draw, an empty list would make the pitch below divide by zero.
    if (n == 0) return;
    zelk::ImageList* panel = reduced_ ? reducedPanel_ : panel_;
    // Without a panel picture the width counts as 0 and the pitch is simply 565 divided by the
    // number of bays.
    const int width = panel != nullptr ? panel->Width() : 0;
    // Whole division toward zero, as the page has always laid its bays out;
    // the sum in 64 bits so that no count of bays overflows it.
    const std::int64_t count = std::int64_t(n);
    // The space left over from 565 pixels is shared among the bays. Five panels of width 100 leave
    // 65, so the pitch is 113 and the bays start at 35, 148, 261, 374 and 487. When the panels
    // need more than 565 the share is negative and they overlap.
    const std::int64_t pitch = width + (565 - std::int64_t(width) * count) / count;
    // The index itself starts at 3, so the remaining bays keep their places and their numbers from
    // 4 on. A list of three or fewer then draws no bay.
    const std::size_t first = product_ == L"Ta2" || product_ == L"Ru2r" ? 3 : 0;
    const draw::Colour white = library()->GetColor(L"White");
    for (std::size_t i = first; i < n; ++i) {
      const std::int64_t left64 = 35 + std::int64_t(i) * pitch;
      if (left64 > 4096 || left64 < -4096) break;  // far outside the page
      const int x = int(left64), p = int(pitch);
      if (panel != nullptr) panel->DrawAlpha(dc, 0, {x, 20});
      dc.setTextColour(white);
      selectFont(dc, L"System Desk Bay Text Bold");
      Text(dc, types_[i], {x, 20, x + width, 45}, kCentred);
      selectFont(dc, L"System Desk Bay Text");
      Text(dc, L"Rev.: " + Entry(revisions_, i), {x + 8, 45, x + p - 8, 70}, kLine);
      // Searching from position 0 makes this a prefix test: "MASTER 1" passes, "SUBMASTER" does
      // not. Case matters.
      if (showTemperatures_ == 1 && types_[i].rfind(L"MASTER", 0) == 0) {
        Text(dc, L"CPU Temp: " + std::to_wstring(cpuTemperature_) + kDegrees, {x + 8, 70, x + p - 8, 95}, kLine);
        Text(dc, L"Sys. Temp: " + std::to_wstring(systemTemperature_) + kDegrees, {x + 8, 95, x + p - 8, 120}, kLine);
      }
      const std::wstring& state = Entry(states_, i);
      // The comparison is exact, so any other wording, and the empty text of a missing entry,
      // takes the not-connected picture.
      const bool connected = state == L"connected" || state == L"ok";
      zelk::ImageList* indicator =
          connected ? (reduced_ ? reducedConnected_ : connected_) : (reduced_ ? reducedNotConnected_ : notConnected_);
      const int w = indicator != nullptr ? indicator->Width() : 0;
      const int h = indicator != nullptr ? indicator->Height() : 0;
      const int d = reduced_ ? 2 : 3;
      // The indicator is placed by its lower edge, which ends at y 204 whatever its height: a
      // picture 30 high starts at 174. The state text uses the same box.
      if (indicator != nullptr) indicator->DrawAlpha(dc, 0, {x + d, 205 - h - 1});
      selectFont(dc, L"System Desk Bay Text Bold");
      // The state is black on the connected picture and white on the other; white is set again
      // afterwards for the bay number.
      dc.setTextColour(connected ? draw::rgb(0, 0, 0) : draw::rgb(255, 255, 255));
      Text(dc, state, {x + d, 205 - h - 1, x + d + w, 204}, kCentred);
      dc.setTextColour(white);
      Text(dc, std::to_wstring(i + 1), {x, 205, x + width, 220}, kCentred);
    }
  }

  // The entry of a list parallel to the types, empty where the list is short.
  static const std::wstring& Entry(const std::vector<std::wstring>& list, std::size_t i) {
    // A reference is returned, so the empty string must outlive the call; a static one does.
    static const std::wstring none;
    return i < list.size() ? list[i] : none;
  }

  zelk::ImageList *background_, *off_, *on_, *square_, *panel_, *connected_, *notConnected_, *reducedPanel_,
      *reducedConnected_, *reducedNotConnected_;
  std::vector<std::wstring> types_, states_, revisions_;
  std::int32_t cpuTemperature_ = 0, systemTemperature_ = 0;
  std::wstring product_;
  std::int32_t showTemperatures_ = 0;
  // Derived by Draw from the number of types, not set through an attribute.
  bool reduced_ = false;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkDeskStatusScreenControl)
