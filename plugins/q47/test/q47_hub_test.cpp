// The hub of the local I/O system on the real status tree, joined to a test
// rack through the data events: the request sequence, the detection chain
// down to the IO and GPIO trees, stage boxes, faults posted to the log, and
// the link's reports around hibernation.

#include <algorithm>
#include <cstdlib>

#include "Q47Hub.h"
#include "events/Events.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "q47_fixture.h"
#include "q47_test_rack.h"
#include "status/Status.h"
#include "zelktest/test_host.h"

namespace q47test {
namespace {

// Drives one hub against a simulated rack: the hub's requests leave on one data event, the rack's
// replies come back on the other, and the tests read the outcome from the status tree, the IO and
// GPIO trees and the captured log. Replies travel only when a test calls deliver, so a test first
// queues frames or changes the link, then delivers, then checks. The rack's slots and allocation
// fields are the input; the list of requests shows what the hub asked and in which order. That
// list keeps growing across steps, so tests clear it before they count.
struct Posted {
  std::int32_t type;
  std::wstring category;
  std::wstring text;
  bool operator==(const Posted&) const = default;
};

// Ten-bit groups of the allocation words (left flag, right flag, nibbles).
std::vector<std::uint8_t> allocationField(const std::array<std::uint16_t, 6>& ids,
                                          const std::array<std::uint16_t, 6>& outputs) {
  // The result is sixteen bytes: eight for the ids word, then eight for the outputs word.
  std::vector<std::uint8_t> bytes;
  for (const auto* groups : {&ids, &outputs}) {
    std::uint64_t word = 0;
    // Group 0 lands in bits 63 to 54 and group 5 in bits 13 to 4, which leaves the lowest four
    // bits zero. With 0x300 in group 0 the first byte becomes 0xC0.
    for (std::size_t k = 0; k < 6; ++k)
      word |= std::uint64_t{(*groups)[k] & 0x3FFU} << (54 - 10 * k);
    // The highest byte goes first, whatever the byte order of the host.
    for (int i = 7; i >= 0; --i)
      bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
  }
  return bytes;
}

class Q47HubTest : public testing::Test {
 protected:
  // The order matters: the status tree and the events must exist before the rack and the hub are
  // given pointers to them. A failed ASSERT here makes gtest skip the test body but still run
  // TearDown.
  void SetUp() override {
    host_.product = L"Ke3k";
    // The test process needs ZELK_OUT_DIR in its environment.
    host_.mainDirectory = plat::fromUtf8(std::getenv("ZELK_OUT_DIR"));
    ASSERT_EQ(host_.startTestPlugins(), (std::vector<std::wstring>{L"Xml", L"Status"}));
    status_ = status::findStatus(host_);
    auto& events = events_.events();
    receive_ = events.dataEvents().create("Q47DataReceive");
    send_ = events.dataEvents().create("Q47DataSend");
    // The intervals have no effect on the tests' pace; a test fires the command timer itself with
    // events_.tick.
    events.timerEvents().create("Q47SendCommand", 50);
    events.timerEvents().create("Q47FrontPanelUpdate", 250);
    // core_ owns these attributes and the lists only point at them, so core_ has to outlive the
    // hub.
    for (std::size_t i = 0; i < 96; ++i) {
      lists_.coreIds.push_back(&core_.add("Core Id", std::int32_t{0}));
      lists_.targets.push_back(&core_.add("AudioValue", std::int32_t{0}));
      lists_.gains.push_back(&core_.add("AudioValue", std::int32_t{0}));
    }
    rack_ = std::make_unique<TestRack>(*send_, *receive_);
    RackModule& local = rack_->modules[0];
    // Group k stands for slots 2k and 2k+1. The left flag of group 3, 0x200, therefore goes with
    // the card in slot 6, the one card for which the connect test expects outputs.
    local.allocation13 = allocationField({kBoth8, 0x010, 0, 0x200, 0, 0}, {0, 0, 0, 0x200, 0, 0});
    local.allocation14 = allocationField({}, {});
    // The second value holds the input units in its high nibble and the output units in its low
    // one; the flag after it makes a unit eight channels instead of two. So 0x20 gives 4 inputs,
    // 0x40 in slot 2 gives 8, and 0x11 with the flag in slot 6 gives 8 in and 8 out.
    local.slots[0] = RackCard{22, 0x20, false, 8, 0, {}};
    local.slots[1] = RackCard{23, 0x20, false, 8, 0, {}};
    local.slots[2] = RackCard{2, 0x40, false, 0, 0, {}};
    local.slots[6] = RackCard{24, 0x11, true, 1, 6, {0, 0, 0, 0, 0, 0}};
    // Slot 12 is the GPIO slot. Its card shows up in the GPIO tree and under "GPIO Id", not in the
    // twelve-entry card rows.
    local.slots[12] = RackCard{7, 0x00, false, 2, 2, {0xFF, 0xFF}};
    hub_ = std::make_unique<q47::Q47Hub>(
        q47::Q47HubRoots{&events, io_.get(), gpio_.get(), status_,
                         [this](std::int32_t type, const std::wstring& category, const std::wstring& text) {
                           posted_.push_back({type, category, text});
                         }},
        lists_);
  }
  // The reverse of SetUp: the hub goes first because it works on the rack's events and on the
  // status tree, and the host that supplied that tree is released last.
  void TearDown() override {
    hub_.reset();
    rack_.reset();
    host_.releaseAll();
  }

