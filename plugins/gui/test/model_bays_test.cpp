// The bays, areas and visible screens: which control collections an area
// keeps, which window they and the area's messages go to, and the refresh
// timer that paces them.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui_model_fixture.h"
#include "gui_window_thread.h"
#include "guimodel/Bays.h"

namespace {

using Lines = std::vector<std::string>;

// Control collections that only say what was done to them.
class RecordingFactory final : public guimodel::ControlsFactory {
 public:
  class Recording final : public guimodel::Controls {
   public:
    Recording(RecordingFactory& factory, std::string name) : factory_(factory), name_(std::move(name)) {}
    ~Recording() override { factory_.log.push_back("delete " + name_); }
    void setWindow(plat::Hwnd window) override { factory_.log.push_back("window " + name_ + " " + text(window)); }
    void flush() override { factory_.log.push_back("flush " + name_); }

   private:
    RecordingFactory& factory_;
    std::string name_;
  };

  std::unique_ptr<guimodel::Controls> create(graphicalui::Screen& screen, guicontrols::ControlTypes&,
                                             guimodel::BayContext& context, plat::Hwnd window) override {
    const std::string name = context.bayName() + "/" + screen.getName();
    log.push_back("create " + name + " " + text(window));
    return std::make_unique<Recording>(*this, name);
  }

  static std::string text(plat::Hwnd window) { return window == 0 ? "none" : "window"; }
  Lines take() { return std::exchange(log, {}); }
  Lines log;
};

class GuiBays : public guitest::GuiModelFixture {
 protected:
  void create() { ASSERT_TRUE(bays.create(host, *settings)); }
  std::size_t ticks() {
    std::size_t count = 0;
    for (const std::string& line : events.journal)
      count += line == "timer ZelkGui:UpdateProperties" ? 1 : 0;
    events.journal.clear();
    return count;
  }

  void releaseModel() override { model.reset(); }

