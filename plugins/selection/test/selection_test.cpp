// The selection service on small hand-made trees: the registry of modes and
// sinks, activation and deactivation with the select lamps and "Selection
// Active", link chains, and the select keys (press, hold, release, ranges in
// the order of the physical strips) with a recording mediator and sink.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SelectionImpl.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/ItemReference.h"
#include "zelktest/program_folder.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

namespace selectiontest {

// A setup mode that keeps what it is given and writes every call down.
class Mode final : public selection::SelectionMediator {
 public:
  const selection::SelectedChannels& selectedItems() const override { return chosen; }
  void clear(mixer::Channel* context) override {
    journal.push_back("clear " + (context != nullptr ? context->getName() : std::string("-")));
    chosen.clear();
  }
  bool select(mixer::Channel& channel) override {
    chosen.insert(&channel);
    return true;
  }
  bool deselect(mixer::Channel& channel) override {
    chosen.erase(&channel);
    return true;
  }
  void modeSwitched(const std::wstring& mode) override { journal.push_back("switched " + plat::toUtf8(mode)); }
  bool allowRange(mixer::Channel& pressed, mixer::Channel& held) override {
    journal.push_back("range " + pressed.getName() + " " + held.getName());
    return ranges;
  }
  void allReleased() override { journal.push_back("released"); }
  void cancel() override { journal.push_back("cancel"); }
  bool acceptsKeyState(std::int32_t value) const override { return !(refusesHeld && value == 2); }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (mixer::Channel* channel : chosen)
      found.push_back(channel->getName());
    std::sort(found.begin(), found.end());
    return found;
  }

  selection::SelectedChannels chosen;
  std::vector<std::string> journal;
  bool ranges = true;
  bool refusesHeld = false;
};

// Hears "+name" and "-name"; with a lamp to look at, "+name*" when the lamp
// was already on (and "-name" only when it was already off).
class Sink final : public selection::SelectionEventSink {
 public:
  void selected(mixer::Channel& channel) override { heard.push_back("+" + channel.getName()); }
  void deselected(mixer::Channel& channel) override { heard.push_back("-" + channel.getName()); }

  std::vector<std::string> heard;
};

using Names = std::vector<std::string>;

class SelectionTest : public testing::Test {
 protected:
  void SetUp() override {
    zelktest::writeStatusTable(program.path(), {{"Desk", statusRow, "Value", "Long", {"0"}}});
    host.mainDirectory = program.mainDirectory();
    host.startTestPlugins();
    mixer = mixer::findMixer(host);
    desk = virtualdesk::findVirtualDesk(host);
    physical = physicaldesk::findPhysicalDesk(host);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(physical, nullptr);
    active = host.getAttribute(selection::SelectionImpl::kActivePath);
  }
  void TearDown() override {
    service.reset();
    host.releaseAll();
  }