  zelk::Attribute& value(const char* category, const std::string& parameter, const char* name) {
    return status_->categories().find(category).parameters().find(parameter).getAttributes().find(name);
  }
  zelk::Attribute& local(const char* name) { return value("System Information", "Local I/O", name); }
  // The attribute holds the links of all modules as one array, so the array is read, changed in
  // one place and written back whole; the other modules keep their state.
  void setLink(std::size_t module, std::int32_t up) {
    zelk::LongArray links = value("System Information", "Core", "Q47 Communication").getValueAsLongArray();
    links.at(module) = up;
    value("System Information", "Core", "Q47 Communication").setValue(links);
  }
  // Without the applied snapshot a raised link causes no request, so it is set before the link.
  // The rack's replies are then delivered whole or one byte at a time.
  void connect(bool byteByByte = false) {
    value("Snapshot", "First Snapshot Applied", "Value").setValue(std::int32_t{1});
    setLink(0, 1);
    rack_->deliver(byteByByte);
  }
  // Counts exact matches since the list was last cleared. A request is the module address followed
  // by the data bytes in decimal: "0 1 80 15" is the frame 80 01 50 0F without its end byte.
  std::size_t count(const std::string& request) const {
    return static_cast<std::size_t>(std::count(rack_->requests.begin(), rack_->requests.end(), request));
  }
  // Both flags of a group set, both nibbles zero.
  static constexpr std::uint16_t kBoth8 = 0x300;

