// The serial link with its thread "Q47 Thread": the events service's
// "Q47DataSend" reaching a simulated rack, the rack's frames fired on
// "Q47DataReceive" under the port's address, the port following the SPI
// link, and the thread's failures: an exception, a stop or a hibernation
// that the thread cannot answer in time.

#include <gtest/gtest.h>

#include <mutex>

#include "Q47TestSupport.h"
#include "UsbTestSupport.h"
#include "coredriver/CoreStatus.h"
#include "coredriverusb/Q47Communication.h"
#include "events/DataEvent.h"
#include "events/Events.h"
#include "messagelog/MessageLog.h"
#include "platform/event.h"
#include "zelktest/manual_events.h"
#include "zelktest/message_pump.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using coredriver::CoreStatus;
using coredriverusb::Q47Communication;
using zelktest::pumpUntil;

// Only the Data overload records anything. The list has no lock, unlike MessageRecorder, so the
// events have to arrive on the thread that reads it.
class ReceiveSink final : public events::DataEventSink {
 public:
  void onData(const events::LogmessageData&) override {}
  void onData(const events::StringData&) override {}
  void onData(const events::Data& data) override { frames.push_back(data.bytes); }
  std::vector<Bytes> frames;
};

// The link reports from its own thread as well as from the caller's, hence the lock. Each message
// is kept as one string, type, category and text, so a test can compare the whole log including
// its order.
struct MessageRecorder {
  void post(std::int32_t type, const std::wstring& category, const std::wstring& text) {
    std::lock_guard<std::mutex> guard(lock);
    messages.push_back(std::to_wstring(type) + L" " + category + L": " + text);
  }
  // Returns a copy made under the lock, so the caller can compare it while the link thread goes on
  // posting.
  std::vector<std::wstring> all() {
    std::lock_guard<std::mutex> guard(lock);
    return messages;
  }
  std::mutex lock;
  std::vector<std::wstring> messages;
};

// Gives the link everything it needs from outside through a context: attributes, events, message
// log, a source of simulated racks and a ticker that the test fires by hand. Each test creates its
// link locally, so the link is gone before the members it refers to.
class Q47CommunicationTest : public ::testing::Test {
 protected:
  Q47CommunicationTest() {
    zelk::Attributes& a = tree_.getAttributes();
    for (const char* name : {"SPI Communication", "Q47Int Communication", "Q47Service", "Q47BackService",
                             "Q47Ext Communication"}) {
      a.add(name, std::wstring());
    }
    a.add("Status", std::int32_t{0});
    a.add("Q47 Communication", zelk::LongArray{});
    // The attributes above have to exist by now, because this is where the status looks them up.
    status_.init(tree_.lookup());
    send_ = events_.events().dataEvents().create("Q47DataSend");
    receive_ = events_.events().dataEvents().create("Q47DataReceive");
    receive_->addEventSink(&received_);

    context_.embedded = true;
    context_.spiCommunication = &tree_["SPI Communication"];
    context_.sendEvent = send_;
    context_.receiveEvent = receive_;
    context_.status = &status_;
    context_.messages = [this](std::int32_t type, const std::wstring& category, const std::wstring& text) {
      log_.post(type, category, text);
    };
    context_.ports = source_;
    // Time moves only when a test sets this event, so no wellness or silence count runs up by
    // itself while a test waits.
    context_.options.ticker = [this] { return tick_; };
  }
  ~Q47CommunicationTest() override {
    // received_ is destroyed before events_, so the event would be left with a dangling sink if it
    // were not removed here.
    receive_->removeEventSink(&received_);
    status_.unsubscribe();
  }

  std::wstring text(const char* name) { return tree_[name].getValueAsString(); }
  // The rack takes what arrives until it holds count frames.
  bool rackHolds(iorack::IoRackSimulator& rack, std::size_t count) {
    // The number of rounds is limited, so a frame that never comes fails the test instead of
    // hanging it.
    for (int i = 0; i < 50 && rack.received.size() < count; ++i) rack.serve(100);
    return rack.received.size() >= count;
  }

