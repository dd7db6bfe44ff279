// The send gate, the link evaluation of a module and its front panel, on
// status values of the test's own and timers ticked by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Q47Communication.h"
#include "Q47Frontpanel.h"
#include "Q47SerialData.h"
#include "Q47Status.h"
#include "events/Events.h"
#include "zelk/CollectionImpl.h"
#include "zelktest/manual_events.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps a copy of the raw bytes only. Texts and log messages are dropped, so the number of frames
// is the number of successful sends.
class SentFrames final : public events::DataEventSink {
 public:
  void onData(const events::LogmessageData&) override {}
  void onData(const events::StringData&) override {}
  void onData(const events::Data& data) override { frames.push_back(data.bytes); }
  std::vector<Bytes> frames;
};

// 0 closes the gate, 1 opens it, and -1 keeps what was there, so the two steps with -1 expect
// different results. A closed gate makes send return false and no frame reaches the sink.
TEST(Q47SendGate, FollowsSendCoreStatusAndMinusOneLeavesItAsItIs) {
  zelktest::ManualEvents events;
  auto& receive = *events.events().dataEvents().create("Q47DataReceive");
  auto& send = *events.events().dataEvents().create("Q47DataSend");
  AttributesImpl<1> core;
  auto& sendCoreStatus = core.add("SendCoreStatus", std::int32_t{-1});
  q47::Q47SerialData serial(receive, send, sendCoreStatus);
  SentFrames sent;
  send.addEventSink(&sent);

  struct Step {
    std::int32_t value;
    bool open;
  };
  // The attribute is still at its first value, -1, and has not changed yet, so this checks the
  // state the constructor sets.
  EXPECT_TRUE(serial.send(q47::Q47ReqWellnessMessage(0)));  // open when built
  for (Step step : {Step{0, false}, Step{-1, false}, Step{1, true}, Step{-1, true}, Step{0, false}}) {
    sendCoreStatus.setValue(step.value);
    EXPECT_EQ(serial.send(q47::Q47ReqWellnessMessage(0)), step.open) << step.value;
  }
  // One frame from before the loop and one each from the steps 1 and the -1 after it.
  EXPECT_EQ(sent.frames.size(), 3U);
  EXPECT_EQ(sent.frames.front(), (Bytes{0x80, 0x01, 0x78, 0xC6}));
  // The recorder is declared last and so destroyed first; the event must not keep a pointer to it.
  send.removeEventSink(&sent);
}

// Both directions go into one list, so that a test checks their order as well as their number.
class LinkRecorder final : public q47::Q47CommunicationEvents {
 public:
  void connected(std::uint8_t module) override { seen.push_back("up " + std::to_string(module)); }
  void disconnected(std::uint8_t module) override { seen.push_back("down " + std::to_string(module)); }
  std::vector<std::string> seen;
};

// The references are bound while the fixture is built, in the order of declaration, so status_ has
// to stay in front of them.
class Q47Link : public testing::Test {
 protected:
  AttributesImpl<1> status_;
  zelk::Attribute& communication_ = status_.add("Communication", std::int32_t{-1});
  zelk::Attribute& modules_ = status_.add("Q47 Communication", zelk::LongArray(7, 0));
  zelk::Attribute& firstSnapshot_ = status_.add("Value", std::int32_t{0});
  LinkRecorder listener_;

  // The attribute holds the values of all seven modules and is set as a whole. A link therefore
  // hears of changes to other modules too and has to pick out its own element.
  void setModule(std::size_t module, std::int32_t value) {
    zelk::LongArray values = modules_.getValueAsLongArray();
    values[module] = value;
    modules_.setValue(values);
  }
};

// The module's element is already 1 when the snapshot arrives. The snapshot's own change must
// start the evaluation, because the element does not change again.
TEST_F(Q47Link, NothingIsDecidedBeforeTheFirstSnapshot) {
  q47::Q47Communication link(2, communication_, modules_, firstSnapshot_);
  link.setListener(&listener_);
  setModule(2, 1);
  EXPECT_EQ(communication_.getValueAsLong(), -1);
  EXPECT_TRUE(listener_.seen.empty());
  firstSnapshot_.setValue(std::int32_t{1});
  EXPECT_EQ(communication_.getValueAsLong(), 1);
  EXPECT_EQ(listener_.seen, (std::vector<std::string>{"up 2"}));
  link.setListener(nullptr);
}

