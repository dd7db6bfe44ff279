// The GUI model in a host on the shipped Di6 tree, with the doubles of the
// screens, the control types and the events standing in for the GUI's
// plug-ins and the timers, the test control factory, and a message-only
// window on a thread of its own standing in for the control bay's window: a
// fader control bound to a channel's level and mute, its changes paced by
// the refresh timer, and the screens of an area following "Visible Screens".

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui_window_thread.h"
#include "guimessage/Messages.h"
#include "guimodel/AttributeResolver.h"
#include "guimodel/Bays.h"
#include "guimodel/ChannelIndex.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/gui_controls_double.h"
#include "zelktest/gui_settings_double.h"
#include "zelktest/gui_test_controls.h"
#include "zelktest/manual_events.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

using Lines = std::vector<std::string>;

class GuiHost : public testing::Test {
 protected:
  void SetUp() override {
    host_.product = L"Di6";
    host_.mainDirectory = program_.mainDirectory();
    host_.add(events_);
    host_.add(screens_);
    host_.add(types_);
    host_.startTestPlugins();
    mixer::Mixer* mixer = mixer::findMixer(host_);
    physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(host_);
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host_);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(physical, nullptr);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(tables::findTables(host_), nullptr);
    ASSERT_GT(mixer->channels().getCount(), 0u);
    channel_ = mixer->channels().getAt(0).getName();

    // One screens' bay per virtual-desk bay, of the type of its physical
    // bay, each with the area "Touch" showing nothing yet.
    for (std::size_t v = 0; v < desk->bays().getCount(); ++v) {
      const zelk::GenericItem& virtualBay = desk->bays().getAt(v);
      for (std::size_t p = 0; p < physical->bays().getCount(); ++p) {
        physicaldesk::Bay& shown = physical->bays().getAt(p);
        if (shown.getAttributes().find("AssignedVirtualBay").getValueAsItemReference().getItem() != &virtualBay)
          continue;
        auto& bay = screens_.addBay(plat::toUtf8(shown.getAttributes().find("Bay Type").getValueAsString()));
        bay.getAttributes()
            .find("physicaldesk::Bay")
            .setValue(static_cast<const zelk::GenericItem&>(shown).getReference());
        bay.areas().create("Touch").getAttributes().add("Visible Screens", zelk::StringArray{});
        if (shown.getName() == "Rovudivado 1") control_ = &bay;
      }
    }
    ASSERT_NE(control_, nullptr);

    // The fader: the channel's level (a double) and mute (a long).
    guicontrols::ControlType& fader = types_.addType("Fader", {});
    const std::wstring path = L"Mixer\\Channels\\%channel%\\Functions\\Fader\\Parameters\\";
    zelk::Attributes& level = types_.addProperty(fader, "Level");
    level.add("Id", std::int32_t{1});
    level.add("AttributePath", path + L"Level\\Attributes\\Value");
    zelk::Attributes& mute = types_.addProperty(fader, "Mute");
    mute.add("Id", std::int32_t{2});
    mute.add("AttributePath", path + L"Mute\\Attributes\\Value");
    for (const char* screen : {"Keyboard", "Patch"}) {
      auto* placed = new zelktest::screens::Control(std::string(screen) + " Fader");
      placed->getAttributes().add("ControlName", std::wstring(L"Fader"));
      placed->getAttributes().add("Channel", plat::fromUtf8(channel_));
      control_->screens().find(screen).controls().add(placed);
    }

    resolver_ = std::make_unique<guimodel::AttributeResolver>(host_);
    settings_ = std::make_unique<zelktest::GuiSettingsDouble>(host_);
    channels_ = std::make_unique<guimodel::ChannelIndex>(*mixer);
    factory_ = std::make_unique<zelktest::GuiTestControlsFactory>(
        guimodel::BindingServices{tables::findTables(host_), channels_.get(), resolver_.get()}, mixer);
    bays_ = std::make_unique<guimodel::Bays>(*factory_);
    ASSERT_TRUE(bays_->create(host_, *settings_));
    // The bay window is made, attaches itself, and the screens are built.
    for (const std::unique_ptr<guimodel::Bay>& bay : bays_->bays()) {
      if (bay->name() == "Rovudivado 1") bay->attachWindow(window_.hwnd(), {});
    }
    bays_->buildScreens();
  }
  void TearDown() override {
    bays_.reset();
    guimessage::discardPending();
    settings_.reset();
    host_.releaseAll();
  }

  zelk::Attribute& at(const std::string& path) {
    zelk::Attribute* found = host_.getAttribute(path);
    if (found == nullptr) throw std::runtime_error("no attribute " + path);
    return *found;
  }
  zelk::Attribute& fader(const char* parameter) {
    return at("Mixer\\Channels\\" + channel_ + "\\Functions\\Fader\\Parameters\\" + parameter + "\\Attributes\\Value");
  }
  zelk::Attribute& visibleScreens() { return control_->areas().find("Touch").getAttributes().find("Visible Screens"); }
  // What the window received since the last call.
  Lines received() {
    window_.pump();
    Lines lines = window_.lines();
    window_.clear();
    return lines;
  }
  static std::string levelLine(const std::string& control, double value) {
    std::ostringstream text;
    text << "1033 " << control << "; set 1 " << value << "; dirty";
    return text.str();
  }

  guitest::GuiWindowThread window_;
  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
  zelktest::ManualEvents events_;
  zelktest::GraphicalUIDouble screens_;
  zelktest::GuiControlsDouble types_;
  std::unique_ptr<zelktest::GuiSettingsDouble> settings_;
  std::unique_ptr<guimodel::AttributeResolver> resolver_;
  std::unique_ptr<guimodel::ChannelIndex> channels_;
  std::unique_ptr<zelktest::GuiTestControlsFactory> factory_;
  std::unique_ptr<guimodel::Bays> bays_;
  zelktest::screens::Bay* control_ = nullptr;
  std::string channel_;
};

