// The control base class: the typed attribute switch behind the nine setters
// and the three bulk setters, the paint-time overlay, Release, and the
// CreateControl pattern, on a small control of the test's own.

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;

// Ids: 1 long (the fill colour), 2 double, 3 string, 4 vector of long, 5
// vector of string, 6 list of double; 99 throws. Every call of the switch
// is written down.
class SmallControl final : public zelk::ControlImpl {
 public:
  explicit SmallControl(zelk::ControlsLibrary*) {}
  // Passes a null library, which the constructor ignores. The caller owns the raw pointer and ends
  // it with Release.
  static SmallControl* make() { return new SmallControl(nullptr); }

  std::int32_t colour = draw::rgb(10, 20, 30);
  double level = 0;
  std::wstring name = L"_Invalid";
  std::vector<std::int32_t> longs;
  std::vector<std::wstring> names;
  std::list<double> levels;
  // Ids in the order they reached the switch, refused ones included, which lets the bulk test tell
  // a refused id from one that was never tried.
  std::vector<std::int16_t> asked;
  int draws = 0;
  // Optional flag owned by the test, which must outlive the control because the destructor writes
  // through it. Left null, nothing is reported.
  bool* destroyed = nullptr;

  void Initialize(int, int) override {}
  ~SmallControl() override {
    if (destroyed != nullptr) *destroyed = true;
  }

 protected:
  // Fills the whole area with one flat colour, so a single pixel is enough to tell which colour
  // the control holds.
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    ++draws;
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    memory.dc().fillRect({0, 0, size.cx, size.cy}, draw::Colour(colour));
  }
  // The id is noted before the switch, so refused and throwing ids are on record too. store
  // answers whether the value's type fits the member and leaves the member alone when it does not;
  // that answer goes straight back to the setter.
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    asked.push_back(id);
    switch (id) {
      case 1:
        return value.store(colour);
      case 2:
        return value.store(level);
      case 3:
        return value.store(name);
      case 4:
        return value.store(longs);
      case 5:
        return value.store(names);
      case 6:
        return value.store(levels);
      case 99:
        throw std::runtime_error("a control's own fault");
      default:
        return false;
    }
  }
};

// Lets a unique_ptr end the control through the contract's Release instead of delete, so a test
// that stops early at an ASSERT still gives its control back.
struct Released {
  void operator()(zelk::Control* control) const { control->Release(); }
};
using Held = std::unique_ptr<SmallControl, Released>;

Held made() { return Held(SmallControl::make()); }

// Paints on a fresh surface each time, so the pixel it returns comes from this paint alone. The
// default point is the middle of the 100 by 60 area.
draw::Colour painted(SmallControl& control, bool statistics, draw::Point at = {50, 30}) {
  draw::Surface surface(100, 60);
  draw::DrawContext dc(surface);
  control.Paint(dc, 100, 60, statistics);
  return surface.pixel(at.x, at.y);
}

TEST(ControlImpl, EachSetterReachesTheSwitchWithItsValue) {
  Held control = made();
  // The protected SetAttribute declared in SmallControl hides the inherited setters of the same
  // name, so the public ones are called through the Control reference.
  zelk::Control& contract = *control;
  EXPECT_TRUE(contract.SetAttribute(1, std::int32_t(draw::rgb(1, 2, 3))));
  EXPECT_TRUE(contract.SetAttribute(2, 2.5));
  EXPECT_TRUE(contract.SetAttribute(3, std::wstring(L"Gain")));
  EXPECT_TRUE(contract.SetAttribute(4, std::vector<std::int32_t>{1, 2}));
  EXPECT_TRUE(contract.SetAttribute(5, std::vector<std::wstring>{L"a"}));
  EXPECT_TRUE(contract.SetAttribute(6, std::list<double>{0.5, 1.5}));
  // A vector and a list of one element type are one type: each member takes both.
  EXPECT_TRUE(contract.SetAttribute(4, std::list<std::int32_t>{7, 8, 9}));
  EXPECT_TRUE(contract.SetAttribute(5, std::list<std::wstring>{L"b", L"c"}));
  EXPECT_TRUE(contract.SetAttribute(6, std::vector<double>{4}));
  EXPECT_EQ(control->colour, std::int32_t(draw::rgb(1, 2, 3)));
  EXPECT_EQ(control->level, 2.5);
  EXPECT_EQ(control->name, L"Gain");
  // The later list replaces the earlier vector: 7, 8, 9 and not 1, 2, 7, 8, 9.
  EXPECT_EQ(control->longs, (std::vector<std::int32_t>{7, 8, 9}));
  EXPECT_EQ(control->names, (std::vector<std::wstring>{L"b", L"c"}));
  EXPECT_EQ(control->levels, (std::list<double>{4}));
  // The stored value also has to reach Draw: the fill shows the colour set through id 1.
  EXPECT_EQ(painted(*control, false), draw::rgb(1, 2, 3));
}