TEST_F(Q47Link, UpDownDownReportsEachChangeOnceAndANeverSeenModuleIsNotLost) {
  // Set before the link is built, so no change of it follows: the link has to read the value it
  // finds.
  firstSnapshot_.setValue(std::int32_t{1});
  q47::Q47Communication link(0, communication_, modules_, firstSnapshot_);
  link.setListener(&listener_);
  // Wakes the link while its own element is still 0. As module 0 has never been up, this is no
  // loss: nothing is reported and the value stays at -1.
  setModule(3, 1);  // another module's element
  EXPECT_TRUE(listener_.seen.empty());
  EXPECT_EQ(communication_.getValueAsLong(), -1);
  setModule(0, 1);
  setModule(0, 0);
  // Wakes the link once more while module 0 is still down, which must not give a second "down 0".
  setModule(3, 0);
  EXPECT_EQ(listener_.seen, (std::vector<std::string>{"up 0", "down 0"}));
  EXPECT_EQ(communication_.getValueAsLong(), 0);
  setModule(0, 1);
  EXPECT_EQ(listener_.seen.back(), "up 0");
  // After a resume the module is waited for again: a link already up is
  // reported once more, a link down not at all.
  link.toWait();
  // The listener has seen up, down and up, three entries. Since toWait the module counts as not
  // yet seen, so its loss adds no fourth.
  setModule(0, 0);
  EXPECT_EQ(listener_.seen.size(), 3U);
  link.setListener(nullptr);
}

class RestartRecorder final : public q47::Q47FrontpanelEvents {
 public:
  void moduleRestarted(std::uint8_t module) override { restarts.push_back(module); }
  std::vector<std::uint8_t> restarts;
};

// Holds the values a front panel writes, all starting at -1, and a timer that moves only when a
// test ticks it. The timer belongs to events_; timer_ only points to it.
class Q47FrontPanel : public testing::Test {
 protected:
  Q47FrontPanel() {
    timer_ = events_.events().timerEvents().create("Q47FrontPanelUpdate", 250);
    status_.add("Power Supplies", zelk::LongArray{-1, -1});
    for (const char* name : {"Voltage Digital", "Voltage Analog", "Fan"})
      status_.add(name, std::int32_t{-1});
  }
  std::int32_t value(const char* name) { return status_.find(name).getValueAsLong(); }

  zelktest::ManualEvents events_;
  events::TimerEvent* timer_ = nullptr;
  AttributesImpl<1> status_;
  RestartRecorder restarts_;
};

// Good news counts at once, while a fault has to last for eight ticks. The analog voltage
// therefore shows 1 after the first reply, and the digital one keeps its old value until the count
// is full.
TEST_F(Q47FrontPanel, AVoltageFaultShowsOnTheEighthTickAndAGoodReplyClearsIt) {
  q47::Q47Frontpanel panel(0, status_, *timer_);
  panel.setListener(&restarts_);
  panel.status(Bytes{0x03, 0x00});  // running, digital fault
  EXPECT_EQ(value("Voltage Digital"), -1);
  EXPECT_EQ(value("Voltage Analog"), 1);
  for (int tick = 1; tick <= 7; ++tick) {
    events_.tick("Q47FrontPanelUpdate");
    // Repeating the faulty reply must not restart the count, or the eighth tick would never be
    // reached.
    panel.status(Bytes{0x03, 0x00});
    EXPECT_EQ(value("Voltage Digital"), -1) << tick;
  }
  // The tick itself writes the 0; no further reply is needed.
  events_.tick("Q47FrontPanelUpdate");
  EXPECT_EQ(value("Voltage Digital"), 0);
  panel.status(Bytes{0x01, 0x00});
  EXPECT_EQ(value("Voltage Digital"), 1);
  // The good reply has cleared the seven or more ticks gathered before, so one tick after a new
  // fault changes nothing.
  panel.status(Bytes{0x03, 0x00});
  events_.tick("Q47FrontPanelUpdate");
  EXPECT_EQ(value("Voltage Digital"), 1) << "the count starts again";
  EXPECT_TRUE(restarts_.restarts.empty());
}

