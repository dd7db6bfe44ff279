// The GUI messages on their way to bay windows: post-or-queue with its one
// pending queue (order across windows, full queues, gone windows, the bound)
// and the execution of the update kinds on a control entry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui_window_thread.h"
#include "guimessage/Messages.h"
#include "platform/message_queue.h"

namespace {

using guimessage::postOrQueue;
using guitest::GuiWindowThread;
using Lines = std::vector<std::string>;

// An (id, value) pair of a long bulk, so each message of a test tells which
// one it is.
std::unique_ptr<guimessage::Message> tagged(plat::Hwnd window, std::int32_t tag) {
  auto bulk = std::make_unique<guimessage::BulkUpdateTypeAttributeMessage<std::int32_t>>(
      window, graphicalui::ControlReference());
  bulk->add(1, tag);
  return bulk;
}

std::string line(std::int32_t tag) { return "1033 -; set 1 " + std::to_string(tag) + "; dirty"; }

class GuiMessageQueue : public ::testing::Test {
 protected:
  void SetUp() override { plat::setMessageQueueLimit(8); }
  void TearDown() override {
    guimessage::discardPending();
    guimessage::setPendingLimit(guimessage::kPendingLimit);
    plat::setMessageQueueLimit(previousLimit_);
  }

 private:
  std::size_t previousLimit_ = plat::messageQueueLimit();
};

TEST_F(GuiMessageQueue, PostsAtOnceWhenNothingWaits) {
  GuiWindowThread window;
  postOrQueue(tagged(window.hwnd(), 1));
  EXPECT_EQ(guimessage::pendingCount(), 0u);
  window.pump();
  EXPECT_EQ(window.lines(), Lines{line(1)});
}

// The first of three waiting messages still finds its queue full: nothing is
// posted, not even to the window with room, and the new message waits
// behind them; once there is room everything arrives in call order.
TEST_F(GuiMessageQueue, WaitingMessagesHoldBackEveryLaterOneInOrder) {
  GuiWindowThread full;
  GuiWindowThread free;
  full.fill();
  postOrQueue(tagged(full.hwnd(), 1));
  postOrQueue(tagged(free.hwnd(), 2));
  postOrQueue(tagged(full.hwnd(), 3));
  postOrQueue(tagged(free.hwnd(), 4));
  EXPECT_EQ(guimessage::pendingCount(), 4u);
  free.pump();
  EXPECT_EQ(free.lines(), Lines{});

  full.pump();  // room again
  postOrQueue(tagged(free.hwnd(), 5));
  EXPECT_EQ(guimessage::pendingCount(), 0u);
  full.pump();
  free.pump();
  EXPECT_EQ(full.lines(), (Lines{line(1), line(3)}));
  EXPECT_EQ(free.lines(), (Lines{line(2), line(4), line(5)}));
}

// A window that is gone takes its waiting messages with it; the messages of
// other windows behind them go out at the next call.
TEST_F(GuiMessageQueue, GoneWindowDropsItsWaitingMessagesAndFreesTheRest) {
  GuiWindowThread gone;
  GuiWindowThread free;
  gone.fill();
  postOrQueue(tagged(gone.hwnd(), 1));
  postOrQueue(tagged(free.hwnd(), 2));
  postOrQueue(tagged(gone.hwnd(), 3));
  EXPECT_EQ(guimessage::pendingCount(), 3u);
  gone.destroy();

  postOrQueue(tagged(free.hwnd(), 4));
  EXPECT_EQ(guimessage::pendingCount(), 0u);
  // A new message for the gone window is freed, not kept.
  postOrQueue(tagged(gone.hwnd(), 5));
  EXPECT_EQ(guimessage::pendingCount(), 0u);
  free.pump();
  EXPECT_EQ(free.lines(), (Lines{line(2), line(4)}));
  EXPECT_EQ(gone.lines(), Lines{});
}

TEST_F(GuiMessageQueue, RefusesBeyondTheLimitAndCountsIt) {
  guimessage::setPendingLimit(3);
  GuiWindowThread full;
  full.fill();
  const std::uint64_t refusedBefore = guimessage::refusedCount();
  for (std::int32_t tag = 1; tag <= 5; ++tag)
    postOrQueue(tagged(full.hwnd(), tag));
  EXPECT_EQ(guimessage::pendingCount(), 3u);
  EXPECT_EQ(guimessage::refusedCount() - refusedBefore, 2u);

  full.pump();
  postOrQueue(tagged(full.hwnd(), 6));
  full.pump();
  EXPECT_EQ(full.lines(), (Lines{line(1), line(2), line(3), line(6)}));
}

// A thread message (the GUI settings) shares the queue and its order.
TEST_F(GuiMessageQueue, ThreadMessagesKeepTheirPlace) {
  GuiWindowThread window;
  window.fill();
  postOrQueue(tagged(window.hwnd(), 1));
  postOrQueue(std::make_unique<guimessage::GuiSettingChangedMessage<std::int32_t>>(window.threadId(), 3, 40));
  EXPECT_EQ(guimessage::pendingCount(), 2u);
  window.pump();
  postOrQueue(std::make_unique<guimessage::RedrawControlsMessage>(window.hwnd()));
  window.pump();
  EXPECT_EQ(window.lines(), (Lines{line(1), "1031 setting 3", "1029"}));
}

// What each kind that runs on a control's entry tells it.
TEST(GuiMessageKinds, ExecuteOnTheControlEntry) {
  using namespace guimessage;
  const plat::Hwnd window = 7;
  const graphicalui::ControlReference control;
  struct Case {
    std::unique_ptr<Message> message;
    std::vector<std::string> calls;
  };
  std::vector<Case> cases;
  cases.push_back(
      {std::make_unique<UpdateTypeAttributeMessage<std::int32_t>>(window, 3, control, -4), {"set 3 -4", "dirty"}});
  cases.push_back(
      {std::make_unique<UpdateTypeAttributeMessage<double>>(window, 3, control, 0.5), {"set 3 0.5", "dirty"}});
  cases.push_back({std::make_unique<UpdateTypeAttributeMessage<std::wstring>>(window, 3, control, L"Gr\u00fcn"),
                   {"set 3 Gr\u00fcn", "dirty"}});
  cases.push_back(
      {std::make_unique<UpdateTypeAttributeMessage<zelk::LongArray>>(window, 3, control, zelk::LongArray{1, 2}),
       {"set 3 {1|2}", "dirty"}});
  cases.push_back(
      {std::make_unique<UpdateTypeAttributeMessage<zelk::DoubleArray>>(window, 3, control, zelk::DoubleArray{1.5}),
       {"set 3 {1.5}", "dirty"}});
  cases.push_back({std::make_unique<UpdateTypeAttributeMessage<zelk::StringArray>>(window, 3, control,
                                                                                   zelk::StringArray{L"a", L"b"}),
                   {"set 3 {a|b}", "dirty"}});
  cases.push_back({std::make_unique<UpdateTypeAttributeMessage<zelk::LongList>>(window, 3, control, zelk::LongList{7}),
                   {"set 3 {7}", "dirty"}});
  cases.push_back(
      {std::make_unique<UpdateTypeAttributeMessage<zelk::DoubleList>>(window, 3, control, zelk::DoubleList{}),
       {"set 3 {}", "dirty"}});
  cases.push_back(
      {std::make_unique<UpdateTypeAttributeMessage<zelk::StringList>>(window, 3, control, zelk::StringList{L"x"}),
       {"set 3 {x}", "dirty"}});
  auto longs = std::make_unique<BulkUpdateTypeAttributeMessage<std::int32_t>>(window, control);
  longs->add(2, 10);
  longs->add(1, 20);
  cases.push_back({std::move(longs), {"set 2 10", "set 1 20", "dirty"}});
  auto doubles = std::make_unique<BulkUpdateTypeAttributeMessage<double>>(window, control);
  doubles->add(4, -1.25);
  cases.push_back({std::move(doubles), {"set 4 -1.25", "dirty"}});
  cases.push_back(
      {std::make_unique<UpdateTypeControlAttributeMessage<std::int32_t>>(window, "RefreshFactor", control, 5),
       {"entry RefreshFactor 5", "dirty"}});
  cases.push_back({std::make_unique<SetControlVisibilityMessage>(window, control, false), {"visible 0", "dirty"}});

  for (const Case& each : cases) {
    SCOPED_TRACE(each.message->kind());
    const auto* update = dynamic_cast<const ControlMessage*>(each.message.get());
    ASSERT_NE(update, nullptr);
    guitest::RecordingEntry entry;
    update->execute(entry);
    EXPECT_EQ(entry.calls, each.calls);
    EXPECT_EQ(each.message->target(), (Target{false, window}));
  }
}

// receive() takes a posted payload back only under its own number.
TEST(GuiMessageKinds, ReceiveChecksTheNumber) {
  auto packed = [] {
    return plat::packOwned(
        std::unique_ptr<guimessage::Message>(std::make_unique<guimessage::RedrawControlsMessage>(1)));
  };
  EXPECT_NE(guimessage::receive(1029, packed()), nullptr);
  EXPECT_EQ(guimessage::receive(1030, packed()), nullptr);  // freed, not leaked
  EXPECT_EQ(guimessage::receive(1029, 0), nullptr);
}

}  // namespace
