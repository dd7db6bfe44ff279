// The road of a GPIO cue trigger up to the assignable pin, with the racks'
// programs beside a console run in-process on the built program folder, in
// the private network namespace of scripts/netns: a Di6 whose racks answer
// through ZelkCoreSim, a Ke1 whose rack ZelkIoRack answers on a
// pseudo-terminal. With "First Snapshot Applied" set the local unit's GPIO
// card appears; its first input port is switched on and given "VIRTUAL GPI"
// with the parameter 2, and the rack's command "gpi 0 1 1" (closing that
// contact) changes "GPIO"\"Assignables"\"Pin In 3". The second of two
// cues owns that pin with its GPI switch on: with "Gpio Global" 0 the change
// recalls nothing, with "Gpio Global" 1 the contact's next closing makes
// that cue the current one.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cuelist/CueList.h"
#include "gpio/GPIO.h"
#include "platform/text.h"
#include "staticautomation/StaticAutomation.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_process.h"
#include "zelktest/road_test.h"

namespace {

using namespace std::chrono_literals;
using zelktest::fileText;

// A full start under the sanitizers takes some seconds; the limits only
// guard against a hang.
constexpr auto kCardLimit = 120s;
constexpr auto kPinLimit = 30s;
// "VIRTUAL GPI": the GPI function that drives an assignable input pin.
constexpr std::int32_t kVirtualGpi = 5;

// Counts the sets of the attribute it listens to.
struct SetCounter final : zelk::AttributeEventSink {
  int sets = 0;
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++sets; }
};

class CueGpioRoad : public zelktest::RoadTest {
 protected:
  CueGpioRoad() : RoadTest("cue-gpio-road") {}
  void TearDown() override {
    if (pin_ != nullptr) pin_->removeEventSink(&counter_);
    RoadTest::TearDown();
  }

  // The model's racks and core, and the host, without the surface.
  void start(const char* model) {
    ASSERT_NO_FATAL_FAILURE(startRoad({model, zelkhost::StartSwitch::splash, /*surface=*/false}));
    gpio_ = gpio::findGPIO(host_->plugins());
    ASSERT_NE(gpio_, nullptr);
  }

  // The first input port of the local unit's GPIO card; null before the card is there.
  gpio::GPIOPort* localInput() {
    std::unique_ptr<zelk::DynamicCollectionIterator<gpio::GPIOCard>> card(gpio_->cards().iterator());
    for (; !card->atEnd(); card->next()) {
      if (card->current()->getName().find(":LOC:") == std::string::npos) continue;
      gpio::GPIOPorts& ports = card->current()->ports();
      for (std::size_t i = 0; i < ports.getCount(); ++i) {
        if (ports.getAt(i).getName().find("IP") != std::string::npos) return &ports.getAt(i);
      }
    }
    return nullptr;
  }

  void send(const std::string& line) { EXPECT_TRUE(racks_->send(line)) << line; }

  // The whole road on the started host.
  void aClosedContactReachesThePin() {
    zelk::Attribute* first =
        host_->getAttribute("Status\\Categories\\Snapshot\\Parameters\\First Snapshot Applied\\Attributes\\Value");
    ASSERT_NE(first, nullptr);
    first->setValue(std::int32_t{1});
    gpio::GPIOPort* port = nullptr;
    ASSERT_TRUE(zelktest::pumpUntil([&] { return (port = localInput()) != nullptr; }, kCardLimit))
        << "no local GPIO card came";
    port->controls().find("On/Off").getAttributes().find("AudioValue").setValue(std::int32_t{1});
    port->controls().find("Function").getAttributes().find("AudioValue").setValue(kVirtualGpi);
    port->controls().find("Parameter").getAttributes().find("AudioValue").setValue(std::int32_t{2});
    pin_ = &gpio_->assignables().find("Pin In 3").getAttributes().find("Value");
    pin_->addEventSink(&counter_);
    zelktest::pumpMessages();
    counter_.sets = 0;

    // The second of two cues owns pin 3, its GPI switch on.
    cuelist::CueList* cueList = cuelist::findCueList(host_->plugins());
    staticautomation::CueListControl* control = staticautomation::findCueListControl(host_->plugins());
    ASSERT_NE(cueList, nullptr);
    ASSERT_NE(control, nullptr);
    cueList->addCue(1.0, L"notAvailable");
    cueList->addCue(2.0, L"notAvailable");
    ASSERT_NE(control->cueAt(1), nullptr);
    control->cueAt(1)->setInputPin(3);
    control->cueAt(1)->setGPIEnable(1);
    control->cueListChanged(0);  // the cue list's arrays show the two cues
    zelk::Attribute& current =
        *host_->getAttribute("Status\\Categories\\Snapshot\\Parameters\\Cue List\\Attributes\\Current Index");
    zelk::Attribute& gpioGlobal =
        *host_->getAttribute("Status\\Categories\\Snapshot\\Parameters\\Cue Global Controls\\Attributes\\Gpio Global");
    current.setValue(std::int32_t{0});

    // With "Gpio Global" 0 the closed contact reaches the pin and fires no cue.
    gpioGlobal.setValue(std::int32_t{0});
    zelk::Attribute& contact = port->getAttributes().find("Contact");
    const std::int32_t open = contact.getValueAsLong();
    send("gpi 0 1 1");
    EXPECT_TRUE(zelktest::pumpUntil([&] { return contact.getValueAsLong() != open; }, kPinLimit))
        << port->getName() << " stays " << open;
    EXPECT_TRUE(zelktest::pumpUntil([&] { return counter_.sets > 0; }, kPinLimit)) << port->getName();
    EXPECT_NE(fileText(racks_->rackOutput()).find("command: gpi 0 1 1"), std::string::npos);
    EXPECT_EQ(current.getValueAsLong(), 0);
    // With "Gpio Global" 1 the contact, opened and closed again, recalls the
    // pin's cue (the input toggles its pin on each closing).
    gpioGlobal.setValue(std::int32_t{1});
    send("gpi 0 1 0");
    EXPECT_TRUE(zelktest::pumpUntil([&] { return contact.getValueAsLong() == open; }, kPinLimit));
    const int sets = counter_.sets;
    send("gpi 0 1 1");
    EXPECT_TRUE(zelktest::pumpUntil([&] { return counter_.sets > sets; }, kPinLimit)) << port->getName();
    EXPECT_TRUE(zelktest::pumpUntil([&] { return current.getValueAsLong() == 1; }, kPinLimit))
        << "the pin's cue was not recalled";
  }

  gpio::GPIO* gpio_ = nullptr;
  zelk::Attribute* pin_ = nullptr;
  SetCounter counter_;
};

// The Di6's racks stand behind its core: ZelkCoreSim is both.
TEST_F(CueGpioRoad, Di6ThroughTheSimulatedCore) {
  ASSERT_NO_FATAL_FAILURE(start("di6"));
  aClosedContactReachesThePin();
}

// The Ke1's rack on a pseudo-terminal, its core behind the FTDI interface.
TEST_F(CueGpioRoad, Ke1ThroughTheRackOnAPseudoTerminal) {
  ASSERT_NO_FATAL_FAILURE(start("ke1"));
  aClosedContactReachesThePin();
}

}  // namespace