  zelktest::TestHost host_;
  status::Status* status_ = nullptr;
  zelktest::ManualEvents events_;
  events::DataEvent* receive_ = nullptr;
  events::DataEvent* send_ = nullptr;
  io::OwnedIO io_ = shippedIO();
  gpio::OwnedGPIO gpio_ = shippedGPIO();
  AttributesImpl<1> core_;
  q47::Q47CoreParameters lists_;
  // Filled by the hub's log callback, so it is declared ahead of hub_ and outlives it.
  std::vector<Posted> posted_;
  std::unique_ptr<TestRack> rack_;
  std::unique_ptr<q47::Q47Hub> hub_;
};

// Runs the connection twice, first with whole deliveries and then byte by byte, with a link loss
// after each, so the second round also proves that reconnecting rebuilds the same state.
TEST_F(Q47HubTest, ConnectFindsTheCardsOfTheLocalUnit) {
  setLink(0, 1);
  rack_->deliver();
  EXPECT_TRUE(rack_->requests.empty()) << "nothing before the first snapshot";
  for (bool byteByByte : {false, true}) {
    connect(byteByByte);
    // Guards the begin() + 6 below.
    ASSERT_GE(rack_->requests.size(), 6U);
    EXPECT_EQ(std::vector<std::string>(rack_->requests.begin(), rack_->requests.begin() + 6),
              (std::vector<std::string>{"63 0 0", "0 1 1", "0 1 120", "0 1 81 13", "0 1 81 14", "0 1 80 15"}));
    EXPECT_EQ(count("0 1 84 12"), 2U) << "each allocation field asks all thirteen slots";
    EXPECT_EQ(count("0 1 84 0"), 2U);
    // Slots 0, 1, 2 and 6 hold IO cards; the fifth card is the GPIO one.
    EXPECT_EQ(io_->cards().size(), 4U);
    EXPECT_EQ(gpio_->cards().size(), 1U);
    EXPECT_EQ(local("Card Ids").getValueAsLongArray(), (zelk::LongArray{22, 23, 2, 0, 0, 0, 24, 0, 0, 0, 0, 0}));
    EXPECT_EQ(local("Card Inputs").getValueAsLongArray()[0], 4);
    EXPECT_EQ(local("Card Inputs").getValueAsLongArray()[2], 8);
    EXPECT_EQ(local("Card Outputs").getValueAsLongArray(), (zelk::LongArray{0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0}));
    EXPECT_EQ(local("Card Types").getValueAsStringArray()[0], L"MIC");
    EXPECT_EQ(local("Card Types").getValueAsStringArray()[6], L"MADI");
    EXPECT_EQ(local("Card States").getValueAsStringArray()[3], L"ok");
    EXPECT_EQ(local("GPIO Id").getValueAsLong(), 7);
    EXPECT_EQ(local("Communication").getValueAsLong(), 1);
    EXPECT_EQ(local("Status").getValueAsLong(), 1);
    EXPECT_EQ(local("Voltage Digital").getValueAsLong(), 1);
    // The link goes and comes back: the same cards again.
    setLink(0, 0);
    // Otherwise the next round would compare the first six requests of this one.
    rack_->requests.clear();
    ASSERT_FALSE(posted_.empty());
    EXPECT_EQ(posted_.back(), (Posted{messagelog::kError, L"Local I/O", L"Lost Connection"}));
  }
  EXPECT_EQ(std::count(posted_.begin(), posted_.end(), Posted{messagelog::kError, L"Local I/O", L"Lost Connection"}),
            2);
}

// An allocation field equal to the last one must not rebuild cards, yet every slot is queried
// again.
TEST_F(Q47HubTest, ASecondIdenticalAllocationKeepsTheCardsAndAsksAgain) {
  connect();
  const auto before = io_->cards().size();
  rack_->requests.clear();
  // Builds the reply in place: command 81, field 13, then the unchanged allocation bytes split
  // into nibbles.
  rack_->queue(0, [&] {
    std::vector<std::uint8_t> data{81, 13};
    const auto field = TestRack::nibbles(rack_->modules[0].allocation13);
    data.insert(data.end(), field.begin(), field.end());
    return data;
  }());
  rack_->deliver();
  EXPECT_EQ(io_->cards().size(), before);
  EXPECT_EQ(count("0 1 84 0"), 1U);
  EXPECT_EQ(count("0 1 84 12"), 1U);
}

// Follows module 4 from its module type reply to its loss. While it is present, the MADI card in
// slot 6 of the local unit is shown as its link and gives up its own IO card, so the count falls
// from 4 to 3 and returns to 4 afterwards.
TEST_F(Q47HubTest, AStageBoxComesWithItsFirstReplyAndGoesWhenItsModuleIsGone) {
  connect();
  const zelk::Attribute& madiName = local("Card Types");
  const std::wstring localMadi = madiName.getValueAsStringArray()[6];
  rack_->requests.clear();
  rack_->queue(4, {1, 0, 30});
  rack_->deliver();
  // Unlike the local unit, a stage box is not asked for field 14.
  EXPECT_EQ(rack_->requests, (std::vector<std::string>{"63 0 0", "4 1 1", "4 1 120", "4 1 81 13", "4 1 80 15"}));
  EXPECT_EQ(local("Card Types").getValueAsStringArray()[6], L"MADI - STAGE BOX");
  EXPECT_EQ(io_->cards().size(), 3U) << "the link card's channels are the stage box's";
  rack_->queue(4, {80, 15, 0, 1, 0, 0});  // front panel: running
  // The low nibble is the slot and bits 4 and 5 are the two slot flags, so 0x20 reports slot 0
  // with only the second flag.
  rack_->queue(4, {84, 0x20});
  rack_->deliver();
  EXPECT_EQ(value("System Information", "4 Stagebox", "Voltage Digital").getValueAsLong(), 1);

  // Bit 0 of the wellness flags reports the module as gone.
  rack_->queue(4, {120, 0, 0x01});
  rack_->deliver();
  auto& box = status_->categories().find("System Information").parameters().find("4 Stagebox").getAttributes();
  // The status rows outlive the box: numbers fall back to -1 and the twelve card states to empty
  // strings.
  EXPECT_EQ(box.find("Status").getValueAsLong(), -1);
  EXPECT_EQ(box.find("Voltage Digital").getValueAsLong(), -1);
  EXPECT_EQ(box.find("Card States").getValueAsStringArray(), zelk::StringArray(12));
  EXPECT_EQ(local("Card Types").getValueAsStringArray()[6], localMadi);
  EXPECT_EQ(io_->cards().size(), 4U);
  // Gone again: nothing is made for it.
  rack_->queue(4, {120, 0, 0x01});
  rack_->deliver();
  EXPECT_EQ(hub_->stagebox(4, false), nullptr);
}

// Log entries must appear in the order the frames were queued. The wellness flags 0x06 carry two
// faults and so yield two entries, RX before TX. Code 84 is 0x54 in decimal, so modules 0 and 1
// report the same fault and differ only in category.
TEST_F(Q47HubTest, FaultsGoToTheLogWithTheirModulesCategory) {
  connect();
  posted_.clear();
  rack_->queue(0, {127, 0x54});
  rack_->queue(0, {127, 0x21});
  rack_->queue(0, {120, 0, 0x06});
  rack_->queue(1, {127, 84});
  rack_->queue(1, {127, 11});
  rack_->queue(0, {127, 0x33});
  rack_->queue(0, {127, 0x50});
  rack_->deliver();
  EXPECT_EQ(posted_, (std::vector<Posted>{
                         {messagelog::kSysWarning, L"Local I/O", L"wrong card type access in this slot"},
                         {messagelog::kError, L"Local I/O", L"module RX buffer problems, data lost"},
                         {messagelog::kSysInfo, L"Local I/O", L"RX overflow"},
                         {messagelog::kSysInfo, L"Local I/O", L"TX overflow"},
                         {messagelog::kSysWarning, L"Stagebox R01", L"wrong card type access in this slot"},
                         {messagelog::kError, L"Stagebox R01", L"invalid parameter accessed"},
                         {messagelog::kError, L"Local I/O", L"Unknown Error 0x33"},
                         {messagelog::kError, L"Local I/O", L"card configuration mismatch"},
                     }));
}

// A link drop straight after resume or prepareHibernate is expected and stays out of the log. Once
// the link has returned and the replies are in, the silence is over and the next drop is logged
// exactly once.
TEST_F(Q47HubTest, NoLostConnectionRightAfterResumeOrPrepare) {
  connect();
  for (int step = 0; step < 2; ++step) {
    posted_.clear();
    if (step == 0) {
      hub_->resume();
    } else {
      hub_->prepareHibernate(1);
    }
    setLink(0, 0);
    EXPECT_TRUE(posted_.empty()) << step;
    setLink(0, 1);
    rack_->deliver();
    setLink(0, 0);
    EXPECT_EQ(posted_.size(), 1U) << step;
    setLink(0, 1);
    rack_->deliver();
  }
}

TEST_F(Q47HubTest, ARestartIsHandledOnceUntilTheNextWellness) {
  connect();
  rack_->requests.clear();
  rack_->queue(0, {80, 15, 0, 0, 0, 0});  // front panel: flags bit 0 clear
  rack_->deliver();
  EXPECT_EQ(count("0 1 81 13"), 1U);
  EXPECT_EQ(count("0 1 1"), 1U);
  // The sequence's wellness reply ended the restart: the next one counts.
  rack_->queue(0, {120, 0, 0});
  rack_->queue(0, {80, 15, 0, 0, 0, 0});
  rack_->deliver();
  EXPECT_EQ(count("0 1 1"), 2U);
  EXPECT_EQ(io_->cards().size(), 4U) << "the cards found again";
}

// The gate starts at -1 and only 1 lets command fields out; a tick before that sends nothing and
// the images stay pending.
TEST_F(Q47HubTest, CardCommandFieldsLeaveOnceTheCoreDriverOpensTheGate) {
  connect();
  auto& gate = value("Core", "Parameter Communication", "SendQ47mCommand");
  EXPECT_EQ(gate.getValueAsLong(), -1);
  events_.tick("Q47SendCommand");
  EXPECT_TRUE(rack_->commandFields.empty());
  gate.setValue(std::int32_t{1});
  events_.tick("Q47SendCommand");
  // The key is module and slot. The GPIO field has two bytes because its rack card declares a
  // command length of 2.
  const auto micFields = rack_->commandFields[std::pair<std::uint8_t, std::uint8_t>(0, 0)];
  const auto gpioFields = rack_->commandFields[std::pair<std::uint8_t, std::uint8_t>(0, 12)];
  EXPECT_EQ(micFields.size(), 1U);
  ASSERT_EQ(gpioFields.size(), 1U);
  EXPECT_EQ(gpioFields[0].size(), 2U);
}

}  // namespace
}  // namespace q47test

