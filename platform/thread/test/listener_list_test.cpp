// The listener list every notifier of the tree walks: order, and subscription
// changes made by the sinks while a walk is under way.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "zelk/ListenerList.h"

namespace {

struct Sink {
    std::string name;
    std::function<void()> action;
};

// Both forms: the one whose thread the debug build checks, which keeps every
// sink in its block, and the unchecked one, which holds a single sink in its
// pointer.
using List = zelk::detail::ListenerList<Sink>;
using UncheckedList = zelk::detail::ListenerList<Sink, zelk::NoThreadOwner>;

template <class L>
class ListenerList : public testing::Test {};
using Forms = testing::Types<List, UncheckedList>;
TYPED_TEST_SUITE(ListenerList, Forms);

template <class L>
std::vector<std::string> walk(L& list) {
    std::vector<std::string> told;
    list.forEach([&told](Sink* sink) {
        told.push_back(sink->name);
        if (sink->action) {
            sink->action();
        }
    });
    return told;
}

using Names = std::vector<std::string>;

static_assert(sizeof(List) == sizeof(void*), "an empty listener list costs one pointer");
static_assert(sizeof(UncheckedList) == sizeof(void*), "an empty listener list costs one pointer");

TYPED_TEST(ListenerList, TellsInSubscriptionOrderOncePerEntryAndRemovesTheFirstEntry) {
    // Subscribed from the highest address down, so an order by address shows.
    Sink sinks[3] = {{"a", {}}, {"b", {}}, {"c", {}}};
    TypeParam list;
    EXPECT_TRUE(list.empty());
    list.add(&sinks[2]);
    list.add(&sinks[0]);
    list.add(&sinks[1]);
    list.add(&sinks[2]);
    list.add(nullptr);  // ignored
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(walk(list), (Names{"c", "a", "b", "c"}));
    EXPECT_TRUE(list.remove(&sinks[2]));
    EXPECT_EQ(walk(list), (Names{"a", "b", "c"}));
    Sink stranger{"x", {}};
    EXPECT_FALSE(list.remove(&stranger));
    EXPECT_FALSE(list.remove(nullptr));
    EXPECT_TRUE(list.contains(&sinks[0]));
    EXPECT_FALSE(list.contains(&stranger));
    for (Sink& sink : sinks) {
        EXPECT_TRUE(list.remove(&sink));
    }
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(walk(list), Names{});
}

// A sink removed during a walk is not called any more, so its owner may free
// it at once (the sanitizers see a call to it); a sink added waits.
TYPED_TEST(ListenerList, RemovalsAndAdditionsDuringAWalkTakeEffectAtOnceAndNextTime) {
    TypeParam list;
    Sink first{"first", {}};
    auto doomed = std::make_unique<Sink>(Sink{"doomed", {}});
    Sink last{"last", {}};
    Sink late{"late", {}};
    first.action = [&] {
        list.remove(&first);
        list.remove(doomed.get());
        doomed.reset();
        list.add(&late);
        EXPECT_FALSE(list.contains(&first));
    };
    list.add(&first);
    list.add(doomed.get());
    list.add(&last);
    EXPECT_EQ(walk(list), (Names{"first", "last"}));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(walk(list), (Names{"last", "late"}));
}

// Many additions during a walk move the entries to a larger block; the walk
// goes on over the same entries. A nested walk sees what the outer one added.
TYPED_TEST(ListenerList, AdditionsThatGrowTheListAndNestedWalksAreSafe) {
    TypeParam list;
    std::vector<Sink> added(40);
    for (std::size_t i = 0; i < added.size(); ++i) {
        added[i].name = "added" + std::to_string(i);
    }
    Sink grower{"grower", {}};
    Sink second{"second", {}};
    Names nested;
    bool grown = false;
    grower.action = [&] {
        if (grown) {
            return;
        }
        grown = true;
        for (Sink& sink : added) {
            list.add(&sink);
        }
        list.remove(&added[0]);
        nested = walk(list);
    };
    list.add(&grower);
    list.add(&second);
    EXPECT_EQ(walk(list), (Names{"grower", "second"}));
    ASSERT_EQ(nested.size(), 41u);
    EXPECT_EQ(nested[0], "grower");
    EXPECT_EQ(nested[1], "second");
    EXPECT_EQ(nested[2], "added1");
    EXPECT_EQ(list.size(), 41u);
    EXPECT_EQ(walk(list).back(), "added39");
}

// A sink that throws ends the walk; entries it removed are gone afterwards.
TYPED_TEST(ListenerList, AThrowingSinkEndsTheWalkAndLeavesTheListSound) {
    TypeParam list;
    Sink other{"other", {}};
    Sink thrower{"thrower", {}};
    thrower.action = [&] {
        list.remove(&other);
        throw std::runtime_error("sink");
    };
    list.add(&thrower);
    list.add(&other);
    EXPECT_THROW(walk(list), std::runtime_error);
    EXPECT_EQ(list.size(), 1u);
    thrower.action = nullptr;
    list.add(&other);
    EXPECT_EQ(walk(list), (Names{"thrower", "other"}));
}

// A list of one sink: the sink removes itself, adds others and walks again
// during its own call; the walk ends after it, and the next one sees the
// sinks it added.
TYPED_TEST(ListenerList, TheOnlySinkMayChangeTheListDuringItsCall) {
    TypeParam list;
    Sink only{"only", {}};
    Sink b{"b", {}};
    Sink c{"c", {}};
    Names nested;
    only.action = [&] {
        list.add(&b);
        list.remove(&only);
        nested = walk(list);
        list.add(&c);
    };
    list.add(&only);
    EXPECT_TRUE(list.contains(&only));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(walk(list), Names{"only"});
    EXPECT_EQ(nested, Names{"b"});
    EXPECT_FALSE(list.contains(&only));
    EXPECT_EQ(walk(list), (Names{"b", "c"}));
    EXPECT_FALSE(list.remove(&only));
    EXPECT_TRUE(list.remove(&b));
    EXPECT_TRUE(list.remove(&c));
    EXPECT_TRUE(list.empty());
    // One sink again, taken out by itself and by clear.
    only.action = [&] { list.remove(&only); };
    list.add(&only);
    EXPECT_FALSE(list.remove(&b));
    EXPECT_EQ(walk(list), Names{"only"});
    EXPECT_TRUE(list.empty());
    list.add(&only);
    list.clear();
    EXPECT_EQ(walk(list), Names{});
}

}  // namespace

namespace {

// Clearing inside a walk silences the rest of that walk; the list is empty
// after it and takes new sinks.
TYPED_TEST(ListenerList, ClearTakesOutEveryEntryAlsoDuringAWalk) {
    TypeParam list;
    Sink a{"a", {}};
    Sink b{"b", {}};
    Sink c{"c", {}};
    a.action = [&] { list.clear(); };
    list.add(&a);
    list.add(&b);
    list.add(&c);
    EXPECT_EQ(walk(list), Names{"a"});
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(walk(list), Names{});
    list.add(&b);
    list.clear();
    EXPECT_TRUE(list.empty());
    list.add(&c);
    EXPECT_EQ(walk(list), Names{"c"});
}

}  // namespace