  usbtest::StatusTree tree_;
  CoreStatus status_;
  zelktest::ManualEvents events_;
  events::DataEvent* send_ = nullptr;
  events::DataEvent* receive_ = nullptr;
  ReceiveSink received_;
  MessageRecorder log_;
  std::shared_ptr<q47test::RackSource> source_ = std::make_shared<q47test::RackSource>(0);
  // Resets itself when a wait has taken it: one set() is one tick.
  std::shared_ptr<plat::Event> tick_ = plat::Event::create(plat::Event::Reset::automatic, false);
  coredriverusb::Q47Context context_;
};

// Address 5 shows up as "Q47Ext Communication", address 0 in the later tests as "Q47Int
// Communication". The path is event, link thread, rack and back, with the address replaced on the
// way in.
TEST_F(Q47CommunicationTest, FramesTravelBetweenTheEventsAndTheRackReaddressed) {
  Q47Communication link(context_, q47test::portSettings(5));
  link.start();
  EXPECT_EQ(source_->opens, 0) << "the port waits for the SPI link";
  status_.setSpiState(CoreStatus::started);
  ASSERT_TRUE(pumpUntil([&] { return text("Q47Ext Communication") == L"Started"; }));
  std::shared_ptr<iorack::IoRackSimulator> rack = source_->rack();
  ASSERT_TRUE(rack);

  const Bytes forAnother = {0x86, 0x01, 0x01, 0xFD};
  // 0x85 is the address byte of address 5. The checksum is the complement of the sum of the bytes
  // after the address, with the two top bits set: 0x01 + 0x78 = 0x79 gives 0xC6.
  const Bytes forThisPort = {0x85, 0x01, 0x78, 0xC6};
  send_->fire(events::Data{forAnother});
  send_->fire(events::Data{forThisPort});
  ASSERT_TRUE(rackHolds(*rack, 1));
  EXPECT_EQ(rack->received, std::vector<Bytes>{forThisPort});
  EXPECT_EQ(rack->wellnessRequests, 1u);  // answered with address 0 on the wire

  // The rack's answer is waiting at the port, and this one tick makes the thread read it.
  tick_->set();
  ASSERT_TRUE(pumpUntil([&] { return !received_.frames.empty(); }));
  // On the wire the answer begins with 0x80. Only that byte is replaced, and the checksum 0xC7
  // still fits because it leaves the address out.
  EXPECT_EQ(received_.frames, std::vector<Bytes>{Bytes({0x85, 0x78, 0x00, 0x00, 0xC7})});
  // The array has one flag for each address from 0 to 6, so entry 5 belongs to this port.
  ASSERT_TRUE(pumpUntil([&] { return tree_["Q47 Communication"].getValueAsLongArray().size() == 7 &&
                                     tree_["Q47 Communication"].getValueAsLongArray()[5] == 1; }));

  // The SPI link going down closes nothing at once but stops the flow and reports it.
  status_.setSpiState(CoreStatus::stopped);
  // Checked without pumping: the text and the flag have to be changed by the time setSpiState()
  // returns.
  EXPECT_EQ(text("Q47Ext Communication"), L"Stopped");
  EXPECT_EQ(tree_["Q47 Communication"].getValueAsLongArray()[5], 0);

  EXPECT_TRUE(link.stop());
  EXPECT_TRUE(link.hasEnded());
  EXPECT_FALSE(link.failed());
  EXPECT_TRUE(log_.all().empty());
}

// When embedded is false, each call of the normal life cycle has to be harmless, and stop() still
// reports success although no port was ever opened.
TEST_F(Q47CommunicationTest, OffTheConsoleTheLinkStaysInert) {
  context_.embedded = false;
  Q47Communication link(context_, q47test::portSettings(0));
  EXPECT_TRUE(link.inert());
  link.start();
  status_.setSpiState(CoreStatus::started);
  send_->fire(events::Data{{0x80, 0x01, 0x78, 0xC6}});
  link.prepareHibernate(2);
  link.resume();
  EXPECT_TRUE(link.stop());
  EXPECT_EQ(source_->opens, 0);
  EXPECT_EQ(text("Q47Int Communication"), L"Uninitialized");
}