  // A channel of that type with a virtual strip of its name (with a select
  // key and lamp unless keyless) at the same position.
  void channel(const std::string& name, const std::wstring& type, bool keyless = false) {
    mixer::Channel& made = mixer->channels().add(name);
    made.getAttributes().add("Type", type);
    made.getAttributes().add("Next Attached Channel", zelk::ItemReference());
    made.getAttributes().add("Last Attached Channel", zelk::ItemReference());
    virtualdesk::Strip& strip = desk->strips().add(name);
    if (keyless) return;
    strip.buttons().add("Select").getAttributes().add("Value", std::int32_t{0});
    strip.leds().add("Select").getAttributes().add("Value", std::int32_t{0});
  }
  // Inputs "1".."n", then VCAs "1 VCA".."v VCA".
  void world(int inputs, int vcas = 0) {
    for (int i = 1; i <= inputs; ++i)
      channel(std::to_string(i), L"Input");
    for (int i = 1; i <= vcas; ++i)
      channel(std::to_string(i) + " VCA", L"VCA");
  }
  // One physical bay whose strips show these virtual strips, in this order.
  void surface(const Names& shown) {
    physicaldesk::Bay& bay = physical->bays().add("Bay 1");
    for (std::size_t i = 0; i < shown.size(); ++i) {
      bay.strips()
          .add(std::to_string(i + 1))
          .getAttributes()
          .add("AssignedVirtualStrip",
               zelk::ItemReference(static_cast<zelk::GenericItem*>(&desk->strips().find(shown[i]))));
    }
  }
  void link(const std::string& left, const std::string& right) {
    ch(left).getAttributes().find("Next Attached Channel").setValue(zelk::ItemReference(&item(right)));
    ch(right).getAttributes().find("Last Attached Channel").setValue(zelk::ItemReference(&item(left)));
  }
  void start() {
    ASSERT_NE(active, nullptr);
    service = std::make_unique<selection::SelectionImpl>();
    ASSERT_TRUE(service->start(host));
  }
  // Registers the mode "Setup" (and its sink) and activates it.
  void setup(bool exclusive = false, bool sameTypeOnly = false) {
    start();
    service->registerMediator(L"Setup", mode, sameTypeOnly);
    service->addSelectionEventSink(L"Setup", sink);
    service->activate(L"Setup", exclusive);
  }

  mixer::Channel& ch(const std::string& name) { return mixer->channels().find(name); }
  zelk::GenericItem& item(const std::string& name) { return static_cast<zelk::GenericItem&>(ch(name)); }
  zelk::Attribute& key(const std::string& name) {
    return desk->strips().find(name).buttons().find("Select").getAttributes().find("Value");
  }
  zelk::Attribute& lamp(const std::string& name) {
    return desk->strips().find(name).leds().find("Select").getAttributes().find("Value");
  }
  void press(const std::string& name) {
    key(name).setValue(std::int32_t{1});
    key(name).setValue(std::int32_t{0});
  }
  void down(const std::string& name) { key(name).setValue(std::int32_t{1}); }
  void up(const std::string& name, std::int32_t value = 0) { key(name).setValue(value); }
  // The strips whose select lamp is on.
  Names lit() {
    Names on;
    for (std::size_t i = 0; i < desk->strips().getCount(); ++i) {
      virtualdesk::Strip& strip = desk->strips().getAt(i);
      virtualdesk::Led* led = strip.leds().lookup("Select");
      if (led != nullptr && led->getAttributes().find("Value").getValueAsLong() == 1) on.push_back(strip.getName());
    }
    return on;
  }
  void choose(const Names& names) {
    for (const std::string& name : names)
      mode.chosen.insert(&ch(name));
  }

  const char* statusRow = "Selection Active";
  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  physicaldesk::PhysicalDesk* physical = nullptr;
  zelk::Attribute* active = nullptr;
  std::unique_ptr<selection::SelectionImpl> service;
  Mode mode;
  Sink sink;
};

// ---- the modes

