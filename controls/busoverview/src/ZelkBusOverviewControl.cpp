// ZelkBusOverviewControl: a channel's bus sends in its strip's overview
// column, a small bar per bus in one or two rows of sixteen: an aux bus's
// send level (less its send pan where the bus pan is valid), a group bus's
// on/off, each with its isolated look; the bus numbers' captions and base
// lines, the strip's and the bus areas' selection, the copy and isolation
// frame and an indicator per group of sixteen buses.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk/OverviewField.h"

namespace {

namespace draw = plat::draw;

// One group of sixteen buses: the lists by bus and the packed words.
struct BusGroup {
  // Sized to sixteen at once, because SetAttribute stores into single elements and DrawBus reads
  // them by bus without a bounds check.
  std::vector<std::int32_t> level = std::vector<std::int32_t>(16, 0);
  std::vector<std::int32_t> pan = std::vector<std::int32_t>(16, 0);
  std::vector<std::int32_t> panValid = std::vector<std::int32_t>(16, 0);
  // onOff and types carry a two-bit field per bus, so sixteen buses exactly fill a 32-bit word.
  // Draw unpacks copy the same way but hands isolation whole to the indicator.
  std::int32_t onOff = 0, types = 0, panValidPacked = 0, copy = 0, isolation = 0;
};

// Deliveries land by id in groups_ and the layout fields; Draw turns these into positions, and
// DrawBus picks list and cell for one bus. Lists with fixed names are fetched in the constructor,
// those with delivered names in Initialize, so a name that arrives after Initialize has no effect
// until it runs again.
class ZelkBusOverviewControl final : public zelk::OverviewField {
 public:
  explicit ZelkBusOverviewControl(zelk::ControlsLibrary* library)
      : OverviewField(library),
        black_(library->GetColor(L"Black")),
        borderActive_(library->GetColor(L"Border Active")),
        indication_(library->GetColor(L"BUS Indication")),
        auxOn_(List(L"AUX Level Small On")),
        auxOff_(List(L"AUX Level Small Off")),
        auxIsolation_(List(L"AUX Level Isolation")),
        group_(List(L"GRP Level Small")),
        groupIsolation_(List(L"GRP Level Small Isolation")),
        dot_(List(L"AUX Level Dot Isolation")),
        font1_(List(L"BUS Font 1")),
        font16_(List(L"BUS Font 16")),
        font17_(List(L"BUS Font 17")) {}

