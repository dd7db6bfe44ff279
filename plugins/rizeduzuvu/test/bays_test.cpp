// The bay manager's start: detection, bays without hardware, the desk bays,
// the published states; descriptor parsing and the console's device wait.

#include <gtest/gtest.h>

#include "DeskMapping.h"
#include "SurfaceDevices.h"
#include "SurfaceFixture.h"

namespace rizeduzuvutest {
namespace {

using rizeduzuvu::SurfaceBay;

class BayStart : public SurfaceFixture {};

// Names are numbered within their kind, in bay order. On a Di6 the fourth bay is the Rovudivado,
// so the fifth is "Dazedazo 4" and not "Dazedazo 5".
TEST_F(BayStart, WithoutHardwareEveryModelGetsItsBaysNotConnected) {
  struct Case {
    const wchar_t* product;
    std::vector<std::string> bays;
  };
  const Case cases[] = {
      {L"Di6", {"Dazedazo 1", "Dazedazo 2", "Dazedazo 3", "Rovudivado 1", "Dazedazo 4"}},
      {L"De2d", {"Dazedazo 1", "Rovudivado 1", "Dazedazo 2"}},
      {L"Ke1", {"Dazedazo 1", "Rovudivado 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::toUtf8(c.product));
    startHost(c.product);
    ASSERT_TRUE(startBays());
    EXPECT_EQ(physicalBayNames(), c.bays);
    EXPECT_EQ(virtualDesk().bays().getCount(), c.bays.size());
    for (std::size_t i = 0; i < physicalDesk().bays().getCount(); ++i)
      EXPECT_EQ(physicalDesk().bays().getAt(i).getAttributes().find("Status").getValueAsString(), L"not connected");
    // The desk status is -1 as long as bays are not connected.
    EXPECT_EQ(deskStatus(), -1);
    // Ends this model's bays and host so that the next round starts afresh. The framework's own
    // call after the test then finds nothing left after the last round.
    TearDown();
  }
}

// A Ke1 has one bay object that stands for two desk bays: indexes 0 and 1 lead to the same object,
// while the desk and the published states list two entries.
TEST_F(BayStart, Ke1BayCarriesBothKindsUnderTwoIndexes) {
  startHost(L"Ke1");
  ASSERT_TRUE(startBays());
  ASSERT_EQ(bays_->bays().size(), 1u);
  EXPECT_EQ(bays_->bays()[0]->kinds, (std::vector<int>{rizeduzuvu::kDazedazoKe1, rizeduzuvu::kRovudivadoKe1}));
  EXPECT_EQ(bays_->bayAt(0), bays_->bayAt(1));
  EXPECT_EQ(physicalDesk().bays().getAt(0).getAttributes().find("Bay Type").getValueAsString(), L"DazedazoKe1");
  EXPECT_EQ(physicalDesk().bays().getAt(1).getAttributes().find("Bay Type").getValueAsString(), L"RovudivadoKe1");
  // The second desk bay has its own USB ID, 2, although no second bay object exists.
  EXPECT_EQ(physicalDesk().bays().getAt(1).getAttributes().find("USB ID").getValueAsLong(), 2);
  EXPECT_EQ(bayStates(), (zelk::StringArray{L"not connected", L"not connected"}));
  // Both bay kinds' elements land in the one bay object.
  EXPECT_FALSE(bays_->bays()[0]->input.buttons.empty());
  EXPECT_NE(bays_->bays()[0]->leds188, nullptr);
  EXPECT_NE(bays_->bays()[0]->extFaders, nullptr);
}

// The ports run against the ids on purpose: port 0 has id 3, port 1 id 2 and port 5 id 1. The bays
// must come out sorted by id, with ids 4 and 5 added to make up the five of a Di6.
TEST_F(BayStart, HardwareBaysAreOrderedByIdAndMissingOnesAdded) {
  surface_.addBay(0, descriptor(L"Mirak", L"dazedazo", 3));
  surface_.addBay(1, descriptor(L"Mirak", L"rovudivado", 2));
  surface_.addBay(5, descriptor(L"Mirak", L"dazedazo", 1));
  startHost(L"Di6");
  ASSERT_TRUE(startBays());
  std::vector<int> ids;
  for (const auto& bay : bays_->bays())
    ids.push_back(bay->descriptorId);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
  // Without hardware id 4 would be the Rovudivado of a Di6. Here id 2 already is one, so the added
  // bay becomes a Dazedazo.
  EXPECT_EQ(bays_->bays()[3]->kinds, std::vector<int>{rizeduzuvu::kDazedazo});
  EXPECT_FALSE(bays_->bays()[3]->hasDevice);
  EXPECT_EQ(physicalBayNames(),
            (std::vector<std::string>{"Dazedazo 1", "Rovudivado 1", "Dazedazo 2", "Dazedazo 3", "Dazedazo 4"}));
  EXPECT_EQ(bayStates(),
            (zelk::StringArray{L"connected", L"connected", L"connected", L"not connected", L"not connected"}));
  EXPECT_EQ(deskStatus(), -1);
  EXPECT_EQ(physicalDesk().bays().getAt(0).getAttributes().find("Product Descriptor").getValueAsString(), L"Mirak");
  // The third desk bay is the one with id 3, which was found on port 0.
  EXPECT_EQ(physicalDesk().bays().getAt(2).getAttributes().find("USB ID").getValueAsLong(), 3);
}

// Ports 1 and 2 both report id 2. Port 1 keeps it, the device on port 2 gets no bay, and id 3,
// which nobody reported, is added without hardware and marked as the duplicate.
TEST_F(BayStart, DuplicateIdKeepsTheLowerPortAndMarksBaysWithoutHardware) {
  const int ids[] = {1, 2, 2, 4, 5};
  for (int port = 0; port < 5; ++port)
    surface_.addBay(port, descriptor(L"Mirak", ids[port] == 4 ? L"rovudivado" : L"dazedazo", ids[port]));
  startHost(L"Di6");
  ASSERT_TRUE(startBays());
  ASSERT_EQ(bays_->bays().size(), 5u);
  EXPECT_EQ(bays_->bays()[1]->portId, 1);
  EXPECT_EQ(bays_->bays()[2]->descriptorId, 3);
  EXPECT_EQ(bays_->bays()[2]->state.load(), rizeduzuvu::kDuplicateId);
  EXPECT_EQ(bayStates()[2], L"duplicate ID");
  EXPECT_EQ(physicalDesk().bays().getAt(2).getAttributes().find("Status").getValueAsString(), L"duplicate USB ID");
  // A duplicate id gives the desk status 0, unlike the -1 of bays that are simply not connected.
  EXPECT_EQ(deskStatus(), 0);
}

// The first three states stay unknown even though the bay with id 1 is connected; only the last
// two tell of missing bays.
TEST_F(BayStart, Ta2LeavesItsFirstThreeStatesUnknown) {
  surface_.addBay(0, descriptor(L"Mirak", L"dazedazo", 1));
  startHost(L"Ta2");
  ASSERT_TRUE(startBays());
  EXPECT_EQ(bayStates(), (zelk::StringArray{L"unknown", L"unknown", L"unknown", L"not connected", L"not connected"}));
  EXPECT_EQ(deskStatus(), -1);
}

TEST_F(BayStart, MissingMappingFileFailsTheStart) {
  // A connected bay names its own desk type, whose mapping does not exist.
  surface_.addBay(0, descriptor(L"Nowhere", L"dazedazo", 1));
  // The product itself is not what fails here: the mapping is looked for under the desk type in
  // the descriptor.
  startHost(L"Ke1k");
  EXPECT_FALSE(startBays());
  // A failed start leaves no thread running, yet the two bay states are already published and a
  // message of type 16 tells of the failure.
  EXPECT_FALSE(bays_->threadsRunning());
  EXPECT_EQ(bayStates().size(), 2u);
  EXPECT_FALSE(messageTexts(16).empty());
}

// Parsing a descriptor text for a product.
TEST(Descriptor, IsParsedIntoTheBaysIdentity) {
  // id and deskType are checked for rejected texts too; the fields after them count only when
  // parsed is true.
  struct Case {
    const wchar_t* text;
    const wchar_t* product;
    bool parsed;
    int id;
    const wchar_t* deskType;
    const wchar_t* revision;
    std::int32_t protocol;
    std::vector<int> kinds;
    bool ke1Main;
  };
  // The id is kept in one byte, so address 300 becomes 300 - 256 = 44, and a text without an
  // address leaves 255. The Ke1 main bay's address 0 becomes id 1. A number after the revision is
  // the protocol and is also appended to the desk type, as in "Mirak1"; without one the protocol
  // is -1. A word that is no bay kind, such as "fader", rejects the text although its id was read.
  const Case cases[] = {
      {L"dazedazo address 7 revision 0A0B0C0D", L"Ke3k", true, 7, L"dazedazo1", L"0A0B0C0D", -1, {1}, false},
      {L"ORLAN rovudivado address 2 revision A1B2C3D4 8", L"Di6", true, 2, L"ORLAN8", L"A1B2C3D4", 8, {0}, false},
      {L"Mirak rovudivado address 4 revision 0102AABB 1", L"Di6", true, 4, L"Mirak1", L"0102AABB", 1, {0}, false},
      {L"Ke1 main bay address 0 revision 01020304", L"Ke1", true, 1, L"Ke1", L"01020304", -1, {3, 2}, true},
      {L"Mirak dazedazo address 300", L"Di6", true, 44, L"Mirak", L"", -1, {1}, false},
      {L"Mirak dazedazo revision 01020304", L"Di6", false, 255, L"Mirak", L"", -1, {}, false},
      {L"Mirak fader address 3 revision 01020304", L"Di6", false, 3, L"Mirak", L"01020304", -1, {}, false},
  };
  surfacesim::SimulatedSurface surface;
  rizeduzuvu::Timing timing;
  // Parsing opens no device and posts nothing here, so null and empty links are enough.
  rizeduzuvu::BayLinks links{surface, timing, {}, nullptr, nullptr, nullptr, {}};
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::toUtf8(c.text));
    SurfaceBay bay(c.product, links);
    EXPECT_EQ(bay.parseDescriptor(c.text, c.product), c.parsed);
    EXPECT_EQ(bay.descriptorId, c.id);
    EXPECT_EQ(bay.deskType, c.deskType);
    if (!c.parsed)
      continue;
    EXPECT_EQ(bay.revision, c.revision);
    EXPECT_EQ(bay.protocolNumber, c.protocol);
    EXPECT_EQ(bay.kinds, c.kinds);
    EXPECT_EQ(bay.ke1Main, c.ke1Main);
  }
}

TEST(Descriptor, TextStopsAtNulOrAHundredUnits) {
  // Every second byte is zeroed below, which makes the 200 bytes 100 little-endian 16-bit units of
  // 'A'.
  std::vector<std::uint8_t> buffer(200, 'A');
  for (std::size_t i = 1; i < buffer.size(); i += 2)
    buffer[i] = 0;
  EXPECT_EQ(rizeduzuvu::descriptorText(buffer), std::wstring(100, L'A'));
  // Byte 20 is the low half of unit 10, so that unit becomes NUL and the ten before it remain.
  buffer[20] = 0;
  EXPECT_EQ(rizeduzuvu::descriptorText(buffer), std::wstring(10, L'A'));
}

// One count is made before the first pause and one after each pause. 30000 / 2000 allows 15 pauses
// and so 16 counts, while 1000 / 2000 is 0 in whole numbers and leaves the single first count.
TEST(DeviceWait, CountsUntilTheBaysAreThereOrThePausesAreMade) {
  struct Case {
    std::int32_t interval, timeout;
    std::vector<int> counts;  // what each count finds (the last repeats)
    int pauses;
    int countsMade;
  };
  const Case cases[] = {
      {2000, 30000, {0}, 15, 16},      // no surface: 15 pauses
      {2000, 1000, {0}, 0, 1},         // Timeout below Interval: one count
      {2000, 30000, {2, 4, 5}, 2, 3},  // Di6: ends as soon as five are there
      {0, 30000, {0}, 0, 1},           // Interval 0: one count, no pause
      {-5, 30000, {0}, 0, 1},
  };
  for (const Case& c : cases) {
    int made = 0;
    std::vector<std::chrono::milliseconds> slept;
    // The index stops at the last entry, so {0} answers 0 for good, and {2, 4, 5} reaches the
    // expected five on the third count, after two pauses.
    const int pauses = rizeduzuvu::waitForSurfaceDevices(
        c.interval, c.timeout, 5, [&] { return c.counts[std::min<std::size_t>(made++, c.counts.size() - 1)]; },
        [&](std::chrono::milliseconds span) { slept.push_back(span); });
    EXPECT_EQ(pauses, c.pauses);
    EXPECT_EQ(made, c.countsMade);
    EXPECT_EQ(slept.size(), static_cast<std::size_t>(c.pauses));
  }
}

}  // namespace
}  // namespace rizeduzuvutest
