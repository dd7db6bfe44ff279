/*
 * Drives a running log through its public interface and reports four cases: subscribing, filtered
 * delivery, querying the store and unsubscribing. The two tables belong together, as the queries
 * count the messages that the posts put into the store. The order therefore matters: counts are
 * taken first, then the posts are made under a live subscription, then the queries run, and the
 * subscription is dropped last.
 */
#include "MessageLogSelfTest.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace messagelog {
namespace {

// Records only that a message arrived.
class UnitTestMessageLog final : public LogmessageSink {
 public:
  void onLogmessage(const events::LogmessageData&) override { received = true; }
  bool received = false;
};

struct Post {
  std::int32_t type;
  const wchar_t* category;
  const wchar_t* text;
  bool expected;
  const wchar_t* failure;
};

// The subscription is for UnitTest1 with mask 8. The second post fails on its category and the
// third on its type (16 & 8 is 0), while the fourth arrives because 24 & 8 is 8.
const Post kPosts[] = {
    {8, L"UnitTest1", L"This is your unit test posting message 1", true, L"posting a message failed"},
    {8, L"UnitTest2", L"This is your unit test posting message 2", false, L"filtering a message by category failed"},
    {16, L"UnitTest1", L"This is your unit test posting message 3", false, L"filtering a message by type failed"},
    {24, L"UnitTest1", L"This is your unit test posting message 4", true,
     L"filtering a message by type with two types failed"},
};

struct Query {
  LogmessageFilter filter;
  std::size_t added;
  const wchar_t* failure;
};

// For UnitTest1, mask 16 finds posts 3 and 4 and mask 8 finds posts 1 and 4, since type 24 carries
// both bits; mask 1 finds none. Changing kPosts means changing these counts.
const Query kQueries[] = {
    {{L"UnitTest1", 16}, 2, L"size of returned vector incorrect1"},
    {{L"UnitTest2", -1}, 1, L"size of returned vector incorrect2"},
    {{L"UnitTest1", 1}, 0, L"size of returned vector incorrect3"},
    {{L"UnitTest1", 8}, 2, L"size of returned vector incorrect4"},
};

bool postAndSee(MessageLog& log, UnitTestMessageLog& sink, std::int32_t type, const wchar_t* category,
                const wchar_t* text) {
  sink.received = false;
  log.postMessage(type, category, text);
  // Valid without waiting only because a post on the main thread reaches its sinks before
  // postMessage returns.
  return sink.received;
}

}  // namespace

// The log keeps messages of earlier runs too, so the queries count what this
// run added.
void runMessageLogSelfTest(MessageLog& log, zelk::SelfTest& output) {
  std::vector<std::size_t> before;
  for (const Query& query : kQueries) {
    before.push_back(log.getLogmessages(query.filter).size());
  }
  // Declared before the subscription that points to it, so it is destroyed after it.
  UnitTestMessageLog sink;
  output.startTest(L"subscribe test");
  std::unique_ptr<MessageLogSubscription> subscription = log.subscribe(&sink, {L"UnitTest1", 8});
  output.check(subscription != nullptr, L"sink not subscribed");
  output.stopTest();

  output.startTest(L"postMessage test");
  for (const Post& post : kPosts) {
    output.check(postAndSee(log, sink, post.type, post.category, post.text) == post.expected, post.failure);
  }
  output.stopTest();

  output.startTest(L"test of getLogmessages");
  std::vector<events::LogmessageData> lastFound;
  for (std::size_t i = 0; i < std::size(kQueries); ++i) {
    lastFound = log.getLogmessages(kQueries[i].filter);
    output.check(lastFound.size() - before[i] == kQueries[i].added, kQueries[i].failure);
  }
  // Looks at the result of the last query, so the order of kQueries matters: within one category
  // the newest message comes last.
  output.check(lastFound.size() >= 2 && lastFound.back().text == L"This is your unit test posting message 4",
               L"content of logmessage not correct");
  output.stopTest();

  output.startTest(L"unsubscribe test");
  subscription.reset();
  output.check(!postAndSee(log, sink, 8, L"UnitTest1", L"This is your unit test posting the unsubscribe test message"),
               L"unsubscribing failed");
  output.stopTest();
}

}  // namespace messagelog
