// The asynchronous folder operations: the worker thread, progress and the
// running operation in the status attributes, completions on the main thread
// and the waiters they reach.

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "FilesImpl.h"
#include "files_fixture.h"
#include "recording_sink.h"
#include "platform/event.h"
#include "platform/message_queue.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/AttributeImpl.h"

namespace {

using namespace std::chrono_literals;

// Every value an attribute takes, in order.
class ValueLog : public zelk::AttributeEventSink {
 public:
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    if (attribute.getType() == zelk::kTypeDouble) {
      fractions.push_back(attribute.getValueAsDouble());
    } else {
      texts.push_back(attribute.getValueAsString());
    }
  }
  std::vector<double> fractions;
  std::vector<std::wstring> texts;
};

class AsyncFiles : public DriveFixture {
 protected:
  struct Posted {
    std::int32_t type;
    std::wstring text;
  };

  void SetUp() override {
    ASSERT_TRUE(zelk::VerifyMainThread());
    progress_.addEventSink(&progressLog_);
    operation_.addEventSink(&operationLog_);
    FilesImpl::Bindings bindings;
    bindings.worker.progress = &progress_;
    bindings.worker.operation = &operation_;
    bindings.worker.complete = [this](const std::wstring& text) {
      std::lock_guard lock(mutex_);
      completions_.push_back(text);
    };
    bindings.worker.post = [this](std::int32_t type, const std::wstring& category, const std::wstring& text) {
      std::lock_guard lock(mutex_);
      EXPECT_EQ(category, L"Files");
      posted_.push_back({type, text});
    };
    files_.start(std::move(bindings));
  }
  void TearDown() override {
    files_.stop();
    pumpFor(20ms);  // the last asynchronous sets reach the attributes before they go
    progress_.removeEventSink(&progressLog_);
    operation_.removeEventSink(&operationLog_);
  }

  // Runs the main thread: window messages (the asynchronous sets) and the
  // completions, until done holds or two seconds pass.
  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 2s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      plat::Msg msg;
      while (plat::peekMessage(msg, plat::PM_REMOVE)) {
        plat::dispatchMessage(msg);
      }
      for (const std::wstring& text : takeCompletions()) {
        files_.onData(events::StringData{text});
      }
      plat::msgWaitForMultipleObjects({}, 2, plat::QS_ALLEVENTS);
    }
    return true;
  }
  void pumpFor(std::chrono::milliseconds span) { pumpUntil([] { return false; }, span); }

  std::vector<std::wstring> takeCompletions() {
    std::lock_guard lock(mutex_);
    return std::exchange(completions_, {});
  }
  std::vector<Posted> posted() {
    std::lock_guard lock(mutex_);
    return posted_;
  }
  std::vector<std::wstring> postedOfType(std::int32_t type) {
    std::vector<std::wstring> texts;
    for (const auto& message : posted()) {
      if (message.type == type) {
        texts.push_back(message.text);
      }
    }
    return texts;
  }

  AttributeDoubleImpl<1> progress_{"Value", 0.0};
  AttributeStringImpl<1> operation_{"Value", L""};
  ValueLog progressLog_, operationLog_;
  FilesImpl files_;
  std::mutex mutex_;
  std::vector<std::wstring> completions_;
  std::vector<Posted> posted_;
};

TEST_F(AsyncFiles, CopyShowsProgressAndTellsItsSink) {
  const std::string chunk(1536 * 1024, 'z');  // two chunks of the copy each
  write("show/a.snp", chunk);
  write("show/sub/b.snp", chunk);
  write("show/notes.txt", "n");
  std::filesystem::create_directories(at("copy"));
  RecordingSink sink;
  files_.copyDirectoryAsync(L"T:\\show", L"T:\\copy", L"snp", true, &sink, false);
  ASSERT_TRUE(pumpUntil([&] { return !sink.heard.empty(); }));
  EXPECT_EQ(sink.heard, (std::vector<std::wstring>{L"copyFinished T:\\show T:\\copy snp [] ro"}));
  EXPECT_EQ(read("copy/sub/b.snp"), chunk);
  EXPECT_FALSE(exists("copy/notes.txt"));
  // The worker clears the running operation after the copy's last progress.
  ASSERT_TRUE(pumpUntil([&] { return operationLog_.texts.size() == 2; }));
  // Rising fractions of the bytes, all of them at the end, then back to 0.
  const auto& fractions = progressLog_.fractions;
  ASSERT_GE(fractions.size(), 5U);
  for (std::size_t i = 1; i + 1 < fractions.size(); ++i) {
    EXPECT_LE(fractions[i - 1], fractions[i]);
  }
  EXPECT_LT(fractions.front(), 0.5);
  EXPECT_NEAR(fractions[fractions.size() - 2], 2.0 * chunk.size() / (2.0 * chunk.size() + 1), 1e-12);
  EXPECT_EQ(operationLog_.texts, (std::vector<std::wstring>{L"Copy Directory", L""}));
  EXPECT_EQ(postedOfType(32), (std::vector<std::wstring>{
                                  L"Copy directory async from 'T:\\show' to 'T:\\copy' ext: 'snp' -ro: true",
                                  L"Copy directory async finished."}));
}