  // The three lists the constants name, asked for once here: a name not
  // delivered yet, or one the library lacks, leaves its list null, which
  // draws nothing.
  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, L"Field Bright");
    busCount_ = ListOrNull(_busCountImage);
    baseLine1_ = ListOrNull(_baseLineImage1);
    baseLine2_ = ListOrNull(_baseLineImage2);
  }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Maps an id onto one element of the chosen list; the range test keeps the index within 0 to
    // 15.
    const auto inGroup = [&](int first, std::vector<std::int32_t> BusGroup::*list, int group) {
      return id >= first && id < first + 16 ? value.store((groups_[group].*list)[std::size_t(id - first)]) : false;
    };
    // The second group's ids lie 100 above the first's. Id 607 misses group 0, then matches 600 to
    // 615 for group 1 and sets panValid[7], the flag of bus 23 counted from 0. The ranges must
    // stay clear of each other and of the table's ids, since the first match returns.
    for (int group = 0; group < 2; ++group) {
      const int base = group * 100;
      if (id >= 100 + base && id < 116 + base) return inGroup(100 + base, &BusGroup::level, group);
      if (id >= 500 + base && id < 516 + base) return inGroup(500 + base, &BusGroup::panValid, group);
      if (id >= 700 + base && id < 716 + base) return inGroup(700 + base, &BusGroup::pan, group);
    }
    return zelk::StoreById(id, value,
                           {{1, &_outerBorder},
                            {2, &_innerBorder1},
                            {3, &_innerBorder2},
                            {4, &_maxAuxLevelImageIndex},
                            {6, &_copyChannel},
                            {10, &_bussesCount},
                            {11, &_baseLineImage1},
                            {12, &_baseLineImage2},
                            {13, &_busCountImage},
                            {14, &_busCountPosition},
                            {15, &_expandedStereoBussesMode},
                            {16, &_drawInOneRow},
                            {1100, &_isolationChannel},
                            {1101, &groups_[0].isolation},
                            {1102, &groups_[1].isolation},
                            {2000, &groups_[0].copy},
                            {2001, &groups_[1].copy},
                            {2002, &isolatedBars_[0]},
                            {2003, &isolatedBars_[1]},
                            {2004, &groups_[0].onOff},
                            {2005, &groups_[1].onOff},
                            {2006, &groups_[0].types},
                            {2007, &groups_[1].types},
                            {2008, &groups_[0].panValidPacked},
                            {2009, &groups_[1].panValidPacked}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    const int cx = size.cx;
    const int cy = size.cy;
    const bool oneRow = _drawInOneRow != 0;
    // overview_ holds the frame's state, so it is set before the background is filled.
    overview_.SetState(std::uint32_t(_copyChannel), std::uint32_t(_isolationChannel));
    overview_.FillBackground(dc, {0, 0, cx, cy});
    DrawOutline(dc, {4, 0, cx - 4, cy});
    // In one row the areas lie side by side and are equally wide: at a width of 196, A spans 8 to
    // 94 and B 102 to 188. In two rows A is fixed at 4 to 46 and B takes the height that is left.
    const draw::Rect areaA = oneRow ? draw::Rect{8, 4, cx - 102, cy - 4} : draw::Rect{8, 4, cx - 8, 46};
    const draw::Rect areaB = oneRow ? draw::Rect{102, 4, cx - 8, cy - 4} : draw::Rect{8, 50, cx - 8, cy - 4};
    dc.fillRect(areaA, black_);
    dc.fillRect(areaB, black_);
    const auto grown = [](const draw::Rect& r, int by) {
      return draw::Rect{r.left - by, r.top - by, r.right + by, r.bottom + by};
    };
    if (_innerBorder1 != 0) DrawSelection(dc, grown(areaA, 3), black_, grown(areaA, 1), indication_);
    if (_innerBorder2 != 0) DrawSelection(dc, grown(areaB, 3), black_, grown(areaB, 1), indication_);
    if (_outerBorder != 0) DrawSideBands(dc, size, borderActive_);

    // Origin of the first row; its bars, base line and captions are offsets from here, so they
    // move together when the layout changes.
    const int y0 = oneRow ? 19 : 4;
    const int x0 = oneRow ? 11 : 8;
    DrawCell(dc, baseLine1_, 0, {x0 + 1, y0 + 30});
    DrawCell(dc, baseLine2_, 1, oneRow ? draw::Point{106, y0 + 30} : draw::Point{x0 + 1, 79});
    // The first sixteen buses are drawn whatever _bussesCount says.
    for (int k = 0; k < 16; ++k)
      DrawBus(dc, 0, k, {x0 + 3 + 5 * k, y0 + 3});
    // The count is capped at 32 because DrawBus indexes sixteen entries per group; 16 or less
    // draws none here. The offsets absorb b starting at 16: bus 16 lands at 5 * 16 + 28 = 108 in
    // one row, and at x0 + 3 in two rows, right below bus 0.
    for (int b = 16; b < std::min(_bussesCount, 32); ++b)
      DrawBus(dc, 1, b - 16, oneRow ? draw::Point{5 * b + 28, y0 + 3} : draw::Point{x0 + 5 * b - 77, 52});
    DrawCell(dc, font1_, 0, {x0 + 2, y0 + 33});
    DrawCell(dc, font16_, 0, {x0 + 71, y0 + 33});
    if (oneRow) {
      DrawCell(dc, font17_, 0, {105, y0 + 33});
      DrawCell(dc, busCount_, 0, {105 + _busCountPosition, y0 + 33});
    } else {
      DrawCell(dc, font17_, 0, {x0 + 2, 83});
      DrawCell(dc, busCount_, 0, {x0 + _busCountPosition, 83});
    }
    // Merges the copy fields of sixteen buses into one state, which both sets and draws the
    // group's indicator.
    const int c1 = zelk::CombineStates(zelk::UnpackTwoBitFields(groups_[0].copy));
    const int c2 = zelk::CombineStates(zelk::UnpackTwoBitFields(groups_[1].copy));
    overview_.SetIndicatorState(std::uint32_t(c1), std::uint32_t(groups_[0].isolation));
    overview_.DrawIndicator(dc, 8, 0, c1);
    // Both indicators share overview_, so the second state may be set only after the first
    // indicator is drawn.
    overview_.SetIndicatorState(std::uint32_t(c2), std::uint32_t(groups_[1].isolation));
    if (oneRow) {
      overview_.DrawIndicator(dc, 102, 0, c2);
    } else {
      overview_.DrawIndicator(dc, 8, 46, c2);
    }
  }

 private:
  zelk::ImageList* ListOrNull(const std::wstring& name) const {
    return name.empty() ? nullptr : library()->GetImageList(name);
  }

  // Draws bus k of a group, k from 0 to 15, by its type: 1 is a group bus with an on/off cell, 0
  // an aux bus with a level cell, and other types leave the place black.
  void DrawBus(draw::DrawContext& dc, int group, int k, const draw::Point& at) const {
    const BusGroup& g = groups_[group];
    const std::int32_t type = zelk::TwoBitField(g.types, k);
    const bool on = zelk::TwoBitField(g.onOff, k) != 0;
    const bool isolated = zelk::TwoBitField(isolatedBars_[group], k) != 0;
    if (type == 1) {
      // Cell 1 shows on and cell 2 off; the stored level and pan play no part for a group bus.
      DrawCell(dc, isolated ? groupIsolation_ : group_, on ? 1 : 2, at);
      return;
    }
    if (type != 0) return;
    std::int32_t level = g.level[std::size_t(k)];
    std::int32_t pan = g.pan[std::size_t(k)];
    std::int32_t panValid = 0;
    if (_expandedStereoBussesMode == 1) {
      panValid = g.panValid[std::size_t(k)];
      // Integer division turns a pan above 3 into a level offset: 12 gives 2, 36 gives 0 and 60
      // gives -2. Values up to 3 are taken as they are.
      if (pan > 3) pan = 3 - pan / 12;
    } else {
      // Outside the expanded mode buses go in pairs and the even bus's flag counts for both: bus 5
      // looks at entry 4.
      panValid = g.panValid[std::size_t(k - k % 2)];
    }
    // A negative pan raises the bar: level 10 with pan -2 gives 12, if the maximum allows it. The
    // lower bound is applied last, so the result is at least 1 even while the maximum is still 0.
    // Without a valid pan the level goes to the list unclamped.
    if (panValid != 0) level = std::max(1, std::min(level - pan, _maxAuxLevelImageIndex));
    // Off outranks isolation for the bar itself; an isolated bus that is off still gets its dot.
    DrawCell(dc, !on ? auxOff_ : isolated ? auxIsolation_ : auxOn_, level, at);
    // 27 pixels below the bar's top is the height of the row's base line.
    if (isolated) DrawCell(dc, dot_, 0, {at.x, at.y + 27});
  }

  // Entry 0 holds buses 0 to 15, entry 1 buses 16 to 31.
  BusGroup groups_[2];
  // Two bits per bus, giving single bars their isolated look; BusGroup's isolation concerns the
  // group's indicator instead.
  std::int32_t isolatedBars_[2] = {};
  std::int32_t _outerBorder = 0, _innerBorder1 = 0, _innerBorder2 = 0;
  std::int32_t _maxAuxLevelImageIndex = 0;
  // Until a count is delivered both groups are drawn in full.
  std::int32_t _bussesCount = 32;
  std::int32_t _copyChannel = 0;
  std::int32_t _expandedStereoBussesMode = 0;
  std::int32_t _drawInOneRow = 0;
  std::int32_t _isolationChannel = 0;
  std::wstring _baseLineImage1, _baseLineImage2, _busCountImage;
  std::int32_t _busCountPosition = 79;
  draw::Colour black_, borderActive_, indication_;
  zelk::ImageList *auxOn_, *auxOff_, *auxIsolation_, *group_, *groupIsolation_, *dot_, *font1_, *font16_, *font17_;
  zelk::ImageList* busCount_ = nullptr;
  zelk::ImageList* baseLine1_ = nullptr;
  zelk::ImageList* baseLine2_ = nullptr;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkBusOverviewControl)
