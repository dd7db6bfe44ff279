// Input records of kinds 1 to 5 reaching the physical desk: the decoding
// tables of each kind, the encoder sensitivity, and the desk lock.

#include <gtest/gtest.h>

#include "SurfaceFixture.h"
#include "rizeduzuvu/InputService.h"
#include "zelk/AttributeImpl.h"

namespace rizeduzuvutest {
namespace {

// Runs on a Di6 without hardware: reports are handed straight to a bay object, so no device or
// reading thread takes part.
class Input : public SurfaceFixture {
 protected:
  void SetUp() override {
    startHost(L"Di6");
    ASSERT_TRUE(startBays());
  }
  // The first fader bay and the control bay (ids 1 and 4, no hardware).
  rizeduzuvu::SurfaceBay& faderBay() { return *bays_->bays()[0]; }
  rizeduzuvu::SurfaceBay& controlBay() { return *bays_->bays()[3]; }

  // Finds the id that the mapping gave to an attribute by comparing addresses, so the tests need
  // not repeat the mapping's numbers. Throws if no element of the table leads to the attribute.
  static std::int16_t idOf(const rizeduzuvu::ElementTable& table, const zelk::Attribute& attribute) {
    for (const auto& [id, element] : table)
      if (element->attribute() == &attribute)
        return id;
    throw std::runtime_error("no element of " + attribute.getName());
  }
  // Hands one record to the bay as its reading thread would and lets the
  // main thread store the value.
  void feed(rizeduzuvu::SurfaceBay& bay, std::uint8_t kind, std::uint16_t value) {
    bay.handleReport(report({{kind, value}}), nullptr);
    // Decoding only queues the new value; without this the attribute would still show the old one.
    zelktest::pumpMessages();
  }
  zelk::Attribute& strip(int number, const std::string& collection, const std::string& name) {
    return attribute("PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip " + std::to_string(number) + "\\" + collection +
                     "\\" + name + "\\Attributes\\Value");
  }
};

// A kind 2 record has the state code in its top 4 bits and the id in the low 12; kind 4 has 3 bits
// of code and 13 of id. Code 0 means 1 and code 1 means 0, so for id 300 the kind 2 value 1 << 12
// | 300 = 0x112C stores 0.
TEST_F(Input, ButtonStateCodesSetTheirValues) {
  zelk::Attribute& on = strip(1, "Buttons", "ON");
  const auto id = static_cast<std::uint16_t>(idOf(faderBay().input.buttons, on));
  // 99 marks codes that store nothing: the attribute is set to 99 before each record and must
  // still hold it.
  const std::int32_t expected[16] = {1, 0, -1, 3, 2, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
  for (std::uint16_t code = 0; code < 16; ++code) {
    on.setValue(std::int32_t{99});
    feed(faderBay(), 2, static_cast<std::uint16_t>(code << 12 | id));
    EXPECT_EQ(on.getValueAsLong(), expected[code]) << "kind 2, code " << code;
  }
  for (std::uint16_t code = 0; code < 8; ++code) {
    on.setValue(std::int32_t{99});
    feed(faderBay(), 4, static_cast<std::uint16_t>(code << 13 | id));
    EXPECT_EQ(on.getValueAsLong(), code < 5 ? expected[code] : 99) << "kind 4, code " << code;
  }
  // A touch shares the buttons' decoding; an id without an element changes nothing.
  zelk::Attribute& touch = strip(2, "Touches", "FADER");
  feed(faderBay(), 2, static_cast<std::uint16_t>(idOf(faderBay().input.buttons, touch)));
  EXPECT_EQ(touch.getValueAsLong(), 1);
  on.setValue(std::int32_t{7});
  // Code 0 with id 4095. Had an element matched, the value would have become 1.
  feed(faderBay(), 2, 0x0FFF);
  EXPECT_EQ(on.getValueAsLong(), 7);
}

// Kind 1 carries a 12-bit position above a 4-bit id, kind 5 a 6-bit id above a 10-bit raw
// position, and kind 3 a signed step byte above an 8-bit id.
TEST_F(Input, FadersAndEncodersSetPositionsAndScaledSteps) {
  zelk::Attribute& fader = strip(4, "Faders", "FADER");
  const auto faderId = static_cast<std::uint16_t>(idOf(faderBay().input.faders, fader));
  // The literal record below depends on this id: 0xFFF3 is position 0xFFF = 4095 for fader 3.
  ASSERT_EQ(faderId, 3);
  feed(faderBay(), 1, 0xFFF3);
  EXPECT_EQ(fader.getValueAsLong(), 4095);
  // Raw 0 to 1023 is scaled to positions 0 to 519, not passed on as it is.
  for (const auto& [raw, position] : {std::pair{0, 0}, std::pair{512, 260}, std::pair{1023, 519}}) {
    feed(faderBay(), 5, static_cast<std::uint16_t>(faderId << 10 | raw));
    EXPECT_EQ(fader.getValueAsLong(), position) << "raw " << raw;
  }

  zelk::Attribute& encoder = strip(1, "Knobs", "ENCODER");
  const std::int16_t encoderId = idOf(faderBay().input.encoders, encoder);
  auto* knob = dynamic_cast<rizeduzuvu::DeskReadElementKnob*>(faderBay().input.encoders.at(encoderId).get());
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->sensitivity, 1.0);
  // The step byte 0xFD is -3, so sensitivity -4 gives 12. With 0.5 the product -1.5 is cut towards
  // zero to -1. A step of 0 is still stored, replacing the 99.
  for (const auto& [sensitivity, step, value] :
       {std::tuple{1.0, 0xFD, -3}, std::tuple{-4.0, 0xFD, 12}, std::tuple{-4.0, 0x01, -4}, std::tuple{0.5, 0xFD, -1},
        std::tuple{0.5, 0x00, 0}}) {
    knob->sensitivity = sensitivity;
    encoder.setValue(std::int32_t{99});
    feed(faderBay(), 3, static_cast<std::uint16_t>(step << 8 | encoderId));
    EXPECT_EQ(encoder.getValueAsLong(), value) << "sensitivity " << sensitivity << " step " << step;
  }
}

TEST_F(Input, LockedDeskDropsAllButTheUnlockKey) {
  zelk::Attribute& fader = strip(1, "Faders", "FADER");
  zelk::Attribute& on = strip(1, "Buttons", "ON");
  zelk::Attribute& menu = attribute("PhysicalDesk\\Bays\\Rovudivado 1\\Buttons\\MENU\\Attributes\\Value");
  const auto menuId = static_cast<std::uint16_t>(idOf(controlBay().input.buttons, menu));
  // The menu key's id is the only entry in the set of ids that the lock lets through.
  EXPECT_EQ(controlBay().lock.ignoreLock, std::set<std::uint16_t>{menuId});

  status("Desk", "Lock Desk", "Value").setValue(std::int32_t{1});
  // Position 100 for the fader. While the desk is locked it must be dropped, so the fader keeps
  // its initial 0.
  feed(faderBay(), 1, static_cast<std::uint16_t>(100 << 4 | idOf(faderBay().input.faders, fader)));
  feed(faderBay(), 2, static_cast<std::uint16_t>(idOf(faderBay().input.buttons, on)));
  feed(controlBay(), 2, menuId);
  EXPECT_EQ(fader.getValueAsLong(), 0);
  EXPECT_EQ(on.getValueAsLong(), 0);
  EXPECT_EQ(menu.getValueAsLong(), 1);

  status("Desk", "Lock Desk", "Value").setValue(std::int32_t{0});
  // The same record again: it takes effect only now that the lock is off.
  feed(faderBay(), 1, static_cast<std::uint16_t>(100 << 4 | idOf(faderBay().input.faders, fader)));
  EXPECT_EQ(fader.getValueAsLong(), 100);
}

class Ke1Input : public SurfaceFixture {};

// A kind 5 record on a locked Ke1 leaves the fader's value alone. The nudge of the motors is
// observed through the one pause of 21 ms that it makes.
TEST_F(Ke1Input, LockedWideFaderNudgesTheMotorFadersAndSetsNothing) {
  startHost(L"Ke1");
  ASSERT_TRUE(startBays());
  rizeduzuvu::SurfaceBay& bay = *bays_->bays()[0];
  zelk::Attribute& fader =
      attribute("PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1\\Faders\\FADER\\Attributes\\Value");
  zelk::Attribute& motor =
      attribute("PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1\\Motors\\FADER\\Attributes\\Value");
  ASSERT_NE(bay.extFaders, nullptr);
  // Gives the motor a position of its own to hold while the locked fader is moved.
  motor.setValue(std::int32_t{260});
  status("Desk", "Lock Desk", "Value").setValue(std::int32_t{1});
  // Pauses made up to here, such as any during the start, must not be counted.
  const std::size_t before = pauseCount();
  // Stays -1 if the mapping has no such fader, which the assertion after the loop catches before
  // the id is shifted into a record.
  std::int16_t id = -1;
  for (const auto& [key, element] : bay.input.faders)
    if (element->attribute() == &fader)
      id = key;
  ASSERT_GE(id, 0);
  bay.handleReport(report({{5, static_cast<std::uint16_t>(id << 10 | 512)}}), nullptr);
  zelktest::pumpMessages();
  EXPECT_EQ(fader.getValueAsLong(), 0);
  ASSERT_EQ(pauseCount(), before + 1);
  EXPECT_EQ(pauses_.back(), std::chrono::milliseconds(21));
}

// The service's bay decodes a whole report into the caller's attributes, each
// value stored once the main thread runs its messages; empty and status
// records set nothing.
TEST(InputService, ReportReachesTheCallersAttributes) {
  // All start at -1, which none of the records below would store, so an untouched attribute can be
  // told from a written one.
  AttributeLongImpl<1> fader{"Value", -1};
  AttributeLongImpl<1> button{"Value", -1};
  AttributeLongImpl<1> knob{"Value", -1};
  AttributeLongImpl<1> untouched{"Value", -1};
  const auto input = rizeduzuvu::createInputService();
  input->addControl(rizeduzuvu::InputControl::fader, 3, fader);
  input->addControl(rizeduzuvu::InputControl::button, 300, button);
  input->addControl(rizeduzuvu::InputControl::tactronixKnob, 7, knob);
  input->addControl(rizeduzuvu::InputControl::button, 5, untouched);
  // The fader occurs twice, at 100 and then 200, and the later record wins. The kind 0 record
  // carries 5, the id of the untouched button, to show that its value is not read as a button.
  // 0xFD07 is step -3 for knob 7.
  input->decodeReport(report({{1, 100 << 4 | 3}, {0, 5}, {2, 300}, {6, 0x0114}, {3, 0xFD07}, {1, 200 << 4 | 3}}));
  EXPECT_EQ(fader.getValueAsLong(), -1) << "stored on the main thread, not by the decode";
  zelktest::pumpMessages();
  EXPECT_EQ(fader.getValueAsLong(), 200);
  EXPECT_EQ(button.getValueAsLong(), 1);
  EXPECT_EQ(knob.getValueAsLong(), -3);
  EXPECT_EQ(untouched.getValueAsLong(), -1);
  // Code 1 would store 0 in the button. With its last byte gone the report has 59 bytes, and the 1
  // from before must stay, although the record itself is complete.
  std::vector<std::uint8_t> shortReport = report({{2, 1 << 12 | 300}});
  shortReport.pop_back();
  input->decodeReport(shortReport);
  zelktest::pumpMessages();
  EXPECT_EQ(button.getValueAsLong(), 1) << "a short report is dropped";
}

}  // namespace
}  // namespace rizeduzuvutest
