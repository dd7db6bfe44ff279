/*
 * Builds a small mixer tree and walks it with search paths such as
 * Mixer\Channels\*\Attributes\Gain=3. SearchPathImpl splits the path and keeps a cursor with a
 * stack of saved positions; SearchImpl gathers attributes and the ItemSearchImpl forms gather
 * items while the tree's search methods move that cursor. An attribute search starts at the root's
 * own name, an item search one element below it. The later tests cover name lists, exceptions and
 * the hooks, where a walk must leave each level it entered.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestTree.h"
#include "zelk/SearchImpl.h"

namespace {

// A delimiter closes a field, so a trailing one adds no empty element while a leading or doubled
// one does: "a\b\" has two elements, "\a" has two with the first empty, and the empty path has
// none.
TEST(SearchPath, ElementsAreDelimitedFields) {
  struct Case { const char* path; std::vector<std::string> elements; };
  const Case cases[] = {
      {"a\\b\\", {"a", "b"}},
      {"a\\\\b", {"a", "", "b"}},
      {"", {}},
      {"\\a", {"", "a"}},
      {"Mixer", {"Mixer"}},
  };
  for (const Case& c : cases) {
    SearchPathImpl searchPath(c.path);
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < c.elements.size(); ++i) {
      seen.push_back(searchPath.current());
      EXPECT_EQ(searchPath.isLast(), i + 1 == c.elements.size()) << c.path;
      searchPath.advance();
    }
    EXPECT_EQ(seen, c.elements) << c.path;
    EXPECT_EQ(searchPath.current(), "") << c.path;  // at the end
    EXPECT_TRUE(searchPath.isLast()) << c.path;
  }
}

TEST(SearchPath, OnlyTheLastElementCarriesACondition) {
  // Bay=1 keeps its whole text, because a condition is split off just from the last element. The
  // operator is a single character: Level<=5 splits into "<" and the value "=5", so "<=" is no
  // operator of its own.
  SearchPathImpl searchPath("Bay=1\\Level<=5");
  EXPECT_EQ(searchPath.current(), "Bay=1");
  EXPECT_EQ(searchPath.peekNext(), "Level");
  EXPECT_EQ(searchPath.next(), "Level");
  EXPECT_TRUE(searchPath.hasCondition());
  EXPECT_EQ(searchPath.getConditionOperator(), "<");
  EXPECT_EQ(searchPath.getConditionValue(), L"=5");
  SearchPathImpl widened("A=\xE9");
  EXPECT_EQ(widened.getConditionValue(), std::wstring(1, wchar_t(0xE9)));
  SearchPathImpl plain("A\\B");
  EXPECT_FALSE(plain.hasCondition());
  EXPECT_EQ(plain.getConditionOperator(), "");
}

TEST(SearchPath, PositionsAreAStack) {
  SearchPathImpl searchPath("a\\b\\c");
  searchPath.pushPosition();
  searchPath.advance();
  searchPath.pushPosition();
  searchPath.advance();
  EXPECT_EQ(searchPath.current(), "c");
  searchPath.popPosition();
  EXPECT_EQ(searchPath.current(), "b");
  searchPath.popPosition();
  EXPECT_EQ(searchPath.current(), "a");
}

class SearchTree : public ::testing::Test {
 protected:
  // The values are chosen for the counts below: Fader 2 has the integer Gain 3, Knob has the text
  // "3" as Label and the double 3.0 as Level, so a single condition =3 meets three value types.
  SearchTree() {
    for (const char* name : {"Fader 1", "Fader 2", "Knob"}) {
      demo::ChannelImpl& channel = mixer.channels().create(name);
      channel.insertsImpl().create("EQ");
    }
    mixer.buses().create("Fader Bus");
    mixer.channels().find("Fader 2").getAttributes().find("Gain").setValue(3);
    mixer.channels().find("Knob").getAttributes().find("Label").setValue(std::wstring(L"3"));
    mixer.channels().find("Knob").getAttributes().find("Level").setValue(3.0);
    mixer.cues().create("Cue 1");
  }

  // Returns the name of each attribute found, not that of its owner; the tests use the size of the
  // list.
  std::vector<std::string> attributeOwners(const std::string& path) {
    SearchImpl search(path);
    mixer.search(search);
    std::vector<std::string> found;
    for (zelk::Attribute* a : search.getResults()) {
      found.push_back(a->getName());
    }
    return found;
  }

  std::vector<std::string> items(const std::string& path) {
    ConstItemSearchImpl<zelk::GenericItem> search(path);
    search.advance();  // the walk starts below the root's own name
    // The cast picks the const overload, which works with a ConstItemSearchImpl and yields const
    // items.
    static_cast<const zelk::GenericItem&>(mixer).search(search);
    std::vector<std::string> names;
    for (const zelk::GenericItem* item : search.getItems()) {
      names.push_back(item->getName());
    }
    return names;
  }

  demo::MixerImpl mixer;
};

TEST_F(SearchTree, AttributePathsAndWildcards) {
  struct Case { const char* path; std::size_t count; };
  // The count of 5 is made up of Gain in three channels and one bus, plus Scene; the 9 is three
  // channels with three attributes each.
  const Case cases[] = {
      {"Mixer\\Attributes\\Scene", 1},
      {"Mixer\\Channels\\Fader 1\\Attributes\\Gain", 1},
      {"Mixer\\Channels\\*\\Attributes\\Gain", 3},
      {"Mixer\\*\\*\\Attributes\\Gain", 5},  // the first '*' also enters "Attributes": Scene
      {"Mixer\\Channels\\*\\Inserts\\*\\Attributes\\Type", 3},
      {"Mixer\\Channels\\*\\Attributes\\*", 9},
      {"Mixer\\Channels\\Missing\\Attributes\\Gain", 0},
      {"Mixer\\Channels\\Fader 1", 0},  // ends at an item: nothing, no error
      {"Mixer\\Cues\\Cue 1\\Attributes\\Number", 1},
      {"Mixer\\Channels\\*\\Attributes\\gain", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(attributeOwners(c.path).size(), c.count) << c.path;
  }
}

TEST_F(SearchTree, ConditionsCompareLongDoubleAndStringValues) {
  struct Case { const char* path; std::size_t count; };
  // The attribute's own type decides the comparison. Label>c compares texts, so Knob's "3" sorts
  // before "c" and fails while the two other labels pass. Gain=abc becomes Gain=0, which Fader 1
  // and Knob meet because their Gain was left at 0.
  const Case cases[] = {
      {"Mixer\\Channels\\*\\Attributes\\*=3", 3},  // Gain 3, Label "3", Level 3.0
      {"Mixer\\Channels\\*\\Attributes\\Gain=", 3},  // empty value matches all
      {"Mixer\\Channels\\*\\Attributes\\Gain>0", 1},
      {"Mixer\\Channels\\*\\Attributes\\Gain<3", 2},
      {"Mixer\\Channels\\*\\Attributes\\Gain<=5", 0},  // "=5" reads as 0
      {"Mixer\\Channels\\*\\Attributes\\Gain=abc", 2},  // not a number: 0
      {"Mixer\\Channels\\*\\Attributes\\Level>2.5", 1},
      {"Mixer\\Channels\\*\\Attributes\\Label=ch", 2},
      {"Mixer\\Channels\\*\\Attributes\\Label>c", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(attributeOwners(c.path).size(), c.count) << c.path;
  }
}

TEST_F(SearchTree, ContainerAttributesNeverMatchACondition) {
  mixer.getAttributes().add("Tags", zelk::LongArray{3});
  // Even an array whose one element is 3 does not equal 3, while an empty value lets the array
  // through.
  EXPECT_EQ(attributeOwners("Mixer\\Attributes\\Tags=3").size(), 0u);
  EXPECT_EQ(attributeOwners("Mixer\\Attributes\\Tags=").size(), 1u);
}


TEST_F(SearchTree, ItemSearchesWithWildcardsTextAndConditions) {
  struct Case { const char* path; std::vector<std::string> names; };
  // Names are compared in the order the walk finds them, channels before buses. An item is listed
  // once however many of its attributes meet the condition: Knob matches *=3 through both Label
  // and Level.
  const Case cases[] = {
      {"Mixer\\Channels\\*", {"Fader 1", "Fader 2", "Knob"}},
      {"Mixer\\Channels\\*Fader", {"Fader 1", "Fader 2"}},
      {"Mixer\\*\\*Fader", {"Fader 1", "Fader 2", "Fader Bus"}},
      {"Mixer\\Channels\\*Fader\\Inserts\\*", {"EQ", "EQ", "EQ"}},  // "*text" mid-path acts as "*"
      {"Mixer\\Channels\\Knob", {"Knob"}},
      {"Mixer\\Channels\\*\\Attributes\\Gain=3", {"Fader 2"}},
      {"Mixer\\Channels\\*\\Attributes\\*=3", {"Fader 2", "Knob"}},
      {"Mixer\\Cues\\*", {"Cue 1"}},
      {"Mixer\\*\\*\\Inserts\\EQ", {"EQ", "EQ", "EQ"}},
      {"Mixer\\Nothing\\*", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(items(c.path), c.names) << c.path;
  }
}

TEST_F(SearchTree, ItemSearchEndingAtACollectionThrowsAndRestoresTheCursor) {
  ConstItemSearchImpl<zelk::GenericItem> search("Mixer\\Channels");
  search.advance();
  EXPECT_THROW(static_cast<const zelk::GenericItem&>(mixer).search(search), zelk::InvalidSearchString);
  // The cursor must be back where it stood before the call although the walk ended in an
  // exception.
  EXPECT_EQ(search.current(), "Channels");
  search.pushPosition();  // the stack is as before: one push, one pop
  search.advance();
  search.popPosition();
  EXPECT_EQ(search.current(), "Channels");
}

TEST_F(SearchTree, TypedCollectionPicksElementsByAttributeCondition) {
  // A collection's own search starts at the names of its elements, so no Mixer\Channels stands in
  // front of the path.
  ItemSearchImpl<demo::Channel> search("*\\Attributes\\Label=3");
  mixer.channels().search(search);
  ASSERT_EQ(search.getItems().size(), 1u);
  // The result points at the tree's own element, not at a copy, so addresses are compared.
  EXPECT_EQ(search.getItems()[0], &mixer.channels().find("Knob"));
  ConstItemSearchImpl<demo::Channel> named("Fader 1\\Attributes\\Gain");
  static_cast<const demo::Channels&>(mixer.channels()).search(named);
  EXPECT_EQ(named.getItems().size(), 1u);
}

// A search path that supplies a name list (as a selection by names does).
class NameList : public SearchPathImpl {
 public:
  // The empty path makes current() return "", which is what sends the attribute search to
  // getNames().
  NameList() : SearchPathImpl("") {}
  std::vector<std::string> getNames() const override { return {"Level", "Missing", "Gain"}; }
  void endNames() override { ++ended; }
  int ended = 0;
};

TEST(SearchNames, EmptyCurrentElementSelectsByTheNameList) {
  demo::ChannelImpl channel("Ch");
  NameList names;
  // The search works on names itself and not on a copy, as the count read from names.ended
  // afterwards shows, so names has to outlive the search.
  SearchImpl search(names);
  channel.getAttributes().search(search);
  ASSERT_EQ(search.getResults().size(), 2u);
  EXPECT_EQ(search.getResults()[0]->getName(), "Level");
  EXPECT_EQ(search.getResults()[1]->getName(), "Gain");
  EXPECT_EQ(names.ended, 1);
  // A plain empty path offers no names, so the same empty element is an error here.
  SearchImpl noNames("");
  EXPECT_THROW(channel.getAttributes().search(noNames), zelk::InvalidSearchString);
}

// Hooks see every level entered and left, and each result.
class TracingSearch : public SearchImpl {
 public:
  using SearchImpl::SearchImpl;
  // Each event appends one mark: "+" and the name on entering, "-" on leaving, "!" and the
  // attribute's name for a result. Read as brackets, the marks give the depth of the walk.
  void onLevelEntered(const std::string& name) override { trace += "+" + name; }
  void onLevelLeft() override { trace += "-"; }
  void onResultAdded(zelk::Attribute* attribute) override { trace += "!" + attribute->getName(); }
  std::string trace;
};

TEST_F(SearchTree, EmptyElementsWhereANameIsNeededThrowAndEveryLevelIsLeft) {
  // The three paths need a name at different places: after a collection of items, after an item's
  // attributes, and in the middle of a path, where the doubled delimiter makes an empty element.
  for (const char* path : {"Mixer\\Channels", "Mixer\\Channels\\Fader 1\\Attributes", "Mixer\\Channels\\\\x"}) {
    TracingSearch search(path);
    EXPECT_THROW(mixer.search(search), zelk::InvalidSearchString) << path;
    EXPECT_EQ(search.current(), "Mixer") << path;
    const auto count = [&search](char c) { return std::count(search.trace.begin(), search.trace.end(), c); };
    // More than one level must have been entered, or the balance checked next could hold trivially
    // with 0 on both sides.
    EXPECT_GT(count('+'), 1) << path;
    EXPECT_EQ(count('+'), count('-')) << path;
  }
}

TEST_F(SearchTree, HooksFollowTheWalk) {
  TracingSearch search("Mixer\\Attributes\\Scene");
  mixer.search(search);
  // Channels, Buses and Cues are each entered and left without a result before Attributes yields
  // Scene; the two closing marks leave Attributes and then Mixer.
  EXPECT_EQ(search.trace, "+Mixer+Channels-+Buses-+Cues-+Attributes!Scene--");
}

}  // namespace