TEST_F(AsyncFiles, FileNamedTwiceIsCopiedTwiceAndProgressEndsAtOne) {
  write("src/a.snp", "12345");
  std::filesystem::create_directories(at("copy"));
  RecordingSink sink;
  files_.copyDirectoryAsync(L"T:\\src", L"T:\\copy", L"snp|*", false, &sink, false);
  ASSERT_TRUE(pumpUntil([&] { return operationLog_.texts.size() == 2; }));
  EXPECT_EQ(sink.heard.size(), 1U);
  EXPECT_EQ(read("copy/a.snp"), "12345");
  EXPECT_EQ(progressLog_.fractions, (std::vector<double>{1.0, 0.0}));  // the status attribute drops equal sets
}

TEST_F(AsyncFiles, CopyMakesTheMissingDestination) {
  write("src/sub/a.snp", "12345");
  RecordingSink sink;
  files_.copyDirectoryAsync(L"T:\\src", L"T:\\new\\copy", L"snp", false, &sink, false);
  ASSERT_TRUE(pumpUntil([&] { return !sink.heard.empty(); }));
  EXPECT_EQ(sink.heard, (std::vector<std::wstring>{L"copyFinished T:\\src T:\\new\\copy snp [] rw"}));
  EXPECT_EQ(read("new/copy/sub/a.snp"), "12345");
}

TEST_F(AsyncFiles, FailedClearLogsAndTellsTheFailure) {
  RecordingSink sink;
  files_.clearDirectoryAsync(L"T:\\gone", L"*.snp", &sink);
  ASSERT_TRUE(pumpUntil([&] { return !sink.heard.empty(); }));
  EXPECT_EQ(sink.heard, (std::vector<std::wstring>{L"clearFailed T:\\gone"}));
  // The size is taken before anything is changed, so that listing fails first.
  EXPECT_EQ(postedOfType(2), (std::vector<std::wstring>{L"T:\\gone\\* contains no directories or files.\n"}));
  EXPECT_EQ(postedOfType(16), (std::vector<std::wstring>{L"Clear directory async failed T:\\gone"}));
  EXPECT_EQ(postedOfType(32), (std::vector<std::wstring>{L"Clear directory async 'T:\\gone' filter: '*.snp'"}));
}

TEST_F(AsyncFiles, RequestsOfOneFolderEachGetTheirOwnResult) {
  write("show/a.snp");
  RecordingSink first, second;
  files_.clearDirectoryAsync(L"T:\\show", L"*.snp", &first);
  files_.clearDirectoryAsync(L"T:\\show", L"*.snp", &second);  // nothing left to clear then
  ASSERT_TRUE(pumpUntil([&] { return !first.heard.empty() && !second.heard.empty(); }));
  EXPECT_EQ(first.heard, (std::vector<std::wstring>{L"clearFinished T:\\show"}));
  EXPECT_EQ(second.heard, (std::vector<std::wstring>{L"clearFailed T:\\show"}));
}

