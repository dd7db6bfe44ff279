// A conditional control group: its condition paths for the bay and for the
// channel its strip shows, the channel-path cache, the screen's valid strip
// types, the values its controls are shown for, and what a change of the
// strip, the conditions or their paths does.

#include <gtest/gtest.h>

#include "conditional_fixture.h"
#include "zelk/Exception.h"

namespace conditionaltest {
namespace {

using Group = ConditionalFixture;

const wchar_t kVisiblePath[] = L"Mixer\\Channels\\%channel%\\Attributes\\Visible";

// The bus screen's slot of strip 1: "Bus Type" while the bus is visible, an
// empty control otherwise; reassigning the strip re-resolves the path, a
// channel seen before from the cache.
TEST_F(Group, ABusShowsItsBusTypeOnlyWhileVisibleAndFollowsTheStrip) {
  assign(1, "1 Bus");
  auto& slot =
      addGroup(*busScreen, {kVisiblePath}, {{"Bus Type", {L"1"}, L"1", L"Bus"}, {"Bus Empty", {L"0"}, L"1", L"Bus"}});
  conditionalcontrols::ConditionalControlGroup& group = follow(slot, *busScreen);
  ASSERT_EQ(group.conditions().size(), 1u);
  EXPECT_EQ(group.conditions()[0], &visible("1 Bus"));
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Empty"}));
  visible("1 Bus").setValue(std::int32_t{1});
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Type"}));
  visible("1 Bus").setValue(std::int32_t{0});
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Empty"}));

  assign(1, "2 Bus");  // visible
  EXPECT_EQ(group.conditions()[0], &visible("2 Bus"));
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Type"}));
  EXPECT_EQ(resolver->cache().size(), 2u);
  assign(1, "1 Bus");
  EXPECT_EQ(group.conditions()[0], &visible("1 Bus"));
  EXPECT_EQ(resolver->cache().size(), 2u) << "a channel seen before comes from the cache";
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Empty"}));
  // The old channel's attribute is no longer followed.
  visible("2 Bus").setValue(std::int32_t{0});
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Empty"}));

  // A strip of a type the screen does not take: no conditions, nothing
  // placed or removed.
  busScreen->getAttributes().find("ValidStripTypes").setValue(zelk::StringArray{L"Bus"});
  assign(1, "3");
  EXPECT_TRUE(group.conditions().empty());
  EXPECT_EQ(group.entryCount(), 0u);
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Empty"}));
  visible("1 Bus").setValue(std::int32_t{1});
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Empty"}));
}

TEST_F(Group, ControlsOfAnotherStripTypeAndControlsWithTooFewValuesAreNeverShown) {
  assign(2, "3");
  auto& slot = addGroup(*busScreen, {kVisiblePath, L"VirtualDesk\\Strips\\%channel%\\Attributes\\Type"},
                        {{"Bus Field", {L"1", L"Input"}, L"2", L"Bus"},
                         {"Input Field", {L"1", L"Input"}, L"2", L"MonoInput"},
                         {"Short", {L"1"}, L"2", L""},
                         {"Bad Number", {L"x1", L"Input"}, L"2", L""}});
  conditionalcontrols::ConditionalControlGroup& group = follow(slot, *busScreen);
  EXPECT_EQ(group.entryCount(), 3u) << "\"Bus Field\" is left out on an input";
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Input Field"}));
}

// "*" matches any non-empty text; the bay's placeholders; a change of the
// paths builds the group again; a path that resolves to nothing leaves the
// group without conditions.
TEST_F(Group, ABayGroupsPathsItsValuesAndItsRebuild) {
  auto& slot = addGroup(*busScreen, {L"VirtualDesk\\Bays\\%bayname%\\Attributes\\SelectedItem"},
                        {{"Item", {L"*"}}, {"No Item", {L""}}});
  conditionalcontrols::ConditionalControlGroup& group = follow(slot, *busScreen);
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"No Item"}));
  bayState("SelectedItem").setValue(std::wstring(L"2 Bus"));
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Item"}));

  slot.getAttributes()
      .find("ConditionAttributes")
      .setValue(zelk::StringArray{L"VirtualDesk\\Bays\\Rovudivado %bay%\\Attributes\\SelectedItem", L"Mixer\\Nothing"});
  EXPECT_TRUE(group.conditions().empty());
  bayState("SelectedItem").setValue(std::wstring());
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Item"})) << "without conditions nothing changes";

  slot.getAttributes()
      .find("ConditionAttributes")
      .setValue(zelk::StringArray{L"VirtualDesk\\Bays\\Rovudivado %bay%\\Attributes\\SelectedItem"});
  ASSERT_EQ(group.conditions().size(), 1u);
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"No Item"}));
}

