#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttributeTestSupport.h"
#include "TestTree.h"
#include "zelk/SharedName.h"

namespace {

using itemtree_test::RecordingSink;

TEST(Collection, LookupFamilyFindsTheFirstExactName) {
  demo::ChannelsImpl channels("Channels");
  for (const char* name : {"Channel 1", "Channel 2", "Channel 3", "Channel 5"}) {
    channels.create(name);
  }
  demo::ChannelImpl& twin = channels.create("Channel 2");
  const demo::Channels& view = channels;
  EXPECT_EQ(view.getCount(), 5u);
  EXPECT_EQ(view.size(), view.getCount());
  EXPECT_EQ(&view.find("Channel 2"), &view.getAt(1));
  EXPECT_NE(&view.find("Channel 2"), &twin);
  EXPECT_EQ(&view.getAt(4), &twin);
  EXPECT_EQ(view.lookup("Channel 4"), nullptr);
  EXPECT_FALSE(view.contains("channel 1"));
  EXPECT_TRUE(view.contains("Channel 1"));
  EXPECT_THROW(view.getAt(5), zelk::InvalidIndexException);
  try {
    view.find("Channel 4");
    FAIL() << "nothing thrown";
  } catch (const zelk::NotFoundException& e) {
    EXPECT_EQ(e.getMessage(), L"find() 'Channel 4' not found");
  }
  const zelk::GenericCollection& generic = channels;
  EXPECT_EQ(&generic.find("Channel 3"), &view.getAt(2));
  EXPECT_THROW(generic.find("Channel 4"), zelk::NotFoundException);
  channels.reserveMore(10);
  EXPECT_EQ(view.getCount(), 5u);
}

// A collection holds its first element in place and the rest in a heap
// array, and a large one its name index with the array; or, kept in place,
// its elements in blocks, a large block with the index: the elements keep
// their order and identity, and are found by name, through every way of
// growing past the first, reserved or not, before the index or after it.
template <class Collection>
void growInEveryWay() {
  struct Case {
    const char* what;
    std::size_t reserveFirst;  // before the first element, 0 for none
    int reserveAfter;          // reserveMore after this many elements
    std::size_t reserveMore;   // 0 for none
    int count;
  };
  const Case cases[] = {
      {"one", 0, 0, 0, 1},
      {"two", 0, 0, 0, 2},
      {"seventeen, indexed", 0, 0, 0, 17},
      {"reserved exactly", 5, 0, 0, 5},
      {"reserved for one", 1, 0, 0, 3},
      {"reserved, one held", 4, 0, 0, 1},
      {"reserved too few", 2, 0, 0, 9},
      {"reserved after the first", 0, 1, 3, 4},
      {"reserved after the first, too few", 0, 1, 1, 6},
      {"reserved large before the first", 40, 0, 0, 33},
      {"indexed, then reserved", 0, 17, 40, 60},
      {"indexed in a reserved array, then reserved", 16, 16, 1, 20},
  };
  for (const Case& c : cases) {
    Collection inserts;
    if (c.reserveFirst > 0) inserts.reserve(c.reserveFirst);
    std::vector<demo::InsertImpl*> made;
    for (int i = 0; i < c.count; ++i) {
      made.push_back(&inserts.create("Insert " + std::to_string(i + 1)));
      if (i + 1 == c.reserveAfter && c.reserveMore > 0) inserts.reserveMore(c.reserveMore);
    }
    const demo::Inserts& view = inserts;
    ASSERT_EQ(view.getCount(), made.size()) << c.what;
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(&view.getAt(i), made[i]) << c.what << ", element " << i;
      EXPECT_EQ(&view.find("Insert " + std::to_string(i + 1)), made[i]) << c.what << ", element " << i;
    }
    EXPECT_THROW(view.getAt(made.size()), zelk::InvalidIndexException) << c.what;
  }
  Collection empty;
  empty.reserve(0);
  EXPECT_EQ(empty.getCount(), 0u);
  EXPECT_THROW(empty.getAt(0), zelk::InvalidIndexException);
  EXPECT_EQ(empty.lookup("Insert 1"), nullptr);
}

TEST(Collection, ElementsKeepTheirOrderThroughEveryWayOfGrowing) {
  {
    SCOPED_TRACE("behind pointers");
    growInEveryWay<demo::InsertsImpl>();
  }
  {
    SCOPED_TRACE("kept in place");
    growInEveryWay<demo::PlacedInsertsImpl>();
  }
}