TEST_F(SelectionTest, ModesActivateShowTheirSelectionAndLeaveOnlyByName) {
  world(4);
  start();
  Mode other;
  service->registerMediator(L"Setup", mode, true);
  service->registerMediator(L"Setup", other);  // the first registration stays
  service->registerMediator(L"Other", other);
  EXPECT_TRUE(service->isRegistered(L"Setup"));
  EXPECT_FALSE(service->isRegistered(L"Gang"));
  choose({"2", "4"});
  EXPECT_EQ(&service->selectedItems(L"Setup"), &mode.chosen);
  EXPECT_TRUE(service->isSelected(L"Setup", ch("2")));
  EXPECT_FALSE(service->isSelected(L"Other", ch("2")));

  service->activate(L"Setup");
  EXPECT_EQ(service->activeMode(), L"Setup");
  EXPECT_EQ(lit(), (Names{"2", "4"}));
  EXPECT_EQ(active->getValueAsLong(), 1);
  EXPECT_TRUE(mode.journal.empty());

  // The active mode again: its own modeSwitched, every lamp shown anew.
  lamp("1").setValue(std::int32_t{1});
  mode.chosen.erase(&ch("4"));
  service->activate(L"Setup");
  EXPECT_EQ(mode.journal, Names{"switched Setup"});
  EXPECT_EQ(lit(), Names{"2"});

  // Deactivating another mode changes nothing; leaving by name does.
  service->deactivate(L"Other");
  EXPECT_EQ(service->activeMode(), L"Setup");
  EXPECT_EQ(active->getValueAsLong(), 1);
  service->deactivate(L"Setup");
  EXPECT_EQ(service->activeMode(), L"");
  EXPECT_EQ(active->getValueAsLong(), 0);
  EXPECT_EQ(lit(), Names{});
  EXPECT_EQ(mode.journal, (Names{"switched Setup", "cancel"}));
  // Leaving with no mode active: the name stays empty, no cancel.
  service->deactivate();
  EXPECT_EQ(service->activeMode(), L"");
  EXPECT_EQ(mode.journal.size(), 2u);

  // Switching to another mode tells the old one, neither clears nor cancels it.
  service->activate(L"Setup");
  service->activate(L"Other");
  EXPECT_EQ(mode.journal.back(), "switched Other");
  EXPECT_EQ(mode.names(), Names{"2"});
  EXPECT_EQ(lit(), Names{});
}

TEST_F(SelectionTest, AModeWithoutMediatorIsRefusedAndAnswersEmpty) {
  world(2);
  start();
  {
    const plat::DebugOutputCapture trace;
    service->activate(L"Gang", true);
    EXPECT_NE(trace.text().find(L"\"Gang\" has no mediator"), std::wstring::npos) << plat::toUtf8(trace.text());
  }
  EXPECT_EQ(service->activeMode(), L"");
  EXPECT_EQ(active->getValueAsLong(), 0);
  EXPECT_TRUE(service->selectedItems(L"Gang").empty());
  EXPECT_FALSE(service->isSelected(L"Gang", ch("1")));
  // A sink needs no mediator; a refused mode still hears nothing.
  service->addSelectionEventSink(L"Gang", sink);
  service->pressSelect(ch("1"));
  EXPECT_TRUE(sink.heard.empty());

  // Refused also while another mode is active: that mode stays.
  service->registerMediator(L"Setup", mode);
  service->activate(L"Setup");
  service->activate(L"Gang");
  EXPECT_EQ(service->activeMode(), L"Setup");
  EXPECT_TRUE(mode.journal.empty());
}

TEST_F(SelectionTest, UnregisteringTheActiveModeLeavesItFirst) {
  world(3);
  start();
  Mode stranger;
  service->registerMediator(L"Setup", mode);
  choose({"1"});
  service->activate(L"Setup");
  // Only the registered mediator withdraws its mode.
  service->unregisterMediator(L"Setup", stranger);
  EXPECT_TRUE(service->isRegistered(L"Setup"));
  EXPECT_EQ(service->activeMode(), L"Setup");

  service->unregisterMediator(L"Setup", mode);
  EXPECT_FALSE(service->isRegistered(L"Setup"));
  EXPECT_EQ(service->activeMode(), L"");
  EXPECT_EQ(active->getValueAsLong(), 0);
  EXPECT_EQ(lit(), Names{});
  EXPECT_EQ(mode.journal, Names{"cancel"});
  EXPECT_TRUE(service->selectedItems(L"Setup").empty());
  // A key now goes nowhere.
  press("2");
  EXPECT_EQ(mode.names(), Names{"1"});
}