// Ten changes of the level in one period arrive as one bulk with the last
// value, then one redraw; a long and a double of the control arrive as two
// bulks, the long one first.
TEST_F(GuiHost, ChangesOfAPeriodArriveInBulk) {
  // Placed with the window known, the control sends its values at once.
  visibleScreens().setValue(zelk::StringArray{L"Keyboard"});
  events_.advance(40);
  EXPECT_EQ(received(),
            (Lines{"1033 Keyboard Fader; set 2 " + std::to_string(fader("Mute").getValueAsLong()) + "; dirty",
                   levelLine("Keyboard Fader", fader("Level").getValueAsDouble()), "1030", "1029"}));

  for (int step = 1; step <= 10; ++step)
    fader("Level").setValue(-1.0 * step);
  events_.advance(40);
  EXPECT_EQ(received(), (Lines{levelLine("Keyboard Fader", -10.0), "1029"}));

  fader("Mute").setValue(fader("Mute").getValueAsLong() == 0 ? std::int32_t{1} : std::int32_t{0});
  fader("Level").setValue(-20.0);
  events_.advance(40);
  EXPECT_EQ(received(),
            (Lines{"1033 Keyboard Fader; set 2 " + std::to_string(fader("Mute").getValueAsLong()) + "; dirty",
                   levelLine("Keyboard Fader", -20.0), "1029"}));
  // A period that finds nothing changed sends nothing and leaves the timer
  // until the next change.
  events_.advance(40);
  EXPECT_EQ(received(), Lines{});
  EXPECT_FALSE(bays_->refreshing());
  fader("Level").setValue(-21.0);
  EXPECT_TRUE(bays_->refreshing());
  events_.advance(40);
  EXPECT_EQ(received(), (Lines{levelLine("Keyboard Fader", -21.0), "1029"}));
}

// Another screen in "Visible Screens": the first screen's controls go (their
// changes are no longer sent), the second's are built and send their values,
// and the window erases what no control covers.
TEST_F(GuiHost, VisibleScreensSwitchTheControls) {
  visibleScreens().setValue(zelk::StringArray{L"Keyboard"});
  events_.advance(40);
  received();
  fader("Level").setValue(-30.0);  // pending on the keyboard's fader
  visibleScreens().setValue(zelk::StringArray{L"Patch"});
  events_.advance(40);
  EXPECT_EQ(received(), (Lines{"1033 Patch Fader; set 2 " + std::to_string(fader("Mute").getValueAsLong()) + "; dirty",
                               levelLine("Patch Fader", -30.0), "1030", "1029"}));
  fader("Level").setValue(-31.0);
  events_.advance(40);
  EXPECT_EQ(received(), (Lines{levelLine("Patch Fader", -31.0), "1029"}));
}

// "RefreshRate" 5000 (as the logic sets it during a bank change) holds every
// update back until its period ends; 40 brings the pace back.
TEST_F(GuiHost, RefreshRateSlowsTheFlushes) {
  visibleScreens().setValue(zelk::StringArray{L"Keyboard"});
  events_.advance(40);
  received();
  at("Status\\Categories\\Gui\\Parameters\\RefreshRate\\Attributes\\Value").setValue(std::int32_t{5000});
  fader("Level").setValue(-5.0);
  events_.advance(10000);  // two periods: at 40 ms it would have been 250
  EXPECT_EQ(received(), (Lines{levelLine("Keyboard Fader", -5.0), "1029"}));
  at("Status\\Categories\\Gui\\Parameters\\RefreshRate\\Attributes\\Value").setValue(std::int32_t{40});
  fader("Level").setValue(-6.0);
  events_.advance(40);
  EXPECT_EQ(received(), (Lines{levelLine("Keyboard Fader", -6.0), "1029"}));
}

}  // namespace
