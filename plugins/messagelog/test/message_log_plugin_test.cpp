// The message log among the modules it lives with (Xml, Status, Events), on
// the shipped configuration: Zelk.log, the status list, tracing,
// subscriptions, the store, the status test hooks, hibernation and the self
// test.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "messagelog/MessageLog.h"
#include "messagelog/MessagePoster.h"
#include "platform/library.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/AsyncAttributes.h"
#include "zelktest/message_pump.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_output.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_host.h"

namespace {

using zelktest::PluginModule;
using zelktest::pumpUntil;

// Loads the real plug-in modules into a test host, with a scratch folder as data directory, so
// that tests can read the files the log writes.
class MessageLogTest : public testing::Test {
 protected:
  void SetUp() override {
    host.mainDirectory = plat::fromUtf8(std::getenv("ZELK_OUT_DIR"));
    host.dataDirectory = plat::fromUtf8((folder_ / "data").string());
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without the
    // module.
    ASSERT_TRUE(messageLog().isLoaded()) << plat::toUtf8(plat::Library::lastError());
  }
  // Plug-ins are released here, before the members are destroyed, so the log has let go of its
  // file when the scratch folder goes.
  void TearDown() override { host.releaseAll(); }

  static PluginModule& messageLog() {
    return zelktest::moduleAt(zelktest::testPluginModule(L"MessageLog").c_str());
  }

