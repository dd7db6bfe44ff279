// The channel link page of a fader bay on the graphical-UI double, with a
// strip logic of the test's own that shows a list of inputs on the bay.

#include <gtest/gtest.h>

#include <stdexcept>

#include "ConfigChannelLink.h"
#include "InputChannelGrouping.h"
#include "grouping_fixture.h"
#include "physicaldesk/PhysicalDesk.h"
#include "striplogic/StripLogic.h"
#include "tables/Tables.h"
#include "zelk/ItemImpl.h"
#include "zelktest/graphical_ui_double.h"

namespace channelgrouping {
namespace groupingtest {

// Shows the names of shown on every physical bay, in every layout.
class ListStripLogic final
    : public ::GenericItemImpl<::ItemImpl<striplogic::StripLogic, striplogic::StripLogicReference, 1>, 0, 0> {
 public:
  // Only a reference to the bay is kept, so the bay must outlive this object; SetUp passes one
  // added to the physical desk's own collection.
  explicit ListStripLogic(const physicaldesk::Bay& bay) : GenericItemImpl("StripLogic"), bay_(bay) {}
  // Code that asks for the modes meets an exception rather than an empty set, so a page that came
  // to depend on them would show up at once.
  const striplogic::Modes& modes() const override { throw std::logic_error("no modes"); }
  striplogic::Modes& modes() override { throw std::logic_error("no modes"); }
  // Appends to names and leaves what the caller already has there; bay, layout and layers are
  // ignored, so shown alone decides the list.
  void virtualStripsOnPhysicalBay(const physicaldesk::Bay&, const std::string&, const std::vector<std::string>&,
                                  std::vector<std::string>& names) const override {
    names.insert(names.end(), shown.begin(), shown.end());
  }
  // Each name in shown maps to the one bay given at construction; a name not in the list gives
  // null.
  const physicaldesk::Bay* physicalBayOfVirtualStrip(const std::string&, const std::vector<std::string>&,
                                                     const std::string& strip) const override {
    return std::find(shown.begin(), shown.end(), strip) != shown.end() ? &bay_ : nullptr;
  }
  bool dazedazoVirtualBank(std::string&) const override { return false; }

  // Public so that a test can replace the list; the test with forty inputs does so before it makes
  // its page.
  std::vector<std::string> shown;

 private:
  const physicaldesk::Bay& bay_;
};

class PageTest : public GroupingFixture {
 protected:
  void SetUp() override {
    GroupingFixture::SetUp();
    for (int i = 1; i <= kInputs; ++i) {
      mixer::Channel& input = ch(std::to_string(i));
      mixer::Function& pan = input.functions().add("Pan");
      // PanMode starts at 1 so that the 0 expected after linking proves a write; PanLR starts at
      // 0, which the link moves to an end of the pan table.
      pan.parameters().add("PanMode").getAttributes().add("AudioValue", std::int32_t{1});
      pan.parameters().add("PanLR").getAttributes().add("AudioValue", std::int32_t{0});
      mixer::Function& assign = input.functions().add("Assign");
      for (int bus = 1; bus <= 2; ++bus) {
        zelk::Attributes& busPan = assign.parameters().add(std::to_string(bus) + " Bus Pan").getAttributes();
        // Bus 1 is valid and bus 2 is not, which lets one link show both that a valid bus pan
        // follows and that an invalid one is left alone.
        busPan.add("Valid", std::int32_t{bus == 1 ? 1 : 0});
        busPan.add("AudioValue", std::int32_t{0});
      }
      // The strip has the same name as its input; select() hands out a reference to this strip.
      desk->strips().add(std::to_string(i));
    }
    virtualdesk::Bay& bay = desk->bays().add("Dazedazo 1");
    bay.getAttributes().add("Bay Type", std::wstring(L"Dazedazo"));
    bay.getAttributes().add("TouchTopLeftMode", std::wstring());
    bay.getAttributes().add("SelectedVirtualStrip", virtualdesk::StripReference());
    for (int i = 1; i <= 32; ++i)
      bay.buttons().add("Link" + std::to_string(i)).getAttributes().add("Value", 0);
    for (const char* key : {"Link From", "Link To", "Clear Links"}) {
      bay.buttons().add(key).getAttributes().add("Value", std::int32_t{0});
    }
    // A fatal assertion in SetUp keeps the test body from running, so the tests can use
    // physicalBay and panTable without checking them again.
    physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(host);
    ASSERT_NE(physical, nullptr);
    physicalBay = &physical->bays().add("Dazedazo 1");
    stripLogic = std::make_unique<ListStripLogic>(*physicalBay);
    // Two screen bays are needed because makePage and shown() both use index 1, the second one.
    screens.addBay();
    screens.addBay();
    for (int i = 1; i <= 16; ++i)
      stripLogic->shown.push_back(std::to_string(i));
    panTable = tables::findTables(host)->getTable("PanLR");
    ASSERT_NE(panTable, nullptr);
  }

