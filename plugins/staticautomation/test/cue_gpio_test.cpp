// The GPIO cue triggers and the cue event mediator over cues of the real cue
// list, the shipped status tree, a GPIO root of the test's own (the shipped
// card definitions, 80 input and 80 output pins), the recording cue list as
// the cue list control, a recording snapshot control, the recording Lumnet
// and the real blackout.

#include <gtest/gtest.h>

#include "cue_fixture.h"
#include "gpio/GPIOService.h"
#include "physicaldesk/PhysicalDesk.h"
#include "staticautomation/BlackoutEvent.h"
#include "staticautomation/CueGpioControlImpl.h"
#include "staticautomation/CueListStatusArrays.h"
#include "staticautomation/CueMediator.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelktest/recording_cue_list.h"
#include "zelktest/recording_lumnet.h"

namespace {

using Journal = std::vector<std::string>;

// Each recall as "recallSnapshot <name> <auto mode> <position> <time>".
class RecordingSnapshotControl final : public staticautomation::SnapshotControl {
 public:
  void recallSnapshot(const std::wstring& name, bool useAutoModeScope, std::int32_t switchPosition,
                      std::int32_t crossfadeTime, bool, bool) override {
    journal.push_back("recallSnapshot " + plat::toUtf8(name) + " " + std::to_string(useAutoModeScope) + " " +
                      std::to_string(switchPosition) + " " + std::to_string(crossfadeTime));
  }
  void deleteSnapshot(const std::wstring&) override {}
  void updateSnapshot(const std::wstring&) override {}
  bool renameSnapshot(std::wstring&) override { return false; }
  bool uaSnapshotExists(const std::wstring&) override { return false; }
  std::wstring copySnapshot(const std::wstring&) override { return L"notAvailable"; }
  std::wstring storeSnapshot() override { return {}; }
  void showFolder(std::wstring& folder) override { folder.clear(); }
  void storeCueSnapshot() override {}
  void storeCueList() override {}
  bool uaStorePending() const override { return false; }

  Journal journal;
};

// Every set of the attributes it listens to, as their values.
struct ValueLog final : zelk::AttributeEventSink {
  std::vector<std::int32_t> values;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    values.push_back(attribute.getValueAsLong());
  }
};

class CueGpioTest : public cuetest::CueFixture {
 protected:
  void SetUp() override {
    CueFixture::SetUp();
    virtualdesk::Bay& bay = virtualdesk::findVirtualDesk(host)->bays().add("Rovudivado 1");
    bay.getAttributes().add("TactronixMode", std::wstring());
    gpioRoot = gpio::createGPIORoot(*xml::findXml(host), program.mainDirectory() + L"\\system\\gpio\\");
    for (const char* kind : {"Pin In ", "Pin Out "}) {
      for (int pin = 1; pin <= 80; ++pin)
        gpioRoot->assignables().create(kind + std::to_string(pin));
    }
    host.add(lumnet);
    arrays = std::make_unique<staticautomation::CueListStatusArrays>(*snapshot, cues);
    gpio = std::make_unique<staticautomation::CueGpioControlImpl>(host, *gpioRoot, *arrays, cueListControl);
    lumnetControl = std::make_unique<staticautomation::LumnetControl>(host);
    blackout = std::make_unique<staticautomation::BlackoutEvent>(physicaldesk::findPhysicalDesk(host)->bays(),
                                                                 *status::findStatus(host));
    cueMediator = std::make_unique<staticautomation::CueMediator>(*gpio, snapshots, *lumnetControl, *blackout,
                                                                  globalAttribute("Gpio Global"));
    mediatorInUse = cueMediator.get();
  }
  void TearDown() override {
    cues.clear();
    cueMediator.reset();
    blackout.reset();
    gpio.reset();
    arrays.reset();
    gpioRoot.reset();
    CueFixture::TearDown();
  }

