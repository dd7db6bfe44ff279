// The GPIO screen's lists: the row order, the selection and the edit row,
// the edits going to the shown location's ports only, the parameter reset
// and limit, and the held keys' accelerating repeat.

#include <gtest/gtest.h>

#include "platform/text.h"
#include "signaling_fixture.h"

namespace signalingtest {
namespace {

using Texts = std::vector<std::string>;

class SignalingLists : public SignalingFixture {
 protected:
  std::string editText(const std::string& kind, const std::string& name) {
    return plat::toUtf8(edit(kind, name).getValueAsString());
  }
};

TEST_F(SignalingLists, RowsFollowTheNamesAndTheSelectionStaysOnARow) {
  startSignaling();
  // Added in falling order of their names.
  addCard(3, 12, 1, 0);
  addCard(1, 12, 1, 0);
  addCard(2, 12, 1, 0);
  EXPECT_EQ(texts("GPI Stagebox", "Pin"), (Texts{"IP:R01:GPI:01", "IP:R02:GPI:01", "IP:R03:GPI:01"}));
  configure("IP:R03:GPI:01", kChMute, 2, kBoth, kPositive, 20);
  EXPECT_EQ(texts("GPI Stagebox", "Function"), (Texts{"", "", "CH MUTE"}));
  EXPECT_EQ(texts("GPI Stagebox", "Parameter"), (Texts{"", "", "3"}));
  EXPECT_EQ(texts("GPI Stagebox", "Edge"), (Texts{"Rising", "Rising", "Both"}));
  EXPECT_EQ(column("GPI Stagebox", "Time").getValueAsLongArray(), (zelk::LongArray{0, 0, 20}));
  EXPECT_EQ(column("GPI Stagebox", "On/Off").getValueAsLongArray(), (zelk::LongArray{0, 0, 1}));

  // The last row selected, then its port goes: the selection moves to the new last row.
  screen().setValue(std::wstring(L"Stagebox"));
  column("GPI Stagebox", "CurrentSelection").setValue(std::int32_t{2});
  EXPECT_EQ(editText("GPI", "PinString"), "IP:R03:GPI:01");
  EXPECT_EQ(editText("GPI", "FunctionString"), "CH MUTE");
  EXPECT_EQ(edit("GPI", "Function").getValueAsLong(), kChMute);
  EXPECT_EQ(edit("GPI", "Parameter").getValueAsLong(), 2);
  gpio->gpio().removeCard("GPIO", 3, 12);
  EXPECT_EQ(column("GPI Stagebox", "CurrentSelection").getValueAsLong(), 1);
  EXPECT_EQ(editText("GPI", "PinString"), "IP:R02:GPI:01");
  EXPECT_EQ(editText("GPI", "FunctionString"), "");
}

TEST_F(SignalingLists, EditsGoToTheSelectedPortOfTheShownLocation) {
  startSignaling();
  addCard(0, 0, 1, 0);
  addCard(1, 12, 1, 0);
  screen().setValue(std::wstring(L"Stagebox"));
  column("GPI Stagebox", "CurrentSelection").setValue(std::int32_t{0});
  edit("GPI", "On/Off").setValue(std::int32_t{1});
  edit("GPI", "Function").setValue(kChMute);
  edit("GPI", "Edge").setValue(kBoth);
  edit("GPI", "Time").setValue(std::int32_t{50});
  edit("GPI", "Parameter").setValue(std::int32_t{3});
  EXPECT_EQ(control("IP:R01:GPI:01", "Function").getValueAsLong(), kChMute);
  EXPECT_EQ(control("IP:R01:GPI:01", "Parameter").getValueAsLong(), 3);
  EXPECT_EQ(control("IP:R01:GPI:01", "Edge").getValueAsLong(), kBoth);
  EXPECT_EQ(control("IP:R01:GPI:01", "Time").getValueAsLong(), 50);
  EXPECT_EQ(editText("GPI", "ParameterString"), "4");
  EXPECT_EQ(editText("GPI", "EdgeString"), "Both");
  EXPECT_EQ(editText("GPI", "PolarityString"), "Negative");
  for (const char* name : {"On/Off", "Function", "Parameter", "Edge", "Time"}) {
    EXPECT_EQ(control("IP:LOC:GPI:A01", name).getValueAsLong(), 0) << name;
  }

  // A parameter above the table's last index is limited, in the port and in the edit row.
  edit("GPI", "Parameter").setValue(std::int32_t{9});
  EXPECT_EQ(control("IP:R01:GPI:01", "Parameter").getValueAsLong(), 4);
  EXPECT_EQ(edit("GPI", "Parameter").getValueAsLong(), 4);
  // A new function sets the parameter back to 0, there and in the port.
  edit("GPI", "Function").setValue(std::int32_t{0});
  EXPECT_EQ(control("IP:R01:GPI:01", "Function").getValueAsLong(), 0);
  EXPECT_EQ(control("IP:R01:GPI:01", "Parameter").getValueAsLong(), 0);
  EXPECT_EQ(edit("GPI", "Parameter").getValueAsLong(), 0);

  // With the other location shown, the edits go to its selected port only (a selection beyond the
  // list is taken back to its last row first).
  screen().setValue(std::wstring(L"Local I/O"));
  column("GPI Local I/O", "CurrentSelection").setValue(std::int32_t{5});
  EXPECT_EQ(column("GPI Local I/O", "CurrentSelection").getValueAsLong(), 0);
  EXPECT_EQ(editText("GPI", "PinString"), "IP:LOC:GPI:A01");
  edit("GPI", "Time").setValue(std::int32_t{70});
  EXPECT_EQ(control("IP:R01:GPI:01", "Time").getValueAsLong(), 50);
  EXPECT_EQ(control("IP:LOC:GPI:A01", "Time").getValueAsLong(), 70);
}

TEST_F(SignalingLists, AHeldKeyMovesFasterAndFasterUntilReleased) {
  startSignaling();
  addCard(0, 0, 16, 0);
  addCard(0, 1, 16, 0);
  zelk::Attribute& selection = column("GPI Local I/O", "CurrentSelection");
  key("GPI Local I/O Down").setValue(std::int32_t{1});
  EXPECT_EQ(selection.getValueAsLong(), 1);
  key("GPI Local I/O Down").setValue(std::int32_t{2});
  std::vector<std::int32_t> moves;
  for (int tick = 0; tick < 5; ++tick) {
    const std::int32_t before = selection.getValueAsLong();
    events.tick("AutoScroll::Update");
    moves.push_back(selection.getValueAsLong() - before);
  }
  EXPECT_EQ(moves, (std::vector<std::int32_t>{1, 2, 2, 3, 3}));
  key("GPI Local I/O Down").setValue(std::int32_t{0});
  const std::int32_t stopped = selection.getValueAsLong();
  events.tick("AutoScroll::Update");
  EXPECT_EQ(selection.getValueAsLong(), stopped);
  // Up at the top stays at row 0; held, it stops at the first row too.
  key("GPI Local I/O Up").setValue(std::int32_t{2});
  for (int tick = 0; tick < 8; ++tick)
    events.tick("AutoScroll::Update");
  EXPECT_EQ(selection.getValueAsLong(), 0);
  key("GPI Local I/O Up").setValue(std::int32_t{1});
  EXPECT_EQ(selection.getValueAsLong(), 0);
}

}  // namespace
}  // namespace signalingtest