  RecordingFactory factory;
  std::unique_ptr<guimodel::Bays> model = std::make_unique<guimodel::Bays>(factory);
  guimodel::Bays& bays = *model;
};

// A bay without areas is a bay without areas; the timer still fires for it.
TEST_F(GuiBays, BayWithoutAreasHasNone) {
  addBay("Dazedazo", 1, 0);
  create();
  ASSERT_EQ(bays.bays().size(), 1u);
  EXPECT_TRUE(bays.bays()[0]->areas().empty());
  EXPECT_EQ(bays.bays()[0]->name(), "Dazedazo 1");
  events.advance(80);
  EXPECT_EQ(ticks(), 2u);
  EXPECT_EQ(factory.take(), Lines{});
}

// Visible screens become control collections in their order; a change
// rebuilds them all, and an empty list leaves none yet still erases.
TEST_F(GuiBays, VisibleScreensAreRebuiltAndErased) {
  guitest::GuiWindowThread window;
  graphicalui::Bay& bay = addBay("Dazedazo", 1, 0);
  zelk::Attribute& visible = addArea(bay, "Touch", {L"Keyboard", L"Patch"});
  create();
  EXPECT_EQ(factory.take(), Lines{});  // nothing built before buildScreens
  bays.bays()[0]->attachWindow(window.hwnd(), {});
  bays.buildScreens();
  EXPECT_EQ(factory.take(), (Lines{"create Dazedazo 1/Keyboard window", "create Dazedazo 1/Patch window"}));

  visible.setValue(zelk::StringArray{L"Insert"});
  EXPECT_EQ(factory.take(),
            (Lines{"delete Dazedazo 1/Keyboard", "delete Dazedazo 1/Patch", "create Dazedazo 1/Insert window"}));
  visible.setValue(zelk::StringArray{});
  EXPECT_EQ(factory.take(), (Lines{"delete Dazedazo 1/Insert"}));
  EXPECT_EQ(bays.bays()[0]->areas()[0]->screenCount(), 0u);
  window.pump();
  EXPECT_EQ(window.lines(), (Lines{"1030", "1030"}));  // buildScreens erases nothing
}

// An area no window claimed builds and flushes its controls, and asks no
// window for anything.
TEST_F(GuiBays, AreaWithoutWindowPostsNothing) {
  graphicalui::Bay& bay = addBay("Dazedazo", 1, 0);
  zelk::Attribute& visible = addArea(bay, "Touch", {L"Keyboard"});
  create();
  bays.buildScreens();
  visible.setValue(zelk::StringArray{L"Patch"});
  events.advance(40);
  EXPECT_EQ(factory.take(), (Lines{"create Dazedazo 1/Keyboard none", "delete Dazedazo 1/Keyboard",
                                   "create Dazedazo 1/Patch none", "flush Dazedazo 1/Patch"}));
  EXPECT_EQ(guimessage::pendingCount(), 0u);
}

// Two areas of one bay showing the same screen each have their own
// collection; a window attached for a set of area names reaches only those
// areas, and each area with a window asks for one redraw per period that
// has something to show.
TEST_F(GuiBays, AreasKeepTheirOwnScreensAndWindows) {
  guitest::GuiWindowThread window;
  graphicalui::Bay& bay = addBay("Dazedazo", 1, 0);
  addArea(bay, "Touch", {L"Keyboard"});
  addArea(bay, "Tactronix", {L"Keyboard"});
  create();
  bays.buildScreens();
  bays.bays()[0]->attachWindow(window.hwnd(), {"Tactronix"});
  EXPECT_EQ(factory.take(), (Lines{"create Dazedazo 1/Keyboard none", "create Dazedazo 1/Keyboard none",
                                   "window Dazedazo 1/Keyboard window"}));
  EXPECT_EQ(bays.bays()[0]->areas()[0]->window(), 0u);
  EXPECT_EQ(bays.bays()[0]->areas()[1]->window(), window.hwnd());

  events.advance(40);
  EXPECT_EQ(factory.take(), (Lines{"flush Dazedazo 1/Keyboard", "flush Dazedazo 1/Keyboard"}));
  window.pump();
  EXPECT_EQ(window.lines(), Lines{"1029"});

  // "ZelkGui:ForceRefresh" flushes as a period does.
  events.events().standardEvents().find("ZelkGui:ForceRefresh").fire(nullptr);
  window.pump();
  EXPECT_EQ(window.lines(), (Lines{"1029", "1029"}));
}

// The refresh follows its timer while there is something to show: a period
// that finds nothing sent or changed since the last one leaves the timer
// (nothing flushed, nothing redrawn), the next change or message for a window
// takes it again, a flush that leaves changes behind keeps it, and the force
// refresh flushes while it sleeps.
TEST_F(GuiBays, TheRefreshSleepsWhileNothingChanges) {
  guitest::GuiWindowThread window;
  graphicalui::Bay& bay = addBay("Dazedazo", 1, 0);
  addArea(bay, "Touch", {L"Keyboard"});
  create();
  bays.buildScreens();
  bays.bays()[0]->attachWindow(window.hwnd(), {});
  factory.take();
  events.advance(40);
  EXPECT_EQ(factory.take(), Lines{"flush Dazedazo 1/Keyboard"});
  EXPECT_TRUE(bays.refreshing());
  events.advance(40);
  EXPECT_FALSE(bays.refreshing());
  events.advance(400);
  EXPECT_EQ(factory.take(), Lines{});
  window.pump();
  EXPECT_EQ(window.lines(), Lines{"1029"});
  window.clear();

  guimessage::changeWaiting();  // a control's first change since its flush
  EXPECT_TRUE(bays.refreshing());
  events.advance(40);
  EXPECT_EQ(factory.take(), Lines{"flush Dazedazo 1/Keyboard"});
  events.advance(80);
  EXPECT_FALSE(bays.refreshing());

  guimessage::postOrQueue(std::make_unique<guimessage::RedrawControlsMessage>(window.hwnd()));
  EXPECT_TRUE(bays.refreshing());
  events.advance(120);
  EXPECT_EQ(factory.take(), Lines{"flush Dazedazo 1/Keyboard"});
  EXPECT_FALSE(bays.refreshing());

  events.events().standardEvents().find("ZelkGui:ForceRefresh").fire(nullptr);
  EXPECT_EQ(factory.take(), Lines{"flush Dazedazo 1/Keyboard"});
  EXPECT_FALSE(bays.refreshing());
}

// A flush that could not send everything (a binding whose send failed) keeps
// the timer for the rest.
TEST_F(GuiBays, WhatAFlushLeavesKeepsTheRefresh) {
  struct Leaving final : guimodel::ControlsFactory {
    struct Controls final : guimodel::Controls {
      void setWindow(plat::Hwnd) override {}
      void flush() override {
        ++flushes;
        if (flushes == 1) guimessage::refreshAgain();
      }
      int flushes = 0;
    };
    std::unique_ptr<guimodel::Controls> create(graphicalui::Screen&, guicontrols::ControlTypes&, guimodel::BayContext&,
                                               plat::Hwnd) override {
      auto made = std::make_unique<Controls>();
      last = made.get();
      return made;
    }
    Controls* last = nullptr;
  } leaving;
  model.reset();
  guimodel::Bays own(leaving);
  addArea(addBay("Dazedazo", 1, 0), "Touch", {L"Keyboard"});
  ASSERT_TRUE(own.create(host, *settings));
  own.buildScreens();
  events.advance(40);
  EXPECT_TRUE(own.refreshing());
  events.advance(40);
  EXPECT_EQ(leaving.last->flushes, 2);
  events.advance(40);
  EXPECT_FALSE(own.refreshing());
}

// Only "RefreshRate\Value" sets the timer's period.
TEST_F(GuiBays, OnlyTheRefreshRateChangesThePeriod) {
  addBay("Dazedazo", 1, 0);
  create();
  events.advance(400);
  EXPECT_EQ(ticks(), 10u);  // the shipped 40 ms
  setting("Transparency\\Value").setValue(std::int32_t{100});
  setting("DisplayMode\\Value").setValue(std::int32_t{2});
  events.advance(400);
  EXPECT_EQ(ticks(), 10u);
  setting("RefreshRate\\Value").setValue(std::int32_t{200});
  events.advance(400);
  EXPECT_EQ(ticks(), 2u);
}

// A refresh timer and a force-refresh event that exist already are used as
// they are, the timer with the period it has, until the refresh rate
// changes.
TEST_F(GuiBays, ExistingEventsAreReused) {
  guitest::GuiWindowThread window;
  addArea(addBay("Dazedazo", 1, 0), "Touch", {});
  events::Events& all = events.events();
  events::TimerEvent* timer = all.timerEvents().create("ZelkGui:UpdateProperties", 100);
  events::StandardEvent* force = all.standardEvents().create("ZelkGui:ForceRefresh");
  create();
  bays.bays()[0]->attachWindow(window.hwnd(), {});
  EXPECT_EQ(all.timerEvents().getCount(), 1u);
  EXPECT_EQ(all.standardEvents().getCount(), 1u);
  EXPECT_EQ(all.timerEvents().lookup("ZelkGui:UpdateProperties"), timer);
  events.advance(400);
  EXPECT_EQ(ticks(), 4u);
  window.pump();
  window.clear();
  force->fire(nullptr);
  window.pump();
  EXPECT_EQ(window.lines(), Lines{"1029"});
  setting("RefreshRate\\Value").setValue(std::int32_t{50});
  events.advance(400);
  EXPECT_EQ(ticks(), 8u);
}

// A screens' bay whose desk bay, or whose desk bay's virtual bay, is the
// null reference fails the creation.
TEST_F(GuiBays, BayWithoutItsDeskBayFailsTheCreation) {
  screens.addBay("Dazedazo");
  EXPECT_THROW(bays.create(host, *settings), util::InvalidItemReferenceException);
}

// The strip maximum is the largest strip count of all bays, whichever bay
// is built last.
TEST_F(GuiBays, StripMaximumSpansAllBays) {
  zelktest::screens::Bay& wide = addBay("Rovudivado", 1, 0);
  addBay("Dazedazo", 2, 0);
  for (int strip = 13; strip <= 15; ++strip)
    wide.strips().add("Strip " + std::to_string(strip));
  create();
  EXPECT_EQ(guimodel::stripMaximum(), 15u);
  EXPECT_EQ(bays.bays()[1]->context().bayNumber(), 1);
}

// A screen name the bay does not have stops the rebuild there: the screens
// before it stay, no erase is posted, and the setter does not see it.
TEST_F(GuiBays, UnknownScreenKeepsWhatWasBuilt) {
  guitest::GuiWindowThread window;
  graphicalui::Bay& bay = addBay("Dazedazo", 1, 0);
  zelk::Attribute& visible = addArea(bay, "Touch", {});
  create();
  bays.bays()[0]->attachWindow(window.hwnd(), {});
  EXPECT_NO_THROW(visible.setValue(zelk::StringArray{L"Keyboard", L"Nowhere", L"Patch"}));
  EXPECT_EQ(factory.take(), (Lines{"create Dazedazo 1/Keyboard window"}));
  window.pump();
  EXPECT_EQ(window.lines(), Lines{});
}

}  // namespace

namespace {

// Once the model is gone, neither the timer, the force-refresh event, a
// setting nor "Visible Screens" reaches it.
TEST_F(GuiBays, DestroyedModelHearsNothing) {
  graphicalui::Bay& bay = addBay("Dazedazo", 1, 0);
  zelk::Attribute& visible = addArea(bay, "Touch", {L"Keyboard"});
  create();
  bays.buildScreens();
  model.reset();
  EXPECT_EQ(factory.take(), (Lines{"create Dazedazo 1/Keyboard none", "delete Dazedazo 1/Keyboard"}));
  events.advance(80);
  events.events().standardEvents().find("ZelkGui:ForceRefresh").fire(nullptr);
  setting("RefreshRate\\Value").setValue(std::int32_t{100});
  visible.setValue(zelk::StringArray{L"Patch"});
  EXPECT_EQ(factory.take(), Lines{});
}

}  // namespace