namespace q47test {
namespace {

// Every card class in a slot of module 0 that may hold it, found through
// the fumble and status replies, built in its tree with ports, and removed
// when the rack empties the slot again.
TEST_F(Q47HubTest, EveryClassComesAndGoesWithTheRacksSlots) {
  RackModule& rack = rack_->modules[0];
  // All flags are set for ids and outputs, so the allocation gives every slot pair channels both
  // ways and only the slot contents decide which cards appear.
  rack.allocation13 = allocationField({kBoth8, kBoth8, kBoth8, kBoth8, kBoth8, kBoth8},
                                      {kBoth8, kBoth8, kBoth8, kBoth8, kBoth8, kBoth8});
  rack.slots = {};
  connect();
  ASSERT_EQ(io_->cards().size(), 0U);
  // Sends a slot reply with both flags set, such as 0x3C for slot 12; the hub then learns the card
  // from what the rack's slot holds at that moment.
  auto reportSlot = [&](std::uint8_t slot) {
    rack_->queue(0, {84, static_cast<std::uint8_t>(slot | 0x30)});
    rack_->deliver();
  };
  int classes = 0;
  for (const q47::Q47CardType& row : q47::q47CardTypes()) {
    if (row.behaviour == q47::Q47Behaviour::None) continue;
    ++classes;
    const bool gpioCard = row.slot == q47::Q47SlotKind::Gpio;
    // An odd half card is tried in slot 5 with its partner in slot 4; other IO cards go into slot
    // 4.
    const std::uint8_t slot = gpioCard ? 12 : row.slot == q47::Q47SlotKind::OddHalf ? 5 : 4;
    std::vector<std::uint8_t> slots{slot};
    auto card = [&](std::uint8_t type) {
      const auto* typeRow = q47::findQ47CardType(type);
      return RackCard{type,
                      0x11,
                      false,
                      static_cast<std::uint8_t>(std::max(typeRow->commandLength, 0)),
                      static_cast<std::uint8_t>(std::max(typeRow->statusLength, 0)),
                      std::vector<std::uint8_t>(static_cast<std::size_t>(std::max(typeRow->statusLength, 0)), 0)};
    };
    rack.slots[slot] = card(row.code);
    // The partner has the type code just below, and it is put first in the list so that slot 4 is
    // reported before slot 5.
    if (row.slot == q47::Q47SlotKind::OddHalf) {
      rack.slots[4] = card(static_cast<std::uint8_t>(row.code - 1));
      slots.insert(slots.begin(), 4);
    }
    for (std::uint8_t s : slots)
      reportSlot(s);
    const std::size_t made = gpioCard ? gpio_->cards().size() : io_->cards().size();
    EXPECT_EQ(made, slots.size()) << row.typeName;
    if (gpioCard) {
      EXPECT_EQ(local("GPIO Id").getValueAsLong(), row.code);
    } else {
      EXPECT_EQ(local("Card Ids").getValueAsLongArray()[slot], row.code) << row.typeName;
      // The sum is checked because a card class may have only inputs or only outputs.
      EXPECT_GT(local("Card Inputs").getValueAsLongArray()[slot] + local("Card Outputs").getValueAsLongArray()[slot], 0)
          << row.typeName << ": ports";
    }
    // All slots are emptied before the first report, so the hub cannot find one half of a pair
    // still in place.
    for (std::uint8_t s : slots)
      rack.slots[s] = RackCard{};
    for (std::uint8_t s : slots)
      reportSlot(s);
    EXPECT_EQ(io_->cards().size() + gpio_->cards().size(), 0U) << row.typeName;
  }
  // Pins the number of table rows with a behaviour; adding or removing such a row means changing
  // this number.
  EXPECT_EQ(classes, 58);
}

}  // namespace
}  // namespace q47test