TEST_F(SelectionTest, SinksHearTheirModeOnlyWhileItIsActive) {
  world(3);
  start();
  Mode other;
  Sink otherSink;
  service->registerMediator(L"Setup", mode);
  service->registerMediator(L"Other", other);
  service->addSelectionEventSink(L"Setup", sink);
  service->addSelectionEventSink(L"Setup", sink);  // once only
  service->addSelectionEventSink(L"Other", otherSink);
  service->activate(L"Other");
  press("1");
  service->activate(L"Setup");
  press("2");
  press("2");
  EXPECT_EQ(sink.heard, (Names{"+2", "-2"}));
  EXPECT_EQ(otherSink.heard, Names{"+1"});
  service->removeSelectionEventSink(L"Setup", sink);
  press("3");
  EXPECT_EQ(sink.heard.size(), 2u);
  EXPECT_EQ(mode.names(), Names{"3"});
}

TEST_F(SelectionTest, TheServiceStartsOnlyWithEverythingItNeeds) {
  world(3);
  // More channels than strips: the channels beyond have no key.
  mixer->channels().add("Extra").getAttributes().add("Type", std::wstring(L"Input"));
  channel("4", L"Input", true);  // a strip without select key or lamp
  start();
  EXPECT_EQ(service->selectKeyCount(), 3u);
  service->registerMediator(L"Setup", mode);
  service->activate(L"Setup");
  service->pressSelect(ch("Extra"));
  service->pressSelect(ch("4"));
  press("3");
  EXPECT_EQ(mode.names(), Names{"3"});
  EXPECT_EQ(lit(), Names{"3"});
}

// A mode that hands a press over to another mode, as map logic's mute-group
// setup hands a VCA to the VCA setup: the key goes on in the new mode.
class Handoff final : public selection::SelectionMediator {
 public:
  explicit Handoff(selection::Selection& service) : service_(service) {}
  const selection::SelectedChannels& selectedItems() const override { return none_; }
  void clear(mixer::Channel*) override {}
  bool select(mixer::Channel& channel) override {
    service_.activate(L"Setup");
    service_.pressSelect(channel);
    return false;
  }
  bool deselect(mixer::Channel&) override { return false; }
  void modeSwitched(const std::wstring&) override {}
  bool allowRange(mixer::Channel&, mixer::Channel&) override { return true; }
  void allReleased() override {}
  void cancel() override {}
  bool acceptsKeyState(std::int32_t) const override { return true; }

 private:
  selection::Selection& service_;
  selection::SelectedChannels none_;
};

TEST_F(SelectionTest, APressHandedToAnotherModeGoesOnThere) {
  world(3);
  start();
  Handoff handoff(*service);
  service->registerMediator(L"Setup", mode);
  service->registerMediator(L"Handoff", handoff);
  service->activate(L"Handoff");
  press("2");
  EXPECT_EQ(service->activeMode(), L"Setup");
  EXPECT_EQ(mode.names(), Names{"2"});
  EXPECT_EQ(lit(), Names{"2"});
  // The handed press counts as the key down: its release ends the keys held.
  EXPECT_EQ(mode.journal, Names{"released"});
}

class WithoutSelectionActiveTest : public SelectionTest {
 protected:
  WithoutSelectionActiveTest() { statusRow = "Selection Busy"; }
};

TEST_F(WithoutSelectionActiveTest, TheStartFails) {
  world(2);
  ASSERT_EQ(active, nullptr);
  selection::SelectionImpl refused;
  const plat::DebugOutputCapture trace;
  EXPECT_FALSE(refused.start(host));
  EXPECT_EQ(refused.selectKeyCount(), 0u);
  EXPECT_NE(trace.text().find(L"Selection Active"), std::wstring::npos) << plat::toUtf8(trace.text());
}

// ---- link chains