// Elements kept in place in many small reserved blocks, none with room for a
// name index: a large collection found by walking finds as the index would,
// first of a name included, and its elements' own collections and
// attributes are theirs.
TEST(Collection, PlacedElementsInSmallBlocksFindWithoutAnIndex) {
  demo::PlacedInsertsImpl inserts;
  std::vector<demo::InsertImpl*> made;
  for (int i = 0; i < 40; ++i) {
    if (i % 3 == 0) inserts.reserveMore(3);
    made.push_back(&inserts.create("Insert " + std::to_string(i % 30)));
  }
  const demo::Inserts& view = inserts;
  ASSERT_EQ(view.getCount(), 40u);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(&view.getAt(i), made[i]) << i;
    EXPECT_EQ(view.lookup("Insert " + std::to_string(i % 30)), made[i % 30]) << i;
    EXPECT_EQ(view.getAt(i).getAttributes().getAt(0).getName(), "Type") << i;
  }
  EXPECT_EQ(view.lookup("Insert 30"), nullptr);
}

// Large collections find by name through an index made at their first
// lookup: the answers must be the walk's at every size, with duplicates,
// misses and renames, whether the collection was looked up while it grew or
// only once it was large.
TEST(Collection, LargeCollectionsFindAsTheWalkDoesThroughGrowthAndRenames) {
  for (const bool lookUpWhileGrowing : {true, false}) {
    SCOPED_TRACE(lookUpWhileGrowing ? "looked up while growing" : "looked up once large");
    demo::ChannelsImpl channels("Channels");
    std::vector<demo::ChannelImpl*> made;
    const auto walk = [&channels](const std::string& name) -> const demo::Channel* {
      for (std::size_t i = 0; i < channels.getCount(); ++i)
        if (channels.getAt(i).getName() == name) return &channels.getAt(i);
      return nullptr;
    };
    const auto agrees = [&](const std::string& name) {
      const demo::Channels& view = channels;
      return view.lookup(name) == walk(name) && view.contains(name) == (walk(name) != nullptr);
    };
    for (int i = 0; i < 300; ++i) {
      // Every seventh name repeats an earlier one; the first keeps answering.
      const std::string name = i % 7 == 6 ? "Channel " + std::to_string(i / 2) : "Channel " + std::to_string(i);
      made.push_back(&channels.create(name));
      if (!lookUpWhileGrowing) continue;
      for (int probe : {0, i / 2, i, i + 1}) {
        ASSERT_TRUE(agrees("Channel " + std::to_string(probe))) << "size " << i + 1 << ", probe " << probe;
      }
    }
    for (int probe = 0; probe <= 300; ++probe) {
      ASSERT_TRUE(agrees("Channel " + std::to_string(probe))) << "probe " << probe;
    }
    EXPECT_EQ(&channels.find("Channel 3"), made[3]);
    EXPECT_EQ(channels.lookup(""), nullptr);
    // Appends after the first lookup join the index.
    made.push_back(&channels.create("Channel 3"));
    made.push_back(&channels.create("Appended"));
    EXPECT_EQ(channels.lookup("Channel 3"), made[3]);
    EXPECT_EQ(channels.lookup("Appended"), made.back());

    made[40]->rename("Renamed");
    made[41]->rename("Channel 2");  // a later duplicate of an earlier name
    EXPECT_EQ(channels.lookup("Renamed"), made[40]);
    EXPECT_EQ(channels.lookup("Channel 40"), nullptr);
    EXPECT_EQ(channels.lookup("Channel 2"), made[2]);
    made[2]->rename("Channel 2b");
    EXPECT_EQ(channels.lookup("Channel 2"), made[41]);
    // Lookups and appends after a rename index the collection afresh.
    made.push_back(&channels.create("Late"));
    for (const char* name : {"Renamed", "Channel 40", "Channel 2", "Channel 2b", "Late", "Channel 299", "None"}) {
      EXPECT_TRUE(agrees(name)) << name;
    }
    EXPECT_EQ(channels.lookup("Channel 2"), made[41]);
  }
}

TEST(Collection, AttributesAddKeepsDuplicatesInOrderWithTheCollectionPolicy) {
  AttributesImpl<1> attributes;
  zelk::Attribute& first = attributes.add("x", 1);
  zelk::Attribute& second = attributes.add("x", 2);
  EXPECT_EQ(attributes.getCount(), 2u);
  EXPECT_EQ(&attributes.find("x"), &first);
  EXPECT_EQ(&attributes.getAt(1), &second);
  EXPECT_THROW(attributes.find("Gain"), zelk::NotFoundException);
  RecordingSink sink;
  first.addEventSink(&sink);
  first.setValue(1);  // policy 1: equal value ignored
  EXPECT_TRUE(sink.heard.empty());
}

