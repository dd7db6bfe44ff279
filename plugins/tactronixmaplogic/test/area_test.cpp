// The areas of a GUI bay: the controls of the visible screens bound as
// "Visible Screens" and the screens' placed controls change, a screen the
// bay lacks, and the plug-in object in a host with the screens' doubles.

#include <gtest/gtest.h>

#include "platform/debug_output.h"
#include "tactronixmaplogic/TouchScreenArea.h"
#include "touch_fixture.h"
#include "zelk/AttributeImpl.h"
#include "zelktest/graphical_ui_double.h"

// Lets the last test get the plug-in object without naming its class, which is defined inside a
// .cpp file.
extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace touchtest {
namespace {

// Sets up one GUI bay with two areas and two screens, nothing visible yet, and strip "3" assigned
// to position 3 of the physical bay. Each test then makes screens visible or places controls and
// reads the strip's "Destination" elements.
class Areas : public TouchFixture {
 protected:
  void SetUp() override {
    TouchFixture::SetUp();
    context = &addBay("Rovudivado 1", 1, 4);
    three = &addStrip("3", L"Input");
    assign("Rovudivado 1", 3, three);
    bay = &screens.addBay();
    for (const char* name : {"Encoders", "Other"})
      bay->screens().add(name);
    for (const char* name : {"Touch", "Tactronix"})
      bay->areas().create(name).getAttributes().add("Visible Screens", zelk::StringArray{});
    // Needs the physical and virtual desks, so it comes after the base class has set up and the
    // bay exists.
    desks = std::make_unique<tactronixmaplogic::Desks>(
        tactronixmaplogic::Desks{*physical, desk->strips(), types.guiControls().controlTypes()});
  }
  void TearDown() override {
    // The areas' destructors remove sinks and write to strips, so they have to run while the
    // fixture's desks still exist.
    areas.clear();
    TouchFixture::TearDown();
  }

  // Places the encoder control of strip position 3 at element position n.
  void place(const std::string& screen, const std::string& name, int n) {
    // The control has no buttons and does have an element index, so BoundControl takes the path
    // that writes destinations. Its empty "Valid Strip Type" accepts any strip.
    auto control = std::make_unique<zelktest::screens::Control>(name);
    zelk::Attributes& attributes = control->getAttributes();
    attributes.add("ControlName", std::wstring(L"Encoder"));
    attributes.add("TactronixElementIndex", std::to_wstring(n));
    attributes.add("Current Strip Index", std::wstring(L"3"));
    attributes.add("Valid Strip Type", std::wstring());
    // Comes last because a followed screen binds the control as soon as it is added, and the
    // attributes must be there by then. The collection takes the raw pointer over.
    bay->screens().find(screen).controls().add(control.release());
  }
  tactronixmaplogic::TouchScreenArea& follow(const std::string& area) {
    areas.push_back(
        std::make_unique<tactronixmaplogic::TouchScreenArea>(bay->areas().find(area), *bay, *context, *desks, missing));
    // The reference stays good when the vector grows, since the vector holds pointers.
    return *areas.back();
  }
  zelk::Attribute& visible(const std::string& area) {
    return bay->areas().find(area).getAttributes().find("Visible Screens");
  }

  zelktest::GraphicalUIDouble screens;
  zelktest::screens::Bay* bay = nullptr;
  tactronixmaplogic::BayContext* context = nullptr;
  virtualdesk::Strip* three = nullptr;
  tactronixmaplogic::MissingScreens missing;
  std::vector<std::unique_ptr<tactronixmaplogic::TouchScreenArea>> areas;
};

// Every notification of "Visible Screens" unbinds and binds again, also one
// of an equal value (where the attribute's policy tells equal sets).
TEST_F(Areas, EveryNotificationOfTheVisibleScreensBindsTheAreaAnew) {
  place("Encoders", "Knob 1", 1);
  tactronixmaplogic::TouchScreenArea& area = follow("Touch");
  // The area exists but its list of visible screens is empty, so nothing is written.
  EXPECT_EQ(element("3", 1, 0), L"");
  visible("Touch").setValue(zelk::StringArray{L"Encoders"});
  EXPECT_EQ(element("3", 1, 0), L"Level");

  std::vector<std::wstring> writes;
  // Notes the first array element at each notification, which shows the order of writes and not
  // just the final value.
  struct Recorder : zelk::AttributeEventSink {
    std::vector<std::wstring>* writes;
    void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
      writes->push_back(attribute.getValueAsStringArray().at(0));
    }
  } recorder;
  recorder.writes = &writes;
  destination("3", "Knobs", 1).addEventSink(&recorder);
  // Called directly with the value unchanged, so the test does not depend on whether setting an
  // equal value notifies.
  area.attributeChanged(visible("Touch"), AttributeBaseImpl::emptyContext());
  // The recorder is a local object and has to leave the attribute before the test ends.
  destination("3", "Knobs", 1).removeEventSink(&recorder);
  // The empty string first, then the text: the old binding was undone before the new one was made.
  EXPECT_EQ(writes, (std::vector<std::wstring>{L"", L"Level"}));

  // No control is placed on this screen, so the rebuild leaves the element empty.
  visible("Touch").setValue(zelk::StringArray{L"Other"});
  EXPECT_EQ(element("3", 1, 0), L"");
}

TEST_F(Areas, AScreenVisibleTwiceIsBoundTwiceAndPlacedControlsAreFollowed) {
  tactronixmaplogic::TouchScreenArea& touch = follow("Touch");
  tactronixmaplogic::TouchScreenArea& tactronix = follow("Tactronix");
  visible("Touch").setValue(zelk::StringArray{L"Encoders"});
  // The same name twice gives two separate ScreenControls, so with the other area the screen is
  // followed three times.
  visible("Tactronix").setValue(zelk::StringArray{L"Encoders", L"Encoders"});
  ASSERT_EQ(touch.screens().size(), 1u);
  ASSERT_EQ(tactronix.screens().size(), 2u);

  // Placed after the screens became visible, so this goes through ScreenControls::added and not
  // through the constructor's loop.
  place("Encoders", "Knob 2", 2);
  EXPECT_EQ(element("3", 2, 0), L"Level");
  EXPECT_EQ(touch.screens()[0]->size(), 1u);
  EXPECT_EQ(tactronix.screens()[0]->size(), 1u);
  EXPECT_EQ(tactronix.screens()[1]->size(), 1u);

  bay->screens().find("Encoders").controls().remove("Knob 2");
  // Three bindings wrote this one element, and it must be empty once all three are gone.
  EXPECT_EQ(element("3", 2, 0), L"") << "a removed control's destinations are emptied at once";
  EXPECT_EQ(touch.screens()[0]->size(), 0u);
}

// A visible screen the bay lacks ends the build there, keeps the screens
// before it, and is traced once.
TEST_F(Areas, AScreenTheBayLacksEndsTheBuildAndIsTracedOnce) {
  place("Encoders", "Knob 1", 1);
  place("Other", "Knob 2", 2);
  tactronixmaplogic::TouchScreenArea& area = follow("Touch");
  plat::DebugOutputCapture trace;
  // The missing name stands in the middle to show both sides: the screen before it is bound, the
  // one after it is not.
  visible("Touch").setValue(zelk::StringArray{L"Encoders", L"Ghost", L"Other"});
  EXPECT_EQ(area.screens().size(), 1u);
  EXPECT_EQ(element("3", 1, 0), L"Level");
  EXPECT_EQ(element("3", 2, 0), L"");
  // Both of these meet the missing name again, while the shared set already holds it.
  visible("Touch").setValue(zelk::StringArray{L"Ghost"});
  visible("Touch").setValue(zelk::StringArray{L"Encoders", L"Ghost"});
  const std::wstring text = trace.text();
  // Needed before the next check: with no trace at all, find and rfind would both give npos and
  // compare equal.
  EXPECT_NE(text.find(L"no screen 'Ghost'"), std::wstring::npos) << plat::toUtf8(text);
  // The first and last places are the same, so the name occurs exactly once.
  EXPECT_EQ(text.find(L"Ghost"), text.rfind(L"Ghost")) << plat::toUtf8(text);
}

// The plug-in object: a bay per GUI bay, from the physical bay it shows; stop
// unbinds; no GUI bays, nothing to do.
TEST_F(Areas, ThePluginBindsTheVisibleControlsOfEveryBayAndStopUnbindsThem) {
  place("Encoders", "Knob 1", 1);
  // Set before the plug-in starts, so start() has to bind what is already visible without any
  // notification.
  visible("Tactronix").setValue(zelk::StringArray{L"Encoders"});
  // Without this reference start() would throw for the bay.
  bay->getAttributes().find("physicaldesk::Bay").setValue(referenceTo(physical->bays().find("Rovudivado 1")));
  host.add(screens);
  host.add(types);
  zelk::Plugin* plugin = nullptr;
  GetPlugin(&plugin);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name(), L"TactronixMapLogic");
  ASSERT_TRUE(plugin->start(host));
  EXPECT_EQ(element("3", 1, 0), L"Level");
  // Clearing the assignment notifies the bound control, which empties its destinations and finds
  // no strip to bind.
  assign("Rovudivado 1", 3, nullptr);
  EXPECT_EQ(element("3", 1, 0), L"");
  // Bound again first, so that stop() has something to empty.
  assign("Rovudivado 1", 3, three);
  plugin->stop();
  EXPECT_EQ(element("3", 1, 0), L"");
  plugin->release();

  // A second host with the same desks but no GUI bay: start() has nothing to loop over and still
  // reports success.
  zelktest::GraphicalUIDouble empty;
  zelktest::TestHost other;
  other.add(empty);
  other.add(types);
  other.add(*host.getPlugin(L"PhysicalDesk"));
  other.add(*host.getPlugin(L"VirtualDesk"));
  GetPlugin(&plugin);
  EXPECT_TRUE(plugin->start(other));
  plugin->stop();
  plugin->release();
}

}  // namespace
}  // namespace touchtest