TEST_F(SelectionTest, AChainRunsFromItsFirstChannelWhicheverIsGiven) {
  world(6);
  link("2", "3");
  link("4", "5");
  link("5", "6");
  start();
  const auto names = [this](const std::string& of) {
    Names found;
    for (mixer::Channel* channel : service->chainOf(ch(of)))
      found.push_back(channel->getName());
    return found;
  };
  EXPECT_EQ(names("1"), Names{"1"});
  EXPECT_EQ(names("2"), (Names{"2", "3"}));
  EXPECT_EQ(names("3"), (Names{"2", "3"}));
  EXPECT_EQ(names("6"), (Names{"4", "5", "6"}));
  EXPECT_EQ(service->nextAttachedChannel(ch("4")), &ch("5"));
  EXPECT_EQ(service->nextAttachedChannel(ch("6")), nullptr);

  // A show whose chain comes back on itself: each channel once, the walk
  // ends, and the trace says so once.
  const plat::DebugOutputCapture trace;
  link("3", "2");
  EXPECT_EQ(names("2").size(), 2u);
  EXPECT_EQ(names("3").size(), 2u);
  link("6", "4");
  const Names ring = names("5");
  EXPECT_EQ(ring.size(), 3u);
  EXPECT_EQ(std::set<std::string>(ring.begin(), ring.end()), (std::set<std::string>{"4", "5", "6"}));
  const std::wstring traced = trace.text();
  const std::size_t first = traced.find(L"comes back on itself");
  EXPECT_NE(first, std::wstring::npos);
  EXPECT_EQ(traced.find(L"comes back on itself", first + 1), std::wstring::npos) << plat::toUtf8(traced);
  // A press on the ring selects each member once and ends.
  service->registerMediator(L"Setup", mode);
  service->activate(L"Setup");
  press("4");
  EXPECT_EQ(mode.names(), (Names{"4", "5", "6"}));
  EXPECT_EQ(lit(), (Names{"4", "5", "6"}));
}

// ---- the select keys

TEST_F(SelectionTest, PressesFollowTheModesFlags) {
  // (flags, selected before, keys pressed, selected after, lamps after)
  struct Case {
    const char* what;
    bool exclusive;
    bool sameType;
    Names before;
    Names pressed;
    Names after;
  };
  const Case cases[] = {
      {"a press adds, a second press takes away", false, false, {"1"}, {"4", "1 VCA", "1 VCA"}, {"1", "4"}},
      {"exclusive: an unselected channel with its partners only", true, false, {"1", "4"}, {"2"}, {"2", "3"}},
      {"exclusive: pressed again, the selection empties", true, false, {}, {"2", "2"}, {}},
      {"exclusive: a selected channel among others stays alone", true, false, {"1", "2", "3", "4"}, {"4"}, {"4"}},
      {"same type: a VCA clears the inputs first", false, true, {"1", "4"}, {"1 VCA"}, {"1 VCA"}},
      {"same type: another input adds", false, true, {"1"}, {"4"}, {"1", "4"}},
      {"a stereo pair is selected together", false, false, {}, {"3"}, {"2", "3"}},
      {"and deselected together", false, false, {"2", "3", "4"}, {"2"}, {"4"}},
  };
  world(4, 2);
  link("2", "3");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    service.reset();
    mode = Mode{};
    setup(c.exclusive, c.sameType);
    choose(c.before);
    service->refreshLeds();
    for (const std::string& name : c.pressed)
      press(name);
    EXPECT_EQ(mode.names(), c.after);
    EXPECT_EQ(lit(), c.after);
  }
}

TEST_F(SelectionTest, AChoiceIsToldToTheSinksAfterTheLamp) {
  world(4);
  link("2", "3");
  setup();
  // The sink looks at the lamp it is told about.
  class LampSink final : public selection::SelectionEventSink {
   public:
    explicit LampSink(virtualdesk::VirtualDesk& desk) : desk_(desk) {}
    void selected(mixer::Channel& channel) override { look(channel); }
    void deselected(mixer::Channel& channel) override { look(channel); }
    Names seen;

   private:
    void look(mixer::Channel& channel) {
      const zelk::Attribute& lamp =
          desk_.strips().find(channel.getName()).leds().find("Select").getAttributes().find("Value");
      seen.push_back(channel.getName() + "=" + std::to_string(lamp.getValueAsLong()));
    }
    virtualdesk::VirtualDesk& desk_;
  } lamps(*desk);
  service->addSelectionEventSink(L"Setup", lamps);
  press("3");
  press("2");
  EXPECT_EQ(lamps.seen, (Names{"3=1", "2=1", "2=0", "3=0"}));
  EXPECT_EQ(sink.heard, (Names{"+3", "+2", "-2", "-3"}));
}