  // A cue of the cue list control, at the end of its table, with the input
  // pin and the switch given.
  staticautomation::CueControlImpl& gpioCue(std::int32_t inputPin = 0, bool gpiOn = true) {
    staticautomation::CueControlImpl& cue = addCue();
    cueListControl.cues.push_back(&cue);
    cue.setInputPin(inputPin);
    cue.setGPIEnable(gpiOn ? 1 : 0);
    return cue;
  }
  // The cue at that position becomes the page's current cue.
  void show(std::int32_t position) {
    arrays->publish(0);
    page("Current Index").setValue(position);
    gpio->cueListChanged();
  }
  zelk::Attribute& page(const char* name) { return cueListAttribute(name); }
  zelk::Attribute& globalAttribute(const char* name) {
    return snapshot->parameters().find("Cue Global Controls").getAttributes().find(name);
  }
  zelk::Attribute& pin(const char* kind, int number) {
    return gpioRoot->assignables().find(std::string(kind) + std::to_string(number)).getAttributes().find("Value");
  }
  void typeInputPin(const wchar_t* text) { page("GPI Virtual Pin").setValue(std::wstring(text)); }
  std::int32_t pinIsUsed() { return page("Pin Is Used").getValueAsLong(); }
  // The input port at that index of a new local GPIO card, routed by
  // function to the parameter given.
  gpio::GPIOPort& routedPort(std::size_t index, std::int32_t function, std::int32_t parameter) {
    if (card == nullptr) card = gpioRoot->addCard("GPIO", 0, 0, 16, 16);
    gpio::GPIOPort& port = card->ports().getAt(index);
    port.controls().find("Function").getAttributes().find("AudioValue").setValue(function);
    port.controls().find("Parameter").getAttributes().find("AudioValue").setValue(parameter);
    return port;
  }

  gpio::OwnedGPIO gpioRoot;
  gpio::GPIOCard* card = nullptr;
  zelktest::RecordingCueList cueListControl;
  zelktest::RecordingLumnet lumnet;
  RecordingSnapshotControl snapshots;
  std::unique_ptr<staticautomation::CueListStatusArrays> arrays;
  std::unique_ptr<staticautomation::CueGpioControlImpl> gpio;
  std::unique_ptr<staticautomation::LumnetControl> lumnetControl;
  std::unique_ptr<staticautomation::BlackoutEvent> blackout;
  std::unique_ptr<staticautomation::CueMediator> cueMediator;
};

TEST_F(CueGpioTest, PinsAreNumberedByTheirPlaceAmongTheAssignables) {
  EXPECT_EQ(gpio->inputPinCount(), 80u);
  EXPECT_EQ(gpio->outputPinCount(), 80u);
  // A cue's pin reaches the owner table through the mediator.
  staticautomation::CueControlImpl& cue = gpioCue(3);
  EXPECT_EQ(gpio->ownerOf(3), &cue);
  EXPECT_EQ(gpio->ownerOf(0), nullptr);
}

TEST_F(CueGpioTest, AnOwnedInputFiresItsCue) {
  const struct {
    std::int32_t global;
    bool gpiOn;
    bool fires;
  } cases[] = {{1, true, true}, {2, true, true}, {0, true, false}, {1, false, false}};
  staticautomation::CueControlImpl& cue = gpioCue(3);
  gpioCue(4);
  show(0);
  for (const auto& c : cases) {
    globalAttribute("Gpio Global").setValue(c.global);
    cue.setGPIEnable(c.gpiOn ? 1 : 0);
    cueListControl.calls.clear();
    pin("Pin In ", 3).setValue(std::int32_t{1});
    pin("Pin In ", 3).setValue(std::int32_t{0});
    pin("Pin In ", 5).setValue(std::int32_t{1});  // nobody's
    const Journal fired = c.fires ? Journal{"recallCueByName 1", "recallCueByName 1"} : Journal{};
    EXPECT_EQ(cueListControl.calls, fired) << "global " << c.global << " gpi " << c.gpiOn;
    // A switched-off cue keeps its pin.
    EXPECT_EQ(gpio->ownerOf(3), &cue);
  }
}

// Outside "Gpo Events" every change does nothing, input triggers included.
TEST_F(CueGpioTest, AnIndexOutsideTheArraysIgnoresEveryChange) {
  globalAttribute("Gpio Global").setValue(std::int32_t{1});
  staticautomation::CueControlImpl& cue = gpioCue(3);
  show(0);
  page("Current Index").setValue(std::int32_t{1});
  pin("Pin In ", 3).setValue(std::int32_t{1});
  typeInputPin(L"9");
  page("GPO On/Off").setValue(std::int32_t{1});
  EXPECT_TRUE(cueListControl.calls.empty());
  EXPECT_EQ(cue.inputPin(), 3);
  EXPECT_FALSE(cue.gpoEnable());
}