// An unknown id, a value of another type than the id takes, and a switch
// that throws: false, nothing changed, the next paint as before.
TEST(ControlImpl, RefusedValuesChangeNothing) {
  Held control = made();
  zelk::Control& contract = *control;
  // Taken before the refused calls, to compare with a paint after them.
  const draw::Colour before = painted(*control, false);
  EXPECT_FALSE(contract.SetAttribute(7, std::int32_t(5)));
  // Numbers are not converted in either direction: a double is refused for the long of id 1, and
  // below a long is refused for the double of id 2.
  EXPECT_FALSE(contract.SetAttribute(1, 200.0));
  // A vector of one long does not count as a long.
  EXPECT_FALSE(contract.SetAttribute(1, std::vector<std::int32_t>{255}));
  EXPECT_FALSE(contract.SetAttribute(2, std::int32_t(3)));
  EXPECT_FALSE(contract.SetAttribute(3, std::vector<std::wstring>{L"x"}));
  EXPECT_FALSE(contract.SetAttribute(4, std::vector<double>{1}));
  EXPECT_FALSE(contract.SetAttribute(5, std::wstring(L"x")));
  // The exception thrown in the switch must not leave the setter; the caller only sees false.
  EXPECT_FALSE(contract.SetAttribute(99, std::int32_t(1)));
  EXPECT_EQ(control->level, 0);
  EXPECT_EQ(control->name, L"_Invalid");
  EXPECT_TRUE(control->longs.empty());
  EXPECT_TRUE(control->names.empty());
  EXPECT_EQ(painted(*control, false), before);
}

TEST(ControlImpl, BulkSettersPairIdsAndValuesInOrder) {
  // Has to equal the initial colour of SmallControl, since it stands for "no value was stored".
  const std::int32_t untouched = draw::rgb(10, 20, 30);
  // asked lists the ids that must reach the switch, in order; colour is what the last accepted
  // value leaves behind. With ids 1, 7, 1 and values 5, 6, 8, the first 1 stores 5, 7 refuses 6
  // and the second 1 stores 8, so the answer is false but the colour is 8.
  struct Case {
    const char* what;
    std::vector<std::int16_t> ids;
    std::vector<std::int32_t> values;
    bool answer;
    std::vector<std::int16_t> asked;
    std::int32_t colour;
  };
  const Case cases[] = {
      {"all known", {1, 1}, {5, 6}, true, {1, 1}, 6},
      {"an empty value list, every id known", {1}, {}, false, {}, untouched},
      {"no ids, some values", {}, {5}, true, {}, untouched},
      {"no ids, no values", {}, {}, false, {}, untouched},
      // Every id is tried after one was refused; the known ones take their values.
      {"one unknown among known", {1, 7, 1}, {5, 6, 8}, false, {1, 7, 1}, 8},
      // Fewer values than ids: no id past the values is tried.
      {"fewer values than ids", {1, 1, 1}, {5, 9}, false, {1, 1}, 9},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    // A new control for each case, so asked starts empty and the colour starts untouched.
    Held control = made();
    EXPECT_EQ(static_cast<zelk::Control&>(*control).BulkSetAttributes(each.ids, each.values), each.answer);
    EXPECT_EQ(control->asked, each.asked);
    EXPECT_EQ(control->colour, each.colour);
  }
  Held control = made();
  zelk::Control& contract = *control;
  EXPECT_TRUE(contract.BulkSetAttributes({2, 2}, std::vector<double>{1.5, 2.5}));
  EXPECT_EQ(control->level, 2.5);
  // There is no rollback: id 3 keeps its new name although id 2 refuses the string after it, and
  // the level stays at the 2.5 set before.
  EXPECT_FALSE(contract.BulkSetAttributes({3, 2}, std::vector<std::wstring>{L"Name", L"not a double"}));
  EXPECT_EQ(control->name, L"Name");
  EXPECT_EQ(control->level, 2.5);
}