TEST_F(Q47FrontPanel, PowerSuppliesFanAndRestart) {
  q47::Q47Frontpanel panel(0, status_, *timer_);
  panel.setListener(&restarts_);
  // Supply 1 present and fine, supply 2 present and failed; fan bits 0 and 1
  // equal: the fan keeps its value.
  panel.status(Bytes{0x01 | 0x08 | 0x20 | 0x40, 0x03});
  EXPECT_EQ(status_.find("Power Supplies").getValueAsLongArray(), (zelk::LongArray{1, 0}));
  EXPECT_EQ(value("Fan"), -1);
  // With the supply bits clear both supplies return to -1, absent, instead of keeping 1 and 0. Fan
  // bits 0 and 1 now differ, so the fan is evaluated.
  panel.status(Bytes{0x01, 0x01});
  EXPECT_EQ(status_.find("Power Supplies").getValueAsLongArray(), (zelk::LongArray{-1, -1}));
  EXPECT_EQ(value("Fan"), 1);
  panel.status(Bytes{0x01, 0x01 | 0x08});
  EXPECT_EQ(value("Fan"), 0);
  // Bit 0 of the first byte is the running bit; a reply without it is reported as a restart, with
  // the module's number.
  panel.status(Bytes{0x00, 0x00});
  EXPECT_EQ(restarts_.restarts, (std::vector<std::uint8_t>{0}));
  // The running bit is clear here as well, so only the length of three bytes keeps this from
  // counting as a second restart.
  panel.status(Bytes{0x00, 0x00, 0x00});  // not a front-panel reply
  EXPECT_EQ(restarts_.restarts.size(), 1U);

  // A stage box's fan is fine with bit 3 set and bit 4 clear.
  q47::Q47Frontpanel stagebox(4, status_, *timer_);
  stagebox.status(Bytes{0x01, 0x01 | 0x08});
  EXPECT_EQ(value("Fan"), 1);
  stagebox.status(Bytes{0x01, 0x01});
  EXPECT_EQ(value("Fan"), 0);
}

// Steps one item through its life. The values put in first (5, 7, "x") all differ from the initial
// ones, so that what the constructor writes can be seen.
TEST(Q47ModuleStatus, HealthyOnlyWhileConnectedAndEveryPartIsFine) {
  AttributesImpl<1> item;
  item.add("Status", std::int32_t{5});
  item.add("Card Types", zelk::StringArray(12, L"x"));
  item.add("Card States", zelk::StringArray(12, L"x"));
  for (const char* name : {"Card Ids", "Card Inputs", "Card Outputs", "Card Width"})
    item.add(name, zelk::LongArray(12, 7));
  item.add("Power Supplies", zelk::LongArray{1, 1});
  for (const char* name : {"Voltage Digital", "Voltage Analog", "Fan", "Communication", "GPIO Id", "GPIO Inputs",
                           "GPIO Outputs", "GPIO Width"})
    item.add(name, std::int32_t{7});
  item.add("GPIO Type", std::wstring(L"x"));
  item.add("GPIO State", std::wstring(L"x"));
  AttributesImpl<1> core;
  auto& coreStatus = core.add("Status", std::int32_t{-1});
  // Held by pointer so that the object can be destroyed while the item is still there to be looked
  // at.
  auto status = std::make_unique<q47::Q47Status>(item, &coreStatus);
  auto value = [&](const char* name) { return item.find(name).getValueAsLong(); };
  EXPECT_EQ(value("Status"), -1);
  EXPECT_EQ(item.find("Card Width").getValueAsLongArray(), zelk::LongArray(12, 1)) << "initial values written";
  EXPECT_EQ(item.find("Power Supplies").getValueAsLongArray(), (zelk::LongArray{-1, -1}));

  item.find("Card States").setValue(zelk::StringArray(12, L"ok"));
  EXPECT_EQ(value("Status"), -1) << "healthy, not connected yet";
  // The only change that turns -1 into 1: nothing was at fault before, only the connection was
  // missing.
  item.find("Communication").setValue(std::int32_t{1});
  EXPECT_EQ(value("Status"), 1);
  // One bad slot out of twelve is enough for 0.
  zelk::StringArray states(12, L"ok");
  states[4] = L"error";
  item.find("Card States").setValue(states);
  EXPECT_EQ(value("Status"), 0);
  item.find("Card States").setValue(zelk::StringArray(12, L"blocked"));
  EXPECT_EQ(value("Status"), 1);
  item.find("Power Supplies").setValue(zelk::LongArray{});
  EXPECT_EQ(value("Status"), 0) << "no power supply reported at all";
  // One supply at -1 does not count as failed; only a 0 or an empty list does.
  item.find("Power Supplies").setValue(zelk::LongArray{1, -1});
  EXPECT_EQ(value("Status"), 1);
  coreStatus.setValue(std::int32_t{0});
  EXPECT_EQ(value("Status"), 0) << "the core's own status";
  // The core is put right first, so that the 0 below comes from the fan alone.
  coreStatus.setValue(std::int32_t{1});
  item.find("Fan").setValue(std::int32_t{0});
  EXPECT_EQ(value("Status"), 0);

  // The destructor writes the initial values again with its sinks already removed, so "Status"
  // ends at -1 and not at a newly evaluated value.
  status.reset();
  EXPECT_EQ(value("Status"), -1);
  EXPECT_EQ(value("Communication"), -1);
  EXPECT_EQ(item.find("Card States").getValueAsStringArray(), zelk::StringArray(12));
}

}  // namespace