// A path through the bay's selected item (the effects page's algorithm of
// the unit chosen) follows the selection: none at the start leaves the group
// without conditions, each new item resolves the path again.
TEST_F(Group, APathOfTheSelectedItemFollowsTheSelection) {
  auto& slot = addGroup(*busScreen, {L"Mixer\\Channels\\%selecteditem%\\Attributes\\Visible"},
                        {{"Shown", {L"1"}}, {"Hidden", {L"0"}}});
  conditionalcontrols::ConditionalControlGroup& group = follow(slot, *busScreen);
  EXPECT_TRUE(group.conditions().empty());
  EXPECT_TRUE(placed(*busScreen).empty());
  bayState("SelectedItem").setValue(std::wstring(L"2 Bus"));  // visible
  ASSERT_EQ(group.conditions().size(), 1u);
  EXPECT_EQ(group.conditions()[0], &visible("2 Bus"));
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Shown"}));
  bayState("SelectedItem").setValue(std::wstring(L"1 Bus"));  // not visible
  EXPECT_EQ(group.conditions()[0], &visible("1 Bus"));
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Hidden"}));
  visible("2 Bus").setValue(std::int32_t{0});
  visible("1 Bus").setValue(std::int32_t{1});
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Shown"})) << "only the selected item's attribute counts";
  // Paths without the placeholder no longer follow the selection.
  slot.getAttributes().find("ConditionAttributes").setValue(zelk::StringArray{kVisiblePath});
  bayState("SelectedItem").setValue(std::wstring(L"2 Bus"));
  EXPECT_TRUE(group.conditions().empty());
}

TEST_F(Group, PlaceholdersOfBayAndStripPaths) {
  bayState("SelectedItem").setValue(std::wstring(L"2 Bus"));
  bayState("SelectedVirtualEffect").setValue(desk->effects().find("RVX 1").getReference());
  struct Case {
    const char* path;
    const char* resolvesTo;  // null: nothing
  };
  const Case bay[] = {
      {"VirtualDesk\\Bays\\Rovudivado %bay%\\Attributes\\SelectedItem",
       "VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\SelectedItem"},
      {"Mixer\\Channels\\%selecteditem%\\Attributes\\Visible", "Mixer\\Channels\\2 Bus\\Attributes\\Visible"},
      {"VirtualDesk\\Effects\\%effect%\\Attributes\\Type", "VirtualDesk\\Effects\\RVX 1\\Attributes\\Type"},
      {"VirtualDesk\\Strips\\%channel%\\Attributes\\Type", nullptr},
  };
  for (const Case& c : bay) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(resolver->forBay(c.path, values), c.resolvesTo ? host.getAttribute(c.resolvesTo) : nullptr);
  }
  const Case strip[] = {
      {"VirtualDesk\\Strips\\%channel%\\Attributes\\Type", "VirtualDesk\\Strips\\3\\Attributes\\Type"},
      {"PhysicalDesk\\Bays\\%bayname%\\Strips\\Strip %strip%\\Attributes\\AssignedVirtualStrip",
       "PhysicalDesk\\Bays\\Rovudivado 1\\Strips\\Strip 2\\Attributes\\AssignedVirtualStrip"},
      {"VirtualDesk\\Effects\\%effect%\\Attributes\\Type", "VirtualDesk\\Effects\\RVX 1\\Attributes\\Type"},
      // Only "%channel%" is replaced in a path into the mixer's channels.
      {"Mixer\\Channels\\%channel%\\Attributes\\Visible", "Mixer\\Channels\\3\\Attributes\\Visible"},
      {"Mixer\\Channels\\%channel%\\..\\%bay%", nullptr},
      {"Mixer\\Channels\\%selecteditem%\\Attributes\\Visible", nullptr},
  };
  for (const Case& c : strip) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(resolver->forStrip(c.path, values, "3", "2"), c.resolvesTo ? host.getAttribute(c.resolvesTo) : nullptr);
  }
}

// A group of the selected strip: with a strip selected it follows the
// selection; with none at the start it stays without conditions.
TEST_F(Group, AGroupOfTheSelectedStrip) {
  auto& slot = addGroup(*busScreen, {kVisiblePath}, {{"Shown", {L"1"}, L""}});
  conditionalcontrols::ConditionalControlGroup& idle = follow(slot, *busScreen);
  EXPECT_TRUE(idle.conditions().empty());
  bayState("SelectedVirtualStrip").setValue(desk->strips().find("2 Bus").getReference());
  EXPECT_TRUE(idle.conditions().empty());
  EXPECT_TRUE(placed(*busScreen).empty());

  conditionalcontrols::ConditionalControlGroup& following = follow(slot, *busScreen);
  EXPECT_EQ(following.conditions()[0], &visible("2 Bus"));
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Shown"}));
  bayState("SelectedVirtualStrip").setValue(desk->strips().find("1 Bus").getReference());
  EXPECT_TRUE(placed(*busScreen).empty());

  // A path of a group of the selected strip that names nothing of the strip
  // is the bay's, followed with no strip selected as with one.
  bayState("SelectedVirtualStrip").setValue(zelk::ItemReference());
  auto& bayPath = addGroup(*busScreen, {L"VirtualDesk\\Bays\\%bayname%\\Attributes\\SelectedItem"},
                           {{"Item", {L"*"}, L""}, {"No Item", {L""}, L""}});
  conditionalcontrols::ConditionalControlGroup& ofTheBay = follow(bayPath, *busScreen);
  ASSERT_EQ(ofTheBay.conditions().size(), 1u);
  EXPECT_EQ(ofTheBay.conditions()[0], &bayState("SelectedItem"));
  bayState("SelectedItem").setValue(std::wstring(L"2 Bus"));
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Item"}));

  // A group naming a strip the bay does not have cannot be built.
  auto& wrong = addGroup(*busScreen, {kVisiblePath}, {{"Shown", {L"1"}, L"9"}});
  EXPECT_THROW(follow(wrong, *busScreen), zelk::NotFoundException);
}

}  // namespace
}  // namespace conditionaltest
