/*
 * Drives the dynamic collections of the demo tree through add, create, rename, remove, lookup,
 * iteration and search, and checks both the resulting contents and what subscribed sinks hear.
 * Sinks append lines to a vector owned by the test, so one comparison covers which events came and
 * in what order. The larger test keeps its own list of item pointers beside the collection and
 * compares every lookup with a linear walk. Other tests swap in sort and compare policies, or let
 * a sink change the subscriptions while a notification is running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "TestTree.h"

namespace {

// Records what a sink hears as "<event> <item name>" in one shared log.
template <class Base, class Item>
class LoggingSink : public Base {
 public:
  // The log is held by reference, so several sinks can interleave their lines in it; it must
  // outlive every sink built on it.
  LoggingSink(std::string tag, std::vector<std::string>& log) : tag_(std::move(tag)), log_(log) {}
  void added(Item* item) override { log_.push_back(tag_ + " added " + item->getName()); }
  void removing(Item* item) override { log_.push_back(tag_ + " removing " + item->getName()); }
  void renamed(Item* item) override { log_.push_back(tag_ + " renamed " + item->getName()); }

 private:
  std::string tag_;
  std::vector<std::string>& log_;
};
using TypedSink = LoggingSink<zelk::DynamicCollectionEventSink<demo::Cue>, demo::Cue>;
using GenericSink = LoggingSink<zelk::GenericDynamicCollectionEventSink, zelk::GenericItem>;

// The iterator comes back as a heap object that the caller owns, hence the unique_ptr. Testing
// atEnd() before the first current() makes an empty collection give an empty list.
std::vector<std::string> namesOf(const demo::Cues& cues) {
  std::vector<std::string> names;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<demo::Cue>> it(cues.iterator());
  for (; !it->atEnd(); it->next()) {
    names.push_back(it->current()->getName());
  }
  return names;
}

TEST(DynamicCollection, AddCreateRemoveAndGetTellTheSinks) {
  std::vector<std::string> log;
  demo::CuesImpl cues;
  TypedSink typed("typed", log);
  GenericSink generic("generic", log);
  cues.addEventSink(&typed);
  cues.addEventSink(&typed);  // a typed sink is held once
  cues.addEventSink(&generic);
  cues.add(new demo::CueImpl("A"));
  demo::Cue* b = cues.create("B");
  cues.create("C");
  EXPECT_EQ(namesOf(cues), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(&cues.get("B"), b);
  EXPECT_TRUE(cues.contains("C"));
  EXPECT_EQ(cues.size(), 3u);
  EXPECT_EQ(log, (std::vector<std::string>{"typed added A", "generic added A", "typed added B", "generic added B",
                                           "typed added C", "generic added C"}));
  log.clear();
  // Sinks hear "removing" while the item is still in the collection: the watcher sees size 3 and
  // still finds "B". It copies what it sees into locals, since the state is gone once remove()
  // returns.
  std::size_t sizeWhileRemoving = 0;
  bool containedWhileRemoving = false;
  class Watcher : public zelk::GenericDynamicCollectionEventSink {
   public:
    explicit Watcher(std::function<void()> f) : f_(std::move(f)) {}
    void added(zelk::GenericItem*) override {}
    void removing(zelk::GenericItem*) override { f_(); }
    void renamed(zelk::GenericItem*) override {}

   private:
    std::function<void()> f_;
  } watcher([&] {
    sizeWhileRemoving = cues.size();
    containedWhileRemoving = cues.contains("B");
  });
  cues.addEventSink(&watcher);
  cues.remove("B");
  // Removing a name that is not held neither throws nor notifies, so the log below has lines for
  // "B" only. get() differs: it throws for a missing name.
  cues.remove("Nothing");
  EXPECT_EQ(sizeWhileRemoving, 3u);
  EXPECT_TRUE(containedWhileRemoving);
  EXPECT_FALSE(cues.contains("B"));
  EXPECT_EQ(log, (std::vector<std::string>{"typed removing B", "generic removing B"}));
  try {
    cues.get("B");
    FAIL() << "nothing thrown";
  } catch (const zelk::NotFoundException& e) {
    EXPECT_EQ(e.getMessage(), L"'B' not found");
  }
  const zelk::GenericDynamicCollection& untyped = cues;
  // The typed reference is converted to the untyped base before the addresses are compared, so
  // equality means both views return the same object.
  EXPECT_EQ(&untyped.get("C"), static_cast<zelk::GenericItem*>(&cues.get("C")));
  EXPECT_THROW(untyped.get("B"), zelk::NotFoundException);
}

TEST(DynamicCollection, NamesAlikeActOnTheEarlierItem) {
  std::vector<std::string> log;
  demo::CuesImpl cues;
  GenericSink generic("g", log);
  cues.addEventSink(&generic);
  cues.addEventSink(&generic);  // an untyped sink subscribed twice hears twice
  demo::Cue* first = cues.create("X");
  demo::Cue* second = cues.create("X");
  EXPECT_EQ(&cues.get("X"), first);
  // Only the earlier "X" changes its name, which leaves the second item as the first match for
  // "X". The sink reads the name after the change, so it logs "Y", not "X".
  cues.rename("X", "Y");
  EXPECT_EQ(first->getName(), "Y");
  EXPECT_EQ(&cues.get("X"), second);
  EXPECT_EQ(log.back(), "g renamed Y");
  // One call takes away one of the two subscriptions. The two removals below then log one line
  // each, 2 in all; with both subscriptions left it would be 4, with none 0.
  cues.removeEventSink(&generic);
  log.clear();
  cues.remove("Y");
  cues.remove("X");
  EXPECT_TRUE(cues.empty());
  EXPECT_EQ(log.size(), 2u);  // one subscription left
  std::unique_ptr<zelk::GenericDynamicCollectionIterator> it(static_cast<zelk::GenericDynamicCollection&>(cues).iterator());
  EXPECT_TRUE(it->atEnd());
}

// A large collection finds its items through its name index as a walk would
// (the first of a name, nothing for a name it lacks) through appends, cuts
// from the end, removals and insertions elsewhere, renames and names alike.
TEST(DynamicCollection, ALargeCollectionFindsWhatAWalkFinds) {
  demo::CuesImpl cues;
  std::vector<demo::Cue*> held;  // what a walk would find: the items in order
  // For each held item the expected answer is the first item in order with that name, so of two
  // items named "7" both must lead to the earlier one. An ASSERT in here leaves only the lambda;
  // the test itself goes on to its next step.
  const auto expectFound = [&](const std::string& what) {
    for (const char* absent : {"", "Not held", "40"}) {
      EXPECT_FALSE(cues.contains(absent)) << what << ": " << absent;
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
      const std::string& name = held[i]->getName();
      demo::Cue* first = *std::find_if(held.begin(), held.end(), [&](demo::Cue* c) { return c->getName() == name; });
      ASSERT_EQ(&cues.get(name), first) << what << ": " << name;
    }
    EXPECT_EQ(cues.size(), held.size()) << what;
  };
  for (int i = 0; i < 36; ++i) {
    held.push_back(cues.create(std::to_string(i)));
  }
  expectFound("appended");
  held.push_back(cues.create("7"));  // a second "7" after the first
  expectFound("a name again");
  // By-name removal takes the first match, at index 7, so the mirror erases index 7 too. The later
  // "7" moves from index 36 to 35 and becomes the last item.
  cues.remove("7");  // the first: the second is found from now on
  held.erase(held.begin() + 7);
  expectFound("the first of a name taken out");
  for (int i = 0; i < 10; ++i) {
    // Removing by the last item's name cuts the end only while no earlier item shares that name.
    // The first pass removes the remaining "7", the next ones "cut 0", "cut 1" and so on, so the
    // size is 36 after each pass.
    cues.remove(held.back()->getName());
    held.pop_back();
    held.push_back(cues.create("cut " + std::to_string(i)));
    expectFound("cut and appended");
  }
  cues.remove("3");
  held.erase(held.begin() + 3);
  expectFound("taken out in the middle");
  // The mirror holds pointers, so a rename needs no change to it.
  cues.rename("12", "Renamed");
  cues.remove("5");
  // With "3" gone the order starts 0, 1, 2, 4, 5, so "5" is at index 4.
  held.erase(held.begin() + 4);
  expectFound("renamed");
  // The item first called "12" is now "Renamed", so this name must lead to the new item at the end
  // and not to the old one.
  held.push_back(cues.create("12"));
  expectFound("the old name again");
  while (held.size() > 3) {
    cues.remove(held.back()->getName());
    held.pop_back();
  }
  expectFound("cut down to three");
}

struct Numbered : zelk::DynamicItemInterface<demo::CueReference> {};
class NumberedImpl final : public GenericItemImpl<DynamicItemImpl<Numbered, demo::CueReference, 1>, 0, 0> {
 public:
  NumberedImpl(const std::string& name) : GenericItemImpl(name) {}
  int number = 0;
};
// True means the added item goes on past the existing one. Because the comparison is strict, an
// item with an equal number stops in front of it: "three" (3) goes before "first 5", then "second
// 5" passes "three" and stops before "first 5". The casts require every item in the collection to
// be a NumberedImpl.
struct ByNumber {
  bool operator()(const Numbered& added, const Numbered& existing) const {
    return static_cast<const NumberedImpl&>(added).number > static_cast<const NumberedImpl&>(existing).number;
  }
};
class NumberedCues : public zelk::DynamicCollectionInterface<Numbered> {};
class NumberedCuesImpl final
    : public GenericDynamicCollectionImpl<NumberedCues, Numbered, NumberedImpl, ByNumber, CompareCaseInsensitive> {
 public:
  const std::string& name() const override {
    // Returned by reference, so the string has to outlive the call.
    static const std::string name = "Numbered";
    return name;
  }
};

TEST(DynamicCollection, SortAndComparePoliciesPlaceAndFindItems) {
  NumberedCuesImpl cues;
  for (auto [name, number] : {std::pair{"first 5", 5}, std::pair{"three", 3}, std::pair{"second 5", 5}}) {
    auto item = std::make_unique<NumberedImpl>(name);
    // The number is set before add(), because the sort policy reads it to place the item; set
    // later, it would be compared as 0. release() then hands the raw pointer over.
    item->number = number;
    cues.add(item.release());
  }
  std::vector<std::string> order;
  std::unique_ptr<zelk::GenericDynamicCollectionIterator> it(static_cast<zelk::GenericDynamicCollection&>(cues).iterator());
  for (; !it->atEnd(); it->next()) {
    order.push_back(it->current()->getName());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"three", "second 5", "first 5"}));
  EXPECT_TRUE(cues.contains("THREE"));
  // Ignoring case does not loosen the match to prefixes.
  EXPECT_FALSE(cues.contains("thre"));
  // Found in any case, but removed and renamed only by the exact name.
  cues.rename("THREE", "four");
  cues.remove("SECOND 5");
  EXPECT_TRUE(cues.contains("three"));
  EXPECT_TRUE(cues.contains("second 5"));
  cues.rename("three", "four");
  cues.remove("second 5");
  EXPECT_TRUE(cues.contains("Four"));
  EXPECT_FALSE(cues.contains("second 5"));
}

TEST(DynamicCollection, SearchesReachDynamicItems) {
  demo::MixerImpl mixer;
  mixer.cues().create("Intro");
  mixer.cues().create("Outro")->getAttributes().find("Number").setValue(2);
  SearchImpl attributes("Mixer\\Cues\\*x\\Attributes\\Number");  // "*x" acts as "*" here
  mixer.search(attributes);
  EXPECT_EQ(attributes.getResults().size(), 2u);
  // Here the results are items, not attributes: both "Intro" and "Outro" end in "tro".
  ConstItemSearchImpl<zelk::GenericItem> filtered("Mixer\\Cues\\*tro");
  filtered.advance();
  static_cast<const zelk::GenericItem&>(mixer).search(filtered);
  EXPECT_EQ(filtered.getItems().size(), 2u);
  // The condition tests the attribute, but the result is the item that holds it. Only "Outro" was
  // given a Number above 1, so it is the single match.
  ItemSearchImpl<zelk::GenericItem> byValue("Mixer\\Cues\\*\\Attributes\\Number>1");
  byValue.advance();
  static_cast<zelk::GenericItem&>(mixer).search(byValue);
  ASSERT_EQ(byValue.getItems().size(), 1u);
  EXPECT_EQ(byValue.getItems()[0]->getName(), "Outro");
  // A path that stops at the collection, with no element for its items, is refused with an
  // exception and not answered with an empty result.
  SearchImpl empty("Mixer\\Cues");
  EXPECT_THROW(mixer.search(empty), zelk::InvalidSearchString);
}

TEST(DynamicCollection, DynamicItemsRenameAndRefuseCollectionIndexes) {
  demo::CueImpl cue("Cue");
  // getName() returns a reference to the stored name, so setName() is handed the very string it is
  // about to replace.
  cue.setName(cue.getName());
  cue.setName("Renamed");
  EXPECT_EQ(cue.getName(), "Renamed");
  const zelk::GenericItem& generic = cue;
  // A cue has no collections of either kind, so even index 0 is out of range.
  EXPECT_THROW(generic.getCollection(0), zelk::InvalidIndexException);
  EXPECT_THROW(generic.getDynamicCollection(0), zelk::InvalidIndexException);
  demo::CueReference reference = static_cast<demo::Cue&>(cue).getReference();
  EXPECT_EQ(reference.getItem(), &generic);
}

// A sink that logs as LoggingSink does and runs an action on "added".
template <class Base, class Item>
class ScriptedSink : public LoggingSink<Base, Item> {
 public:
  using LoggingSink<Base, Item>::LoggingSink;
  // The line is logged before the action runs, so the log shows this sink's event even when the
  // action changes the subscriptions. The test for an empty function is needed because calling one
  // throws std::bad_function_call.
  void added(Item* item) override {
    LoggingSink<Base, Item>::added(item);
    if (onAdded) {
      onAdded();
    }
  }
  std::function<void()> onAdded;
};

// Order by subscription (the sinks are subscribed from the highest address
// down), and subscription changes by a sink during a notification: a sink
// unsubscribed and freed is not called, one subscribed waits for the next.
template <class Base, class Item>
void checkListenerRules() {
  using Sink = ScriptedSink<Base, Item>;
  std::vector<std::string> log;
  demo::CuesImpl cues;
  Sink ordered[3] = {{"s0", log}, {"s1", log}, {"s2", log}};
  // The order 2, 0, 1 is neither ascending nor descending by address, so a collection that
  // notified in address order could not produce the expected log.
  for (int i : {2, 0, 1}) {
    cues.addEventSink(&ordered[i]);
  }
  cues.create("A");
  EXPECT_EQ(log, (std::vector<std::string>{"s2 added A", "s0 added A", "s1 added A"}));
  for (Sink& sink : ordered) {
    cues.removeEventSink(&sink);
  }

  log.clear();
  Sink first("first", log);
  auto doomed = std::make_unique<Sink>("doomed", log);
  Sink late("late", log);
  // The action runs while "B" is being announced, with "doomed" next in line. It unsubscribes
  // first and frees second, since the pointer is needed for the unsubscribing; a notification that
  // still reached "doomed" would touch freed memory.
  first.onAdded = [&] {
    cues.removeEventSink(doomed.get());
    doomed.reset();
    cues.addEventSink(&late);
  };
  cues.addEventSink(&first);
  cues.addEventSink(doomed.get());
  cues.create("B");
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"first added B"}));
  first.onAdded = nullptr;
  // "late" missed "added B", as it was subscribed during that notification, but hears this next
  // event after "first".
  cues.rename("B", "C");
  EXPECT_EQ(log, (std::vector<std::string>{"first added B", "first renamed C", "late renamed C"}));
}

TEST(DynamicCollection, TypedSinksFollowTheListenerRules) {
  checkListenerRules<zelk::DynamicCollectionEventSink<demo::Cue>, demo::Cue>();
}

TEST(DynamicCollection, UntypedSinksFollowTheListenerRules) {
  checkListenerRules<zelk::GenericDynamicCollectionEventSink, zelk::GenericItem>();
}

}  // namespace
