// The thread "ZelkComServer" with servers of the test's own, and the plug-in
// as the host starts it: no server, one warning, a stop that returns at once.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "ComServerThread.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "zelk/Search.h"
#include "zelk/SearchImpl.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/test_host.h"

namespace {

using comserver::ComServer;
using comserver::ComServerThread;

// Drives ComServerThread with small servers that record their calls, then starts the plug-in
// itself through the test host. Servers run on the thread under test while the assertions run on
// the test's own, so log lines sit behind a mutex and the counters are atomic. A test reads a
// result after polling with eventually() or after stop() has joined the thread.
struct Log {
  void post(std::int32_t type, const std::wstring& category, const std::wstring& text) {
    std::lock_guard<std::mutex> guard(lock);
    lines.push_back(std::to_wstring(type) + L" " + category + L": " + text);
  }
  // Returns a copy made under the lock, so a caller can compare it while the thread may still be
  // posting.
  std::vector<std::wstring> all() {
    std::lock_guard<std::mutex> guard(lock);
    return lines;
  }
  std::mutex lock;
  std::vector<std::wstring> lines;
};

// Kept apart from the server because run() destroys the server on its own thread; the test can
// still read these afterwards, and released records that destruction.
struct Calls {
  std::atomic<int> starts{0};
  std::atomic<int> stops{0};
  std::atomic<zelk::Plugins*> host{nullptr};
  std::atomic<bool> released{false};
};

class RecordingServer final : public ComServer {
 public:
  RecordingServer(Calls& calls, bool accepts) : calls_(calls), accepts_(accepts) {}
  ~RecordingServer() override { calls_.released = true; }
  bool start(zelk::Plugins& host) override {
    calls_.host = &host;
    ++calls_.starts;
    return accepts_;
  }
  void stop() override { ++calls_.stops; }

 private:
  Calls& calls_;
  bool accepts_;
};

// Polls up to 500 times at 2 ms, about one second, then checks once more so that a change during
// the last sleep still counts.
bool eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 500 && !condition(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return condition();
}

class ComServerThreadTest : public testing::Test {
 protected:
  comserver::LogPost post() {
    return [this](std::int32_t type, const std::wstring& category, const std::wstring& text) {
      log_.post(type, category, text);
    };
  }
  Log log_;
  Calls calls_;
  zelktest::TestHost host_;
};

TEST_F(ComServerThreadTest, WithoutAServerOneWarningAndTheThreadEnds) {
  ComServerThread thread(comserver::platformServers(), post());
  thread.start(host_);
  ASSERT_TRUE(eventually([&] { return !log_.all().empty(); }));
  const auto start = std::chrono::steady_clock::now();
  thread.stop();
  // One second is far below the default limit of 5000 ms, so this passes only if the thread was
  // joined and not given up on.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(log_.all(), (std::vector<std::wstring>{L"8 ComServer: ZelkComServerInterface not registered!"}));
}

TEST_F(ComServerThreadTest, AServerIsStartedWithTheHostAndStoppedOnceThenReleased) {
  ComServerThread thread([this] { return std::make_unique<RecordingServer>(calls_, true); }, post());
  thread.start(host_);
  ASSERT_TRUE(eventually([&] { return calls_.starts == 1; }));
  EXPECT_EQ(calls_.host.load(), &host_);
  EXPECT_EQ(calls_.stops, 0);
  thread.stop();
  // No polling is needed: stop() has joined the thread, and the server, a local of run(), was
  // destroyed before the thread ended.
  EXPECT_EQ(calls_.stops, 1);
  EXPECT_TRUE(calls_.released);
  EXPECT_TRUE(log_.all().empty());
}

TEST_F(ComServerThreadTest, ARefusingServerIsLoggedAndReleasedWithoutALoop) {
  ComServerThread thread([this] { return std::make_unique<RecordingServer>(calls_, false); }, post());
  thread.start(host_);
  // Waits for the destruction and not for the log: run() posts the error before it lets the server
  // go, so the line is there by then.
  ASSERT_TRUE(eventually([&] { return calls_.released.load(); }));
  EXPECT_EQ(calls_.stops, 0);
  ASSERT_EQ(log_.all().size(), 1u);
  // Thirteen characters cover the type 16, the category and the colon; the wording after them is
  // left open.
  EXPECT_EQ(log_.all()[0].substr(0, 13), L"16 ComServer:");
}

TEST_F(ComServerThreadTest, AStopBeforeTheLoopStillEndsTheThread) {
  auto gate = plat::Event::create(plat::Event::Reset::manual, false);
  ComServerThread thread(
      [this, gate] {
        // Holds the thread inside the factory, so the stop below arrives before the server exists.
        // Once the gate opens, the server is made and started, the loop sees the flag and is
        // skipped, and stop() is called once.
        plat::waitForSingleObject(*gate, plat::INFINITE);
        return std::make_unique<RecordingServer>(calls_, true);
      },
      post(), 10000);
  thread.start(host_);
  // A second thread has to open the gate, because stop() blocks this one until the server thread
  // ends.
  std::thread opener([gate] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gate->set();
  });
  thread.stop();  // while the server is still being made
  opener.join();
  EXPECT_EQ(calls_.stops, 1);
  EXPECT_TRUE(log_.all().empty());
}

class HangingServer final : public ComServer {
 public:
  // Shares ownership of the event, since this server outlives the ComServerThread that started it.
  explicit HangingServer(std::shared_ptr<plat::Event> release) : release_(std::move(release)) {}
  bool start(zelk::Plugins&) override { return true; }
  void stop() override { plat::waitForSingleObject(*release_, plat::INFINITE); }

 private:
  std::shared_ptr<plat::Event> release_;
};

TEST_F(ComServerThreadTest, AHungServerIsLeftAfterTheLimitWithAnError) {
  auto release = plat::Event::create(plat::Event::Reset::manual, false);
  {
    ComServerThread thread([release] { return std::make_unique<HangingServer>(release); }, post(), 100);
    thread.start(host_);
    // Gives the thread time to get through the factory and start() before the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Gives up after 100 ms and posts the error. The destructor at the end of the block then finds
    // no thread to stop, so the log keeps a single line.
    thread.stop();
  }
  ASSERT_EQ(log_.all().size(), 1u);
  EXPECT_EQ(log_.all()[0], L"16 ComServer: The thread ZelkComServer did not end within 100 ms");
  release->set();  // the thread ends on its own, touching nothing of the gone plug-in
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST(ComServerPlugin, StartsAlwaysAndFindsNothingBelowItsName) {
  zelktest::TestHost host;
  zelktest::RecordingMessageLog log;
  // Added before the start because the plug-in depends on a message log and takes its poster from
  // the host.
  host.add(log);
  ASSERT_EQ(host.startTestPlugins(), (std::vector<std::wstring>{L"ComServer"}));
  zelk::Plugin& plugin = *host.getPlugin(L"ComServer");
  SearchImpl search("ComServer\\Anything\\Else");
  EXPECT_NO_THROW(plugin.search(search));
  EXPECT_TRUE(search.getResults().empty());
  // Releasing the plug-in stops and joins its thread, so the one warning has been posted before
  // the count.
  host.releaseAll();
  ASSERT_EQ(log.messages().size(), 1u);
}

}  // namespace