TEST_F(CueGpioTest, TypingAnotherCuesPinAsksBeforeItIsStolen) {
  staticautomation::CueControlImpl& other = gpioCue(5);
  staticautomation::CueControlImpl& current = gpioCue(2);
  show(1);
  EXPECT_EQ(page("GPI Virtual Pin").getValueAsString(), L"2");

  typeInputPin(L"5");
  EXPECT_EQ(pinIsUsed(), 1);
  EXPECT_EQ(current.inputPin(), 2);
  EXPECT_EQ(other.inputPin(), 5);
  EXPECT_EQ(gpio->ownerOf(5), &other);

  page("GPI Steal").setValue(std::int32_t{1});
  EXPECT_EQ(other.inputPin(), 0);
  EXPECT_EQ(current.inputPin(), 5);
  EXPECT_EQ(gpio->ownerOf(5), &current);
  EXPECT_EQ(gpio->ownerOf(2), nullptr);
  EXPECT_EQ(pinIsUsed(), 0);

  // Its own pin again is no conflict.
  typeInputPin(L"05");
  EXPECT_EQ(pinIsUsed(), 0);
  EXPECT_EQ(current.inputPin(), 5);
}

// A pin text is a pin only as a whole number up to the last pin; anything
// else, the empty text too, clears the cue's pin.
TEST_F(CueGpioTest, PinTexts) {
  const struct {
    const wchar_t* text;
    std::int32_t pin;
  } cases[] = {{L"7", 7}, {L"80", 80}, {L"81", 0}, {L"x", 0},  {L"", 0},
               {L"0", 0}, {L"-3", 0},  {L" 4", 0}, {L"4x", 0}, {L"99999999999", 0}};
  staticautomation::CueControlImpl& cue = gpioCue(1);
  show(0);
  for (const auto& c : cases) {
    typeInputPin(L"1");
    page("GPO Virtual Pin").setValue(std::wstring(L"1"));
    typeInputPin(c.text);
    page("GPO Virtual Pin").setValue(std::wstring(c.text));
    EXPECT_EQ(cue.inputPin(), c.pin) << plat::toUtf8(c.text);
    EXPECT_EQ(cue.outputPin(), c.pin) << plat::toUtf8(c.text);
    EXPECT_EQ(gpio->ownerOf(1), nullptr) << plat::toUtf8(c.text);
    EXPECT_EQ(gpio->ownerOf(c.pin), c.pin == 0 ? nullptr : &cue) << plat::toUtf8(c.text);
  }
}

TEST_F(CueGpioTest, TheOutputPulsesOnlyWhenEverySwitchIsOn) {
  const struct {
    std::int32_t global;
    bool preview, gpoOn;
    std::int32_t outputPin;
    bool pulses;
  } cases[] = {{1, false, true, 6, true}, {2, false, true, 6, false},  {0, false, true, 6, false},
               {1, true, true, 6, false}, {1, false, false, 6, false}, {1, false, true, 0, false}};
  staticautomation::CueControlImpl& cue = gpioCue();
  show(0);
  ValueLog output;
  pin("Pin Out ", 6).addEventSink(&output);
  for (const auto& c : cases) {
    globalAttribute("Gpio Global").setValue(c.global);
    cue.setGPOEnable(c.gpoOn ? 1 : 0);
    cue.setOutputPin(c.outputPin);
    output.values.clear();
    gpio->pulseOutput(c.preview);
    const std::vector<std::int32_t> pulse = c.pulses ? std::vector<std::int32_t>{1, 0} : std::vector<std::int32_t>{};
    EXPECT_EQ(output.values, pulse) << c.global << " " << c.preview << " " << c.gpoOn << " " << c.outputPin;
  }
  pin("Pin Out ", 6).removeEventSink(&output);
}