TEST_F(SelectionTest, HoldingAKeyEmptiesTheSelection) {
  world(4);
  setup();
  choose({"1", "3"});
  service->refreshLeds();
  down("2");  // the press selects it
  sink.heard.clear();
  up("2", 2);  // held
  EXPECT_TRUE(mode.chosen.empty());
  EXPECT_EQ(lit(), Names{});
  std::sort(sink.heard.begin(), sink.heard.end());
  EXPECT_EQ(sink.heard, (Names{"-1", "-2", "-3"}));
  EXPECT_EQ(mode.journal, (Names{"clear 2", "switched Setup"}));
  EXPECT_EQ(active->getValueAsLong(), 1);
  // A release after a hold counts as a release.
  up("2", -1);
  EXPECT_EQ(mode.journal.back(), "released");

  // A mode that refuses the held state never sees the hold.
  mode.journal.clear();
  mode.refusesHeld = true;
  down("1");
  up("1", 2);
  EXPECT_EQ(mode.names(), Names{"1"});
  up("1", -1);
  EXPECT_EQ(mode.journal, Names{"released"});
}

TEST_F(SelectionTest, OneKeyHeldAndAnotherPressedTakesTheRangeInPhysicalOrder) {
  world(6, 2);
  link("5", "6");
  // The surface shows the strips out of channel order, a VCA among them.
  surface({"1", "4", "1 VCA", "3", "2", "5", "6", "2 VCA"});
  setup();
  down("4");
  down("2");  // 4, 1 VCA (another type), 3, 2
  up("2");
  up("4");
  EXPECT_EQ(mode.names(), (Names{"2", "3", "4"}));
  EXPECT_EQ(lit(), (Names{"2", "3", "4"}));
  EXPECT_EQ(mode.journal, (Names{"range 2 4", "released"}));
  // Both ends selected already: the same range is deselected.
  down("2");
  down("4");
  up("4");
  up("2");
  EXPECT_EQ(mode.names(), Names{});
  // A range reaching a stereo pair takes its partner too.
  down("2");
  down("5");
  EXPECT_EQ(mode.names(), (Names{"2", "5", "6"}));
  up("5");
  up("2");
  // Of different types: the first key's press alone.
  mode.chosen.clear();
  down("1");
  down("1 VCA");
  EXPECT_EQ(mode.names(), Names{"1"});
  up("1 VCA");
  up("1");
  // A mode that allows no range: the second key is an ordinary press.
  mode.chosen.clear();
  mode.ranges = false;
  down("1");
  down("3");
  EXPECT_EQ(mode.names(), (Names{"1", "3"}));
  up("3");
  up("1");
}

TEST_F(SelectionTest, APartnerWithoutSelectKeyIsChosenWithoutLamp) {
  world(2);
  channel("3", L"Input", true);
  link("2", "3");
  setup();
  press("2");
  EXPECT_EQ(mode.names(), (Names{"2", "3"}));
  EXPECT_EQ(lit(), Names{"2"});
  EXPECT_EQ(sink.heard, (Names{"+2", "+3"}));
}

TEST_F(SelectionTest, KeysWithoutActiveModeAreIgnored) {
  world(2);
  start();
  service->registerMediator(L"Setup", mode);
  press("1");
  EXPECT_TRUE(mode.chosen.empty());
  EXPECT_TRUE(mode.journal.empty());
  EXPECT_EQ(lit(), Names{});
  // After stop the keys are let go.
  service->activate(L"Setup");
  service->stop();
  press("1");
  EXPECT_TRUE(mode.chosen.empty());
}

}  // namespace selectiontest