// The exception is thrown in the open, on the link's thread. It has to end up as one log message,
// the Failed text and failed(), and must not leave the thread, which would end the process. stop()
// still succeeds, because the thread has ended.
TEST_F(Q47CommunicationTest, AnExceptionOnTheThreadIsLoggedAndFailsTheLink) {
  source_->throwOnOpen = true;
  Q47Communication link(context_, q47test::portSettings(0));
  link.start();
  status_.setSpiState(CoreStatus::started);
  ASSERT_TRUE(pumpUntil([&] { return link.hasEnded() && text("Q47Int Communication") == L"Failed"; }));
  EXPECT_TRUE(link.failed());
  EXPECT_EQ(log_.all(), std::vector<std::wstring>{L"2 ZelkCoreDriverUSB: Q47: the link of I/O-system address 0 "
                                                  L"stopped: the channel list is corrupt"});
  EXPECT_TRUE(link.stop());
}

TEST_F(Q47CommunicationTest, HibernationClosesThePortAndTheNextStartedOpensIt) {
  Q47Communication link(context_, q47test::portSettings(0));
  link.start();
  status_.setSpiState(CoreStatus::started);
  ASSERT_TRUE(pumpUntil([&] { return text("Q47Int Communication") == L"Started"; }));
  std::shared_ptr<iorack::IoRackSimulator> rack = source_->rack();

  link.prepareHibernate(1);  // other phases do nothing
  link.prepareHibernate(2);
  bool open = true;
  // serve() reports through open whether the link's end is still there, so the rack itself
  // witnesses the close.
  for (int i = 0; i < 50 && open; ++i) rack->serve(100, &open);
  EXPECT_FALSE(open) << "the port is closed once prepareHibernate returns";
  ASSERT_TRUE(pumpUntil([&] { return text("Q47Int Communication") == L"Stopped"; }));

  link.resume();
  // The state is still started from before the hibernation, so it goes through stopped first to
  // make a new start.
  status_.setSpiState(CoreStatus::stopped);
  status_.setSpiState(CoreStatus::started);
  ASSERT_TRUE(pumpUntil([&] { return source_->opens == 2 && text("Q47Int Communication") == L"Started"; }));
  EXPECT_TRUE(link.stop());
  EXPECT_TRUE(log_.all().empty());
}

// Both waits are cut to 50 ms, and the open blocks until it is released. Each call has to return
// after its wait and log its own message, and the order of the two messages is checked as well.
TEST_F(Q47CommunicationTest, AThreadThatDoesNotAnswerMakesHibernationAndStopGiveUpInTime) {
  context_.options.stopWaitMs = 50;
  context_.options.hibernateWaitMs = 50;
  source_->blockOpens = true;
  Q47Communication link(context_, q47test::portSettings(5));
  link.start();
  status_.setSpiState(CoreStatus::started);  // the thread now hangs in the open

  link.prepareHibernate(2);
  EXPECT_FALSE(link.stop());
  EXPECT_FALSE(link.hasEnded());
  EXPECT_EQ(log_.all(), (std::vector<std::wstring>{
                            L"8 ZelkCoreDriverUSB: Q47: prepareHibernate failed with timeout\n",
                            L"16 ZelkCoreDriverUSB: Q47: the link thread of I/O-system address 5 did not end within 50 ms\n"}));

  // The thread can only end once the open returns. stop() may be called again after it gave up, so
  // it is repeated until it succeeds, and a late end does not count as a failure of the link.
  source_->releaseOpens();
  bool ended = false;
  for (int i = 0; i < 100 && !ended; ++i) ended = link.stop();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(link.failed());
}

}  // namespace