  void TearDown() override {
    // The page goes before the base fixture is torn down, as its setup points into the desk and
    // the mixer; left to the member destructors it would go only after TearDown.
    page.reset();
    GroupingFixture::TearDown();
  }

  // Can be called again within a test: the new page is built first and the old one is destroyed on
  // assignment, so both exist for a moment.
  void makePage(const std::wstring& model) {
    ChannelLinkPageSetup setup;
    setup.bay = &desk->bays().find("Dazedazo 1");
    // The index has to match the one in shown(), or the tests would read a screen the page doesn't
    // write.
    setup.screen = &screens.bays().getAt(1).screens().find("ChannelLink");
    setup.physicalBay = physicalBay;
    setup.channels = &mixer->channels();
    setup.stripLogic = stripLogic.get();
    setup.layers = {"A"};
    setup.model = model;
    setup.panTable = panTable;
    page = std::make_unique<ConfigChannelLink>(setup, *channels, channels->engine().chains());
  }

  // Puts the bay in pairing mode before it changes the selected strip, so the mode already stands
  // when the new selection arrives.
  void select(int input) {
    zelk::Attributes& bay = desk->bays().find("Dazedazo 1").getAttributes();
    bay.find("TouchTopLeftMode").setValue(std::wstring(L"Pairing"));
    bay.find("SelectedVirtualStrip").setValue(desk->strips().find(std::to_string(input)).getReference());
  }
  zelk::Attribute& shown(const char* name) { return screens.screenAttribute(1, "ChannelLink", name); }
  // Writes 1 and then 0, a press and a release; Value ends at 0, so the next press of the same key
  // is a change again.
  void pressKey(const std::string& name) {
    zelk::Attribute& value = desk->bays().find("Dazedazo 1").buttons().find(name).getAttributes().find("Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  }
  // The positions the page offers.
  std::vector<int> offered() {
    // "Possible" holds one flag for each position, counted from 0: flags set at 3, 10 and 12 give
    // {3, 10, 12}, which are inputs 4, 11 and 13 in the default list.
    std::vector<int> positions;
    const zelk::LongArray& possible = shown("Possible").getValueAsLongArray();
    for (std::size_t i = 0; i < possible.size(); ++i) {
      if (possible[i] == 1) positions.push_back(static_cast<int>(i));
    }
    return positions;
  }
  std::int32_t value(int input, const char* function, const char* parameter) {
    return audio(ch(std::to_string(input)), function, parameter).getValueAsLong();
  }

  zelktest::GraphicalUIDouble screens;
  physicaldesk::Bay* physicalBay = nullptr;
  // Declared before page and therefore destroyed after it, since the page holds a plain pointer to
  // it.
  std::unique_ptr<ListStripLogic> stripLogic;
  const tables::Table* panTable = nullptr;
  std::unique_ptr<ConfigChannelLink> page;
};

// Positions count from 0. Input 12 is position 11, so it gets 10 and 12 beside it and 3 in the
// same column of the other row. Input 8 is position 7 and gets 6 and 15 but not 8, because
// position 8 starts the second row.
TEST_F(PageTest, RowsOfEightOfferTheNeighboursWithinTheRow) {
  makePage(L"Ke7k");
  struct Case {
    int input;
    std::vector<int> positions;
  };
  // Two rows of 8 (inputs 1-8, 9-16); the Ke7k offers both rows.
  const std::vector<Case> cases{{1, {1, 8}}, {8, {6, 15}}, {9, {0, 9}}, {12, {3, 10, 12}}};
  for (const Case& c : cases) {
    select(c.input);
    EXPECT_EQ(shown("CurrentIndex").getValueAsLong(), c.input - 1);
    EXPECT_EQ(offered(), c.positions) << "input " << c.input;
    EXPECT_EQ(shown("Labels").getValueAsStringArray().size(), 16u);
    EXPECT_EQ(shown("Labels").getValueAsStringArray()[static_cast<std::size_t>(c.input - 1)], std::to_wstring(c.input));
  }
  // A model that pairs rows offers row 1 only the row after it.
  makePage(L"Di6");
  // Input 4 is position 3: 2 and 4 lie beside it, and 3 + 8 = 11 is the same column one row down.
  select(4);
  EXPECT_EQ(offered(), (std::vector<int>{2, 4, 11}));
  select(12);
  EXPECT_EQ(offered(), (std::vector<int>{3, 10, 12}));
}

// Links once to the right and once to the left. In both cases the selected channel is the source
// of the copy, while the pan depends on which of the two is the left one.
TEST_F(PageTest, LinksToTheRightCopyAndPanTheNewPair) {
  makePage(L"Ke7k");
  audio(ch("3"), "Fader", "Level").setValue(std::int32_t{6});
  select(3);
  pressKey("Link4");  // the right neighbour, input 4
  EXPECT_EQ(next(ch("3")), &ch("4"));
  EXPECT_EQ(value(4, "Fader", "Level"), 6) << "the selected channel's settings go to its partner";
  EXPECT_EQ(value(3, "Pan", "PanMode"), 0);
  EXPECT_EQ(value(4, "Pan", "PanMode"), 0);
  // The left channel takes the table's value at its lowest index and the right one the value at
  // its highest, so the test holds whatever values the table contains.
  EXPECT_EQ(value(3, "Pan", "PanLR"), panTable->getValueAsLong(static_cast<std::uint32_t>(panTable->getMinIndex())));
  EXPECT_EQ(value(4, "Pan", "PanLR"), panTable->getValueAsLong(static_cast<std::uint32_t>(panTable->getMaxIndex())));
  EXPECT_EQ(value(4, "Assign", "1 Bus Pan"), value(4, "Pan", "PanLR"));
  EXPECT_EQ(value(4, "Assign", "2 Bus Pan"), 0) << "an invalid bus pan stays";
  EXPECT_EQ(shown("Direction").getValueAsLong(), 1);
  // Index 3 is input 4, the new partner; index 2 in the next check is input 3, the selected
  // channel.
  EXPECT_EQ(shown("Current").getValueAsLongArray()[3], 1);
  EXPECT_EQ(shown("LinkType").getValueAsLongArray()[2], 1);

  // The left neighbour of 7 is 6: 7's settings go to 6, which pans hard left.
  audio(ch("7"), "Fader", "Level").setValue(std::int32_t{-3});
  select(7);
  pressKey("Link6");
  EXPECT_EQ(next(ch("6")), &ch("7"));
  EXPECT_EQ(value(6, "Fader", "Level"), -3);
  // Input 3 was the left member of the first pair, so its pan serves as the expected value for a
  // left member.
  EXPECT_EQ(value(6, "Pan", "PanLR"), value(3, "Pan", "PanLR"));
  EXPECT_EQ(shown("Direction").getValueAsLong(), 0);
}

// Input 3 is position 2 and would get 1, 3 and 10, but 3 drops out since input 4 is taken. Input 5
// still gets position 3, because input 4 is its own partner and pressing it is how the pair is
// undone.
TEST_F(PageTest, LinkedNeighboursAreNotOfferedAndPressingAPartnerUnlinks) {
  makePage(L"Ke7k");
  channels->attach(ch("4"), ch("5"));  // 4 is linked to its right
  select(3);
  EXPECT_EQ(offered(), (std::vector<int>{1, 10})) << "4 shows a link to its right, so 3 may not take it";
  select(5);
  EXPECT_EQ(offered(), (std::vector<int>{3, 5, 12}));
  pressKey("Link4");  // 4 is already 5's partner: the chain is cleared, nothing new
  EXPECT_EQ(next(ch("4")), nullptr);
  EXPECT_EQ(width(ch("4")), 1);
  EXPECT_EQ(width(ch("5")), 1);
  // An empty journal shows that unlinking copied no settings.
  EXPECT_EQ(copy.journal, std::vector<std::string>{});
  // The two direction keys are checked with no link left, so Direction follows the key alone.
  pressKey("Link From");
  EXPECT_EQ(shown("Direction").getValueAsLong(), 0);
  pressKey("Link To");
  EXPECT_EQ(shown("Direction").getValueAsLong(), 1);
}

// The window holds 32 names. Position 23 still fits a window from 0; position 24 moves the start
// to 8, which puts the selection at 24 - 8 = 16 and ends the window at input 40.
TEST_F(PageTest, AListOfFortyShowsItsWindowAroundTheSelectedChannel) {
  stripLogic->shown.clear();
  for (int i = 1; i <= 40; ++i)
    stripLogic->shown.push_back(std::to_string(i));
  makePage(L"Ke7k");
  select(24);  // position 23
  EXPECT_EQ(shown("Labels").getValueAsStringArray().size(), 32u);
  EXPECT_EQ(shown("Labels").getValueAsStringArray().front(), L"1");
  EXPECT_EQ(shown("CurrentIndex").getValueAsLong(), 23);
  select(25);  // position 24: the names from position 8 on
  EXPECT_EQ(shown("Labels").getValueAsStringArray().size(), 32u);
  EXPECT_EQ(shown("Labels").getValueAsStringArray().front(), L"9");
  EXPECT_EQ(shown("Labels").getValueAsStringArray().back(), L"40");
  EXPECT_EQ(shown("CurrentIndex").getValueAsLong(), 16);
}

// The screens are a member of the fixture but not in the host until host.add, so the first
// grouping finds no graphical UI and the second does.
TEST_F(PageTest, WithoutGraphicalUIThereIsNoPage) {
  InputChannelGrouping none(host, *channels, channels->engine().chains());
  EXPECT_EQ(none.pageCount(), 0u);
  host.add(screens);
  InputChannelGrouping pages(host, *channels, channels->engine().chains());
  EXPECT_EQ(pages.pageCount(), 2u);
}

}  // namespace groupingtest
}  // namespace channelgrouping