TEST_F(AsyncFiles, UnsubscribedSinkHearsNothingAndTheNextWaiterItsOwn) {
  RecordingSink gone, next;
  files_.createDirectoryAsync(L"T:\\a\\b", &gone);
  files_.createDirectoryAsync(L"T:\\a\\b", &next);
  files_.unsubscribe(&gone);
  files_.deleteDirectoryAsync(L"T:\\a", &next);
  ASSERT_TRUE(pumpUntil([&] { return next.heard.size() == 2; }));
  EXPECT_TRUE(gone.heard.empty());
  EXPECT_EQ(next.heard, (std::vector<std::wstring>{L"createFinished T:\\a\\b", L"deleteFinished T:\\a"}));
  EXPECT_FALSE(exists("a"));
}

TEST_F(AsyncFiles, QuietCopyFailureWritesOnlyTheCompletionMessage) {
  RecordingSink sink;
  files_.copyDirectoryAsync(L"T:\\missing", L"T:\\copy", L"", L"", false, &sink, true);
  ASSERT_TRUE(pumpUntil([&] { return !sink.heard.empty(); }));
  EXPECT_EQ(sink.heard, (std::vector<std::wstring>{L"copyFailed T:\\missing T:\\copy  [] rw"}));
  EXPECT_TRUE(postedOfType(2).empty());
  EXPECT_EQ(postedOfType(16),
            (std::vector<std::wstring>{L"Copy directory async failed T:\\missing%T:\\copy%EMPTY%EMPTY%false%true"}));
  EXPECT_EQ(postedOfType(32).front(),
            L"Copy directory async from 'T:\\missing' to 'T:\\copy' ext: '' filter: '' -ro: false");
}

TEST_F(AsyncFiles, KeyThatCannotCarryAPercentIsRefusedAtOnce) {
  RecordingSink sink;
  files_.copyDirectoryAsync(L"T:\\100%", L"T:\\copy", L"*", L"", false, &sink, false);
  EXPECT_EQ(sink.heard, (std::vector<std::wstring>{L"copyFailed T:\\100% T:\\copy * [] rw"}));
  pumpFor(30ms);
  EXPECT_EQ(sink.heard.size(), 1U);
  EXPECT_EQ(postedOfType(2).size(), 1U);
}

TEST_F(AsyncFiles, StopFinishesWhatWasGivenAndRequestsAfterItAreRefused) {
  write("old/a.snp");
  RecordingSink sink;
  files_.deleteDirectoryAsync(L"T:\\old", &sink);
  files_.stop();
  EXPECT_FALSE(exists("old"));
  pumpFor(20ms);
  EXPECT_TRUE(sink.heard.empty());  // its completion tells nobody after stop
  files_.createDirectoryAsync(L"T:\\new", &sink);
  EXPECT_EQ(sink.heard, (std::vector<std::wstring>{L"createFailed T:\\new"}));
  EXPECT_FALSE(exists("new"));
}

// A worker whose queue is full when the service stops is busy, not gone: the
// stop must still reach it, let it finish what it was given, and end it.
TEST(FileWorkerLife, StopReachesAWorkerWhoseQueueIsFull) {
  struct SmallQueues {
    std::size_t usual = plat::messageQueueLimit();
    SmallQueues() { plat::setMessageQueueLimit(4); }
    ~SmallQueues() { plat::setMessageQueueLimit(usual); }
  } smallQueues;
  auto busy = plat::Event::create(plat::Event::Reset::manual, false);
  auto gate = plat::Event::create(plat::Event::Reset::manual, false);
  std::atomic<int> completed{0};
  WorkerBindings bindings;
  bindings.complete = [&](const std::wstring&) {
    busy->set();
    plat::waitForSingleObject(*gate, plat::INFINITE);
    ++completed;
  };
  auto worker = std::make_unique<FileWorker>(bindings);
  const auto request = [] { return std::make_unique<DirectoryRequest>(DirectoryRequest{L"", L""}); };
  ASSERT_TRUE(worker->post(kMsgCreateDirectory, request()));
  plat::waitForSingleObject(*busy, plat::INFINITE);
  int given = 1;
  while (worker->post(kMsgCreateDirectory, request())) {
    ++given;
  }
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    worker.reset();
    stopped = true;
  });
  std::this_thread::sleep_for(50ms);  // the stop meets the full queue
  gate->set();
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (!stopped && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  if (!stopped) {
    stopper.detach();  // the worker never hears the stop; keep the test program alive to report it
    FAIL() << "the worker did not end";
  }
  stopper.join();
  EXPECT_EQ(completed.load(), given);
}

}  // namespace