TEST(ControlImpl, TheOverlayCountsFromItsFirstPaintEachTimeItIsOn) {
  Held control = made();
  // No statistics object exists until a paint asks for the overlay.
  EXPECT_EQ(control->statistics(), nullptr);
  painted(*control, true);
  ASSERT_NE(control->statistics(), nullptr);
  EXPECT_EQ(control->statistics()->count(), 1u);
  // Only a lower bound, as the measured time differs from run to run and may be zero.
  EXPECT_GE(control->statistics()->current(), 0.0);
  painted(*control, true);
  EXPECT_EQ(control->statistics()->count(), 2u);
  painted(*control, false);
  // One paint without the overlay drops the statistics, so the next paint with it counts from 1
  // again instead of going on to 3.
  EXPECT_EQ(control->statistics(), nullptr);
  painted(*control, true);
  EXPECT_EQ(control->statistics()->count(), 1u);
  // Draw runs once per paint, with the overlay or without it.
  EXPECT_EQ(control->draws, 4);
}

// The overlay lies on top of the control, in its top-left corner: its
// background where the text is, the control's own picture elsewhere.
TEST(ControlImpl, TheOverlayIsDrawnOverTheControl) {
  Held control = made();
  draw::Surface surface(100, 60);
  draw::DrawContext dc(surface);
  control->Paint(dc, 100, 60, true);
  // Counts background pixels in a 35 by 30 window, 1050 in all. The limit of 100 leaves room for
  // the glyphs, which cover part of the background.
  int overlay = 0;
  for (int y = 5; y < 35; ++y)
    for (int x = 5; x < 40; ++x)
      if (surface.pixel(x, y) == draw::rgb(255, 205, 155)) ++overlay;
  EXPECT_GT(overlay, 100);
  EXPECT_EQ(surface.pixel(90, 50), draw::rgb(10, 20, 30));
  // Painted on the same surface, so the control itself has to cover what the overlay left in the
  // corner.
  control->Paint(dc, 100, 60, false);
  EXPECT_EQ(surface.pixel(6, 6), draw::rgb(10, 20, 30));
}

TEST(PaintStatistics, ShowsTheLastTheMeanAndTheCount) {
  zelk::PaintStatistics statistics;
  for (double ms : {2.5, 3.0, 3.5})
    statistics.record(ms);
  // The mean is (2.5 + 3.0 + 3.5) / 3 = 3, written without decimals; the first line holds the
  // latest value, not the largest.
  EXPECT_EQ(statistics.lines(), (std::vector<std::wstring>{L"Curr: 3.5ms", L"Avg: 3ms", L"Count: 3"}));
  statistics.record(1.0 / 3.0);
  // A value that does not end is cut to six significant digits.
  EXPECT_EQ(statistics.lines().front(), L"Curr: 0.333333ms");
}

TEST(ControlImpl, ReleaseEndsTheControlWithItsOverlay) {
  bool destroyed = false;
  // A raw pointer and not Held, because the test calls Release itself and the holder would release
  // the control a second time.
  SmallControl* control = SmallControl::make();
  control->destroyed = &destroyed;
  painted(*control, true);
  // Makes sure the overlay's statistics exist at the moment of Release, which is the case under
  // test.
  ASSERT_NE(control->statistics(), nullptr);
  static_cast<zelk::Control*>(control)->Release();
  EXPECT_TRUE(destroyed);
}

class RefusingControl final : public zelk::ControlImpl {
 public:
  // Throws before any object exists, so createControl has nothing to release and can only answer
  // null.
  explicit RefusingControl(zelk::ControlsLibrary*) { throw std::runtime_error("cannot be made"); }
  void Initialize(int, int) override {}

 protected:
  void Draw(draw::DrawContext&, const draw::Size&) override {}
  bool SetAttribute(std::int16_t, const zelk::ControlValue&) override { return false; }
};

// The least a library can be: createControl needs one that is not null, and neither control here
// asks it for anything.
class NoLibrary final : public zelk::ControlsLibrary {
 public:
  zelk::ImageList* GetImageList(const std::wstring&) override { return nullptr; }
  draw::Colour GetColor(const std::wstring&) override { return 0; }
  const draw::Font* GetFont(const std::wstring&) override { return nullptr; }
};

TEST(ControlImpl, CreateControlAnswersNullWhenNoControlCanBeMade) {
  NoLibrary library;
  // SmallControl itself can live without a library, as make shows, so this null comes from
  // createControl and not from the constructor.
  EXPECT_EQ(zelk::createControl<SmallControl>(nullptr), nullptr);
  EXPECT_EQ(zelk::createControl<RefusingControl>(&library), nullptr);
  zelk::Control* control = zelk::createControl<SmallControl>(&library);
  ASSERT_NE(control, nullptr);
  control->Release();
}

}  // namespace