// A builder that holds its names finds its attributes by the name's entry:
// the answer is the text lookup's, for the first of repeated names, names of
// one length, the empty name, an attribute whose name moved into its
// listener block, a missing name, and a collection large enough to index.
TEST(Collection, AttributesFoundByAHeldNameAgreeWithTheTextLookup) {
  const std::vector<std::string> names = {"Gain A", "Gain B", "", "Gain A", "Level", "Mute"};
  const std::vector<std::string> asked = {"Gain A", "Gain B", "", "Level", "Mute", "Gain C", "Pan"};
  for (const std::size_t extra : {std::size_t{0}, std::size_t{20}}) {
    AttributesImpl<1> attributes;
    for (const std::string& name : names) {
      attributes.add(name, 1);
    }
    for (std::size_t i = 0; i < extra; ++i) {
      attributes.add("Extra " + std::to_string(i), 2);
    }
    RecordingSink sink;
    attributes.find("Level").addEventSink(&sink);
    attributes.getAt(1).addEventSink(&sink);
    const AttributesImpl<1>& view = attributes;
    for (const std::string& text : asked) {
      const zelk::detail::SharedName name(text);
      EXPECT_EQ(attributes.lookup(name), attributes.lookup(text)) << '"' << text << "\" with " << extra;
      EXPECT_EQ(view.lookup(name), view.lookup(text)) << '"' << text << "\" with " << extra;
    }
    EXPECT_EQ(attributes.lookup(zelk::detail::SharedName("Gain A")), &attributes.getAt(0));
    EXPECT_EQ(attributes.lookup(zelk::detail::SharedName("Level")), &attributes.getAt(4));
    EXPECT_EQ(attributes.lookup(zelk::detail::SharedName("Gain C")), nullptr);
  }
}

TEST(Collection, AddFromASourceCopiesTypeAndValue) {
  AttributesImpl<0> sources;
  sources.add("long", 5);
  sources.add("refs", zelk::ItemReferenceArray{});
  sources.add("longs", zelk::LongList{1, 2});
  sources.add("doubles", zelk::DoubleList{0.5});
  sources.add("strings", zelk::StringList{L"a"});
  AttributesImpl<1> copies;
  for (std::size_t i = 0; i < sources.getCount(); ++i) {
    const zelk::Attribute& source = sources.getAt(i);
    zelk::Attribute& copy = copies.add(source.getName(), source);
    EXPECT_EQ(copy.getType(), source.getType()) << source.getName();
    EXPECT_TRUE(copy.isEqual(source)) << source.getName();
  }
  const AttributeBaseImpl untyped("none");
  zelk::Attribute& fromUntyped = copies.add("none", untyped);
  EXPECT_EQ(fromUntyped.getType(), zelk::kTypeString);
  EXPECT_EQ(fromUntyped.getValueAsString(), L"");
}

TEST(Collection, MergeSetsExistingByPolicyAndAddsMissing) {
  AttributesImpl<0> other;
  other.add("a", 5);
  other.add("b", std::wstring(L"hi"));
  other.add("c", zelk::DoubleList{1.5});
  for (std::int32_t start : {5, 4}) {
    AttributesImpl<1> mine;
    zelk::Attribute& a = mine.add("a", start);
    RecordingSink sink;
    a.addEventSink(&sink);
    mine.merge(other);
    EXPECT_EQ(a.getValueAsLong(), 5);
    EXPECT_EQ(sink.heard.size(), start == 5 ? 0u : 1u);
    ASSERT_EQ(mine.getCount(), 3u);
    EXPECT_EQ(mine.find("b").getValueAsString(), L"hi");
    EXPECT_EQ(mine.find("c").getValueAsDoubleList(), (zelk::DoubleList{1.5}));
  }
  AttributesImpl<1> typeClash;
  typeClash.add("b", 1);
  EXPECT_THROW(typeClash.merge(other), zelk::BadType);
}

TEST(Item, ViewsAgreeOnNameReferenceAndCollections) {
  demo::MixerImpl mixer;
  demo::ChannelImpl& channel = mixer.channels().create("Ch 1");
  const zelk::GenericItem& generic = channel;
  demo::Channel& typed = channel;
  EXPECT_EQ(&generic.getName(), &typed.getName());
  const zelk::ItemReference untyped = generic.getReference();
  const demo::ChannelReference reference = typed.getReference();
  EXPECT_EQ(untyped, reference);
  EXPECT_EQ(reference.getItem(), &generic);
  AttributesImpl<1> holder;
  zelk::Attribute& first = holder.add("r1", untyped);
  zelk::Attribute& second = holder.add("r2", zelk::ItemReference(reference));
  EXPECT_TRUE(first.isEqual(second));

  EXPECT_EQ(generic.getCollectionCount(), 1u);
  EXPECT_EQ(&generic.getCollection(0), &channel.insertsImpl());
  EXPECT_THROW(generic.getCollection(1), zelk::InvalidIndexException);
  EXPECT_EQ(generic.getDynamicCollectionCount(), 0u);
  EXPECT_THROW(generic.getDynamicCollection(0), zelk::InvalidIndexException);
  const zelk::GenericItem& root = mixer;
  EXPECT_EQ(root.getCollectionCount(), 2u);
  EXPECT_EQ(root.getCollection(1).getName(), "Buses");
  EXPECT_EQ(root.getDynamicCollection(0).name(), "Cues");
  EXPECT_THROW(root.getDynamicCollection(1), zelk::InvalidIndexException);
}

}  // namespace