  void startAll() {
    // A failed ASSERT leaves only this helper, not the test that called it. The list also fixes
    // the start order, with MessageLog after the two plug-ins it needs.
    ASSERT_EQ(host.startTestPlugins(), (std::vector<std::wstring>{L"Xml", L"Status", L"Events", L"MessageLog"}));
  }
  messagelog::MessageLog& log() {
    return dynamic_cast<messagelog::ZelkMessageLog&>(*host.getPlugin(L"MessageLog")).messageLog();
  }
  // Walks the status tree by the same names the log uses in bindStatus, so a test sets the very
  // attributes the log listens to.
  zelk::Attribute& attribute(const std::string& category, const std::string& parameter, const std::string& name) {
    return dynamic_cast<status::ZelkStatus&>(*host.getPlugin(L"Status"))
        .status()
        .categories()
        .find(category)
        .parameters()
        .find(parameter)
        .getAttributes()
        .find(name);
  }
  zelk::Attribute& messageLogAttribute(const std::string& name) {
    return attribute("System Information", "MessageLog", name);
  }
  std::vector<std::wstring> listed() {
    const zelk::StringList& list = messageLogAttribute("Messages").getValueAsStringList();
    // Returns a copy, so a result stays as it was when later messages change the attribute.
    return {list.begin(), list.end()};
  }
  // Reads the file while the log may still have it open; tests count lines right after a post and
  // so rely on each line reaching the file at once.
  std::vector<std::string> zelkLog() const {
    std::vector<std::string> lines;
    // Opened as binary so that getline leaves the carriage return before each line feed in place.
    std::ifstream in(folder_ / "data" / "Logfiles" / "Zelk.log", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  zelktest::TestHost host;
  zelktest::ScratchFolder scratch_{"zelkmessagelog"};
  // Refers into scratch_ and must stay declared after it.
  const std::filesystem::path& folder_ = scratch_.path();
};

// Keeps the text and the receiving thread of each message, in order of arrival. The text is copied
// because the reference is good only during the call.
class RecordingSink : public messagelog::LogmessageSink {
 public:
  void onLogmessage(const events::LogmessageData& message) override {
    texts.push_back(message.text);
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::wstring> texts;
  std::vector<std::thread::id> threads;
};

TEST_F(MessageLogTest, AMessageReachesZelkLogTheStatusListAndTheTrace) {
  startAll();
  testing::internal::CaptureStderr();
  // Posted on the main thread, so file, list and trace are complete when the call returns and no
  // pumping is needed.
  log().postMessage(messagelog::kWarning, L"Core", L"Fan failed");
  const std::string trace = testing::internal::GetCapturedStderr();
  ASSERT_EQ(zelkLog().size(), 1U);
  // The stamp is matched by its shape only. The blanks are written as padding and separator apart:
  // 20 to fill the category, five to fill the type, four between columns.
  EXPECT_TRUE(std::regex_match(zelkLog()[0], std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d    Core {20})"
                                                        R"(    WARNING {5}    Fan failed\r)")))
      << zelkLog()[0];
  ASSERT_EQ(listed().size(), 1U);
  EXPECT_TRUE(
      std::regex_match(plat::toUtf8(listed()[0]),
                       std::regex(R"(%tim%\d\d/\d\d/\d\d - \d\d:\d\d:\d\d%cat%Core%typ%WARNING%msg%Fan failed)")))
      << plat::toUtf8(listed()[0]);
  EXPECT_EQ(messageLogAttribute("Unread Messages").getValueAsLong(), 1);
  EXPECT_NE(trace.find(" - Core - WARNING - Fan failed\n"), std::string::npos) << trace;
}

// What a plug-in binds in its start: nothing while the log is not loaded,
// then a poster whose messages reach Zelk.log.
TEST_F(MessageLogTest, APosterBoundThroughTheHostWritesToTheLogOnceItIsLoaded) {
  // Asked before anything is started: there is no log to find and the poster is empty, which a
  // caller can test as a condition.
  EXPECT_EQ(messagelog::findMessageLog(host), nullptr);
  EXPECT_FALSE(messagelog::posterFor(host));
  startAll();
  EXPECT_EQ(messagelog::findMessageLog(host), &log());
  // Fetched anew after the start; the empty poster from before is not expected to come alive.
  const messagelog::MessagePoster post = messagelog::posterFor(host);
  ASSERT_TRUE(post);
  post(messagelog::kError, L"Tables", L"Table missing");
  ASSERT_EQ(zelkLog().size(), 1U);
  EXPECT_NE(zelkLog()[0].find("Tables                      ERROR           Table missing"), std::string::npos)
      << zelkLog()[0];
}

TEST_F(MessageLogTest, AMessagePostedOnAnotherThreadIsHandledOnTheMainThread) {
  startAll();
  RecordingSink sink;
  // Mask -1 shares a bit with every type but 0. Declared after the sink, the subscription is gone
  // before the sink is.
  auto subscription = log().subscribe(&sink, {messagelog::kAllCategories, -1});
  std::thread poster([this] { log().postMessage(messagelog::kInfo, L"Worker", L"from another thread"); });
  poster.join();
  // Until this thread pumps, the message just waits in the log's queue.
  ASSERT_TRUE(pumpUntil([&] { return !sink.texts.empty(); }));
  // The test runs on the main thread, so its own id is the one expected, not that of the poster.
  EXPECT_EQ(sink.threads[0], std::this_thread::get_id());
  ASSERT_EQ(listed().size(), 1U);
  EXPECT_NE(listed()[0].find(L"%cat%Worker%typ%INFO%msg%from another thread"), std::wstring::npos);
  ASSERT_EQ(zelkLog().size(), 1U);
  EXPECT_NE(zelkLog()[0].find("Worker                      INFO            from another thread"), std::string::npos);
}

// Crossings that the asynchronous attribute library has to refuse (every
// queue full, the waiting list at its limit) are logged as a system error.
TEST_F(MessageLogTest, RefusedAsynchronousSetsAreLogged) {
  startAll();
  zelk::Attribute& text = attribute("Test", "create log message", "Message");
  // Room for a single posted message and none for waiting ones, so three sets in a row cannot all
  // cross and some are refused.
  plat::setMessageQueueLimit(1);
  zelk::SetAsyncPendingLimit(0);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    text.setValueAsync(L"refused " + std::to_wstring(i));
  }
  // Both limits apply beyond this test and are put back before pumping, which also gives the
  // report room to cross to the main thread.
  plat::setMessageQueueLimit(plat::DEFAULT_MESSAGE_QUEUE_LIMIT);
  zelk::SetAsyncPendingLimit(100000);
  const bool logged = pumpUntil([&] { return !log().getLogmessages({L"ZelkAsyncAttributes", -1}).empty(); });
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(logged);
  const auto messages = log().getLogmessages({L"ZelkAsyncAttributes", -1});
  // The refusals are gathered into one report, however many sets were turned away.
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_EQ(messages[0].type, messagelog::kSysError);
  EXPECT_NE(messages[0].text.find(L"asynchronous sets or fires were refused"), std::wstring::npos);
}

// A thread that posts messages without end fills only the log's own queue
// to the main thread: the sets of other threads still cross (none is
// refused), and what the queue cannot hold is dropped and said so.
TEST_F(MessageLogTest, AFloodOfMessagesFromAThreadLeavesTheSetsOfOtherThreadsAlone) {
  startAll();
  // With mask 0 the flood does not write 20000 lines to standard error.
  messageLogAttribute("Trace Message Types").setValue(0);
  zelk::Attribute& text = attribute("Test", "create log message", "Message");
  // A main thread slow to take its messages: few fit into its queue.
  plat::setMessageQueueLimit(20);
  zelk::SetAsyncPendingLimit(1000);
  std::thread flood([this] {
    for (int i = 0; i < 20000; ++i)
      log().postMessage(messagelog::kError, L"RizeDuzuvu", L"Bay Id 3 : Failed to load FPGA Gateware !");
  });
  // The main thread does not pump during the flood, so the log's queue fills to its 1000 and the
  // other 19000 messages are dropped and counted.
  flood.join();
  std::thread setter([&text] {
    for (int i = 0; i < 50; ++i)
      text.setValueAsync(L"set " + std::to_wstring(i));
  });
  setter.join();
  // The last value set; seeing it shows that the sets crossed while the small queue limit was
  // still in force.
  const bool crossed = pumpUntil([&] { return text.getValueAsString() == L"set 49"; });
  // The drop line is posted only once the log's queue has run empty, so waiting for it also waits
  // for the messages kept.
  const bool toldDropped = pumpUntil([&] { return !log().getLogmessages({L"MessageLog", -1}).empty(); });
  plat::setMessageQueueLimit(plat::DEFAULT_MESSAGE_QUEUE_LIMIT);
  zelk::SetAsyncPendingLimit(100000);
  EXPECT_TRUE(crossed) << "the other thread's sets were lost";
  // An entry in this category would mean that the attribute library had to refuse something, which
  // the flood must not cause.
  EXPECT_TRUE(log().getLogmessages({L"ZelkAsyncAttributes", -1}).empty());
  ASSERT_TRUE(toldDropped);
  const auto dropped = log().getLogmessages({L"MessageLog", -1});
  EXPECT_EQ(dropped[0].type, messagelog::kSysError);
  EXPECT_NE(dropped[0].text.find(L"messages of other threads were dropped"), std::wstring::npos);
  EXPECT_LE(zelkLog().size(), 1100U);
  // The 1000 messages that fitted plus the line about the dropped ones give 1001; the upper bound
  // above only has to rule out that the flood got through.
  EXPECT_GE(zelkLog().size(), 1000U);
}

TEST_F(MessageLogTest, OnlyWarningsErrorsAndInformationsAreListedUpToMaxIndex) {
  startAll();
  messageLogAttribute("Max Index").setValue(3);
  testing::internal::CaptureStderr();
  // Type 3 is WARNING and ERROR combined. It is not listed, because only the three plain values
  // are.
  for (std::int32_t type : {0, 8, 16, 32, 3}) {
    log().postMessage(type, L"Quiet", L"not listed");
  }
  // Takes effect at once through attributeChanged, so the errors below leave no trace while the
  // capture still runs.
  messageLogAttribute("Trace Message Types").setValue(0);
  for (int i = 1; i <= 5; ++i) {
    log().postMessage(messagelog::kError, L"Loud", L"error " + std::to_wstring(i));
  }
  const std::string trace = testing::internal::GetCapturedStderr();
  // The file takes all five quiet messages, the one of type 0 included, and the five errors.
  EXPECT_EQ(zelkLog().size(), 10U);
  const std::vector<std::wstring> list = listed();
  ASSERT_EQ(list.size(), 3U);
  // With room for three, error 4 pushes out error 1 and error 5 pushes out error 2.
  EXPECT_TRUE(list[0].ends_with(L"error 3") && list[2].ends_with(L"error 5"));
  // Counts what was listed since the start, so it exceeds the three entries left.
  EXPECT_EQ(messageLogAttribute("Unread Messages").getValueAsLong(), 5);
  // NOTRACE is never traced; nothing is once the mask is 0.
  EXPECT_EQ(trace.find("NOTRACE"), std::string::npos);
  EXPECT_NE(trace.find("SYSWARNING"), std::string::npos);
  EXPECT_EQ(trace.find("Loud"), std::string::npos);
}

TEST_F(MessageLogTest, SubscriptionsStoreAndClear) {
  startAll();
  RecordingSink all, errors;
  auto allSubscription = log().subscribe(&all, {messagelog::kAllCategories, -1});
  auto errorSubscription = log().subscribe(&errors, {L"B", messagelog::kError});
  log().postMessage(messagelog::kError, L"B", L"b1");
  log().postMessage(messagelog::kNoTrace, L"A", L"a0");
  log().postMessage(messagelog::kInfo, L"A", L"a1");
  // Ends this subscription only; "b2" below must reach the first sink and not the second.
  errorSubscription.reset();
  log().postMessage(messagelog::kError, L"B", L"b2");
  // "a0" is missing because type 0 shares no bit with the mask -1, which is also why the store
  // query below does not return it.
  EXPECT_EQ(all.texts, (std::vector<std::wstring>{L"b1", L"a1", L"b2"}));
  EXPECT_EQ(errors.texts, (std::vector<std::wstring>{L"b1"}));
  std::vector<std::wstring> stored;
  for (const auto& message : log().getLogmessages({messagelog::kAllCategories, -1})) {
    stored.push_back(message.text);
  }
  EXPECT_EQ(stored, (std::vector<std::wstring>{L"a1", L"b1", L"b2"}));  // by category, then arrival
  log().clear();
  EXPECT_TRUE(log().getLogmessages({messagelog::kAllCategories, -1}).empty());
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(messageLogAttribute("Unread Messages").getValueAsLong(), 0);
  // clear empties the store and the status list but not the file, which has all four messages,
  // "a0" among them.
  EXPECT_EQ(zelkLog().size(), 4U);
}

TEST_F(MessageLogTest, TheStoreKeepsTheLatestMessagesOnly) {
  startAll();
  messageLogAttribute("Trace Message Types").setValue(0);
  // Five more than the store holds, so the messages "0" to "4" must give way and "5" becomes the
  // oldest.
  const int posted = static_cast<int>(messagelog::kKeptMessages) + 5;
  for (int i = 0; i < posted; ++i) {
    // A system information is not listed, so the many posts leave the status list alone.
    log().postMessage(messagelog::kSysInfo, L"Many", std::to_wstring(i));
  }
  const auto kept = log().getLogmessages({L"Many", -1});
  ASSERT_EQ(kept.size(), messagelog::kKeptMessages);
  EXPECT_EQ(kept.front().text, L"5");
  EXPECT_EQ(kept.back().text, std::to_wstring(posted - 1));
}

TEST_F(MessageLogTest, StatusTestHooks) {
  startAll();
  // Category and text go first, because setting the type is what posts the message.
  attribute("Test", "create log message", "Category").setValue(std::wstring(L"Hook"));
  attribute("Test", "create log message", "Message").setValue(std::wstring(L"from the status tree"));
  attribute("Test", "create log message", "Type").setValue(messagelog::kError);
  ASSERT_EQ(listed().size(), 1U);
  EXPECT_TRUE(listed()[0].ends_with(L"%cat%Hook%typ%ERROR%msg%from the status tree"));
  zelk::Attribute& throwType = attribute("Test", "throw exception", "Type");
#ifdef ZELK_TEST_HOOKS
  try {
    // The listener's exception passes through setValue to the code that set the attribute.
    throwType.setValue(1);
    ADD_FAILURE() << "the hook did not throw";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_EQ(error.getMessage(), L"Test exception.");
  }
#else
  EXPECT_NO_THROW(throwType.setValue(1));  // a build that ships has no such hook
#endif
}

TEST_F(MessageLogTest, EachResumeBeginsANewZelkLog) {
  startAll();
  log().postMessage(messagelog::kInfo, L"Core", L"before hibernation");
  zelk::Plugin* plugin = host.getPlugin(L"MessageLog");
  plugin->prepareHibernate(1);
  // The log file is closed now, so this message never gets into it; the line count stays at 1.
  log().postMessage(messagelog::kInfo, L"Core", L"while hibernating");
  EXPECT_EQ(zelkLog().size(), 1U);
  // Opens the file again without the line from before, so the next message is its only one.
  plugin->resume();
  log().postMessage(messagelog::kInfo, L"Core", L"after the resume");
  ASSERT_EQ(zelkLog().size(), 1U);
  EXPECT_NE(zelkLog()[0].find("after the resume"), std::string::npos);
}

// A start keeps the Zelk.log of the session before as Zelk.log.1, also
// when that session never stopped.
TEST_F(MessageLogTest, AStartKeepsTheLogOfTheSessionBefore) {
  std::filesystem::create_directories(folder_ / "data" / "Logfiles");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the log starts.
  std::ofstream(folder_ / "data" / "Logfiles" / "Zelk.log", std::ios::binary) << "the session before\r\n";
  startAll();
  log().postMessage(messagelog::kInfo, L"Core", L"this session");
  // The old content has moved away rather than being continued, so only the new line is here.
  ASSERT_EQ(zelkLog().size(), 1U);
  EXPECT_NE(zelkLog()[0].find("this session"), std::string::npos);
  std::ifstream kept(folder_ / "data" / "Logfiles" / "Zelk.log.1", std::ios::binary);
  std::string line;
  EXPECT_TRUE(std::getline(kept, line));
  // getline takes off the line feed alone.
  EXPECT_EQ(line, "the session before\r");
}

TEST_F(MessageLogTest, SelfTestPassesEveryTimeItRuns) {
  startAll();
  const std::vector<std::wstring> allPassed{L"subscribe test: ok", L"postMessage test: ok",
                                            L"test of getLogmessages: ok", L"unsubscribe test: ok"};
  // In the second run the store already holds the first run's messages; the self-test must count
  // only what it adds itself.
  for (int run = 0; run < 2; ++run) {
    zelktest::RecordingOutput output;
    host.getPlugin(L"MessageLog")->selfTest(output, host);
    EXPECT_EQ(output.lines, allPassed);
  }
}

TEST_F(MessageLogTest, StartFailsWithoutEventsAndStatus) {
  // Taken straight from the module, with no other plug-in started, so the log finds nothing it
  // depends on.
  zelk::Plugin* plugin = messageLog().plugin();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(plugin->start(host));
  // Events is looked up before Status, so it is the one named when both are absent.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Events is not loaded"), std::string::npos);
  // Not started: a post is only traced.
  auto& service = dynamic_cast<messagelog::ZelkMessageLog&>(*plugin).messageLog();
  // There is no event yet, so the post ends after the trace step, and type 0 is not traced either.
  EXPECT_NO_THROW(service.postMessage(messagelog::kNoTrace, L"Early", L"before start"));
  // Null on both counts: no event exists and no sink is given.
  EXPECT_EQ(service.subscribe(nullptr, {}), nullptr);
  // The plug-in was not started through startAll, so the test releases it itself.
  plugin->release();
}

}  // namespace