// The page shows the current cue: its pins with the ports they are wired
// to, and its switches; the switches and the venue go back into the cue.
TEST_F(CueGpioTest, ThePageShowsAndEditsTheCurrentCue) {
  routedPort(0, 5, 2);   // IP:LOC:GPI:A01 to input pin 3
  routedPort(1, 4, 2);   // an output function on an input port: no input
  routedPort(16, 4, 5);  // OP:LOC:GPO:A01 from output pin 6
  staticautomation::CueControlImpl& plain = gpioCue(0, false);
  staticautomation::CueControlImpl& cue = gpioCue(3, false);
  cue.setOutputPin(6);
  cue.setBlackout(1);
  cue.setLumnetEnable(1);
  cue.setLumnetVenue(9);
  show(1);
  EXPECT_EQ(page("GPI Virtual Pin").getValueAsString(), L"3");
  EXPECT_EQ(page("GPI Physical Pin").getValueAsString(), L"LOC:GPI:A01");
  EXPECT_EQ(page("GPO Virtual Pin").getValueAsString(), L"6");
  EXPECT_EQ(page("GPO Physical Pin").getValueAsString(), L"LOC:GPO:A01");
  EXPECT_EQ(page("GPI On/Off").getValueAsLong(), 0);
  EXPECT_EQ(page("Blackout").getValueAsLong(), 1);
  EXPECT_EQ(page("Lumnet Venue Enable").getValueAsLong(), 1);
  EXPECT_EQ(page("Lumnet Venue").getValueAsLong(), 9);
  EXPECT_EQ(gpio->inputPortText(7), L"");
  EXPECT_EQ(gpio->outputPortText(3), L"");

  page("GPI On/Off").setValue(std::int32_t{1});
  page("GPO On/Off").setValue(std::int32_t{1});
  page("Lumnet Venue").setValue(std::int32_t{12});
  page("Blackout").setValue(std::int32_t{0});
  EXPECT_TRUE(cue.gpiEnable());
  EXPECT_TRUE(cue.gpoEnable());
  EXPECT_EQ(page("Gpi Events").getValueAsLongArray(), (zelk::LongArray{0, 1}));
  EXPECT_EQ(page("Gpo Events").getValueAsLongArray(), (zelk::LongArray{0, 1}));
  EXPECT_EQ(page("Lumnet Venue Numbers").getValueAsLongArray(), (zelk::LongArray{1, 12}));
  EXPECT_EQ(page("Blackout Events").getValueAsLongArray(), (zelk::LongArray{0, 0}));
  EXPECT_FALSE(plain.gpiEnable());

  // Another cue: the page follows it; a pin without a port shows no port.
  show(0);
  typeInputPin(L"7");
  EXPECT_EQ(plain.inputPin(), 7);
  EXPECT_EQ(page("GPI Physical Pin").getValueAsString(), L"");
  EXPECT_EQ(page("GPO Virtual Pin").getValueAsString(), L"");
  // The GPIO page opened shows the ports again.
  page("GPI Physical Pin").setValue(std::wstring(L"stale"));
  virtualdesk::findVirtualDesk(host)
      ->bays()
      .find("Rovudivado 1")
      .getAttributes()
      .find("TactronixMode")
      .setValue(std::wstring(L"CueGpioTouch"));
  EXPECT_EQ(page("GPI Physical Pin").getValueAsString(), L"");
}

// Pins lose their owners one by one or all at once.
TEST_F(CueGpioTest, PinsAreReleased) {
  staticautomation::CueControlImpl& first = gpioCue(3);
  staticautomation::CueControlImpl& second = gpioCue(4);
  gpio->registerInputPin(3, &second);
  gpio->registerInputPin(0, &second);
  EXPECT_EQ(gpio->ownerOf(3), &first);
  EXPECT_EQ(gpio->ownerOf(0), nullptr);
  gpio->releaseInputPin(3);
  EXPECT_EQ(gpio->ownerOf(3), nullptr);
  EXPECT_NE(gpio->ownerOf(4), nullptr);
  gpio->clearInputPins();
  EXPECT_EQ(gpio->ownerOf(4), nullptr);
}

// "Gpio Global" off: recalls still recall snapshots and record input pins,
// never the venue or the blackout.
TEST_F(CueGpioTest, TheMediatorGatesTheDeviceEvents) {
  zelk::Attribute& active =
      status::findStatus(host)->categories().find("Desk").parameters().find("Blackout").getAttributes().find("Active");
  staticautomation::CueControlImpl& cue = gpioCue();
  cue.setSnapshotName(L"Bridge");
  cue.setCrossfadeEnable(1);
  cue.setSwitchPosition(2);
  cue.setCrossfadeTime(800);
  cue.setLumnetEnable(1);
  cue.setLumnetVenue(12);
  cue.setBlackout(1);
  const struct {
    std::int32_t global;
    std::vector<std::int32_t> venues;
    std::int32_t blackout;
  } cases[] = {{0, {}, 0}, {2, {}, 0}, {1, {12}, 1}};
  for (const auto& c : cases) {
    globalAttribute("Gpio Global").setValue(c.global);
    snapshots.journal.clear();
    lumnet.venues.clear();
    cue.setInputPin(10 + c.global);
    cue.recall(false);
    EXPECT_EQ(snapshots.journal, Journal{"recallSnapshot Bridge 0 2 800"}) << c.global;
    EXPECT_EQ(lumnet.venues, c.venues) << c.global;
    EXPECT_EQ(active.getValueAsLong(), c.blackout) << c.global;
    EXPECT_EQ(gpio->ownerOf(10 + c.global), &cue) << c.global;
  }
}

}  // namespace
