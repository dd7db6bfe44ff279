#pragma once

// What the engine's tests share: the level fixture's attributes and tables
// as the tree "Snapshot", the real events service (the worker's completions
// cross to this thread as they do in the console), a recording message log,
// the settings file, the engine made on first use, and a sink that writes
// down what it is told.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "events/ZelkEvents.h"
#include "level_fixture.h"
#include "messagelog/MessagePoster.h"
#include "platform/text.h"
#include "snapshots/FileAsync.h"
#include "xml/Document.h"
#include "xml/XmlService.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/test_host.h"

namespace snapshotstest {

// Writes down every call as "<call> <level> <path>" (the path's file name
// only), with " UA" for a device snapshot.
class RecordingSink final : public snapshots::SnapshotsEventSink {
 public:
  void read(const std::string& level, const std::wstring& path, bool isUA) override { note("read", level, path, isUA); }
  void written(const std::string& level, const std::wstring& path, bool isUA) override {
    note("written", level, path, isUA);
  }
  void readFailed(const std::string& level, const std::wstring& path, bool isUA) override {
    note("readFailed", level, path, isUA);
  }
  void writeFailed(const std::string& level, const std::wstring& path, bool isUA) override {
    note("writeFailed", level, path, isUA);
  }

  std::vector<std::string> calls;
  std::function<void(const std::string& call)> inside;

 private:
  void note(const char* call, const std::string& level, const std::wstring& path, bool isUA) {
    const std::string name = plat::toUtf8(path.substr(path.find_last_of(L"/\\") + 1));
    calls.push_back(std::string(call) + " " + level + " " + name + (isUA ? " UA" : ""));
    if (inside) inside(calls.back());
  }
};

// A door the worker waits at (from a hook) until the test opens it.
class Gate {
 public:
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  void open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Waits until someone waits at the gate; false after the limit.
  bool reached(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return waiting_ > 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  int waiting_ = 0;
};

class EngineTest : public LevelTest {
 protected:
  EngineTest() {
    host.mainDirectory = program.mainDirectory();
    host.add(log);
    host.startTestPlugins();
    events = events::findEvents(host);
    automateAll();
    std::filesystem::create_directories(at("main") / "system" / "snapshots");  // the cache lists
  }
  ~EngineTest() override {
    engine_.reset();
    host.releaseAll();
  }

  // Snapshots.xml with "AccessViolation" and the cache sizes.
  void settle(std::int32_t waitTime, std::int32_t trialCount, std::int32_t snapshotCache = 5) {
    const std::string xml = "<Snapshots><AccessViolation><WaitTime>" + std::to_string(waitTime) +
                            "</WaitTime><TrialCount>" + std::to_string(trialCount) +
                            "</TrialCount></AccessViolation><Levels><Level><Name>Snapshot</Name><CacheSize>" +
                            std::to_string(snapshotCache) + "</CacheSize></Level></Levels></Snapshots>";
    writeBytes(at("Snapshots.xml"), bytesOf(xml));
    settingsLoaded_ = false;
  }

  snapshots::EngineParts parts(std::vector<snapshots::EngineTree> trees = {}) {
    snapshots::EngineParts made;
    made.mainDirectory = wide("main");
    made.trees = trees.empty() ? std::vector<snapshots::EngineTree>{{"Snapshot", &shortTable, &longTable}} : trees;
    made.lookups = &lookups;
    made.events = events;
    made.post = messagelog::posterFor(host);
    made.status = {recalling, protection};
    return made;
  }

  // The engine, made and started; its sink subscribed.
  snapshots::FileAsync& engine(snapshots::WorkerLimits limits = {}, std::vector<snapshots::EngineTree> trees = {}) {
    if (!engine_) {
      engine_ = make(std::move(limits), std::move(trees));
      EXPECT_TRUE(engine_->start());
      engine_->addEventSink(&sink);
    }
    return *engine_;
  }
  std::unique_ptr<snapshots::FileAsync> make(snapshots::WorkerLimits limits = {},
                                             std::vector<snapshots::EngineTree> trees = {}) {
    if (!settingsLoaded_) {
      if (!std::filesystem::exists(at("Snapshots.xml"))) settle(10, 3);
      settings_ = xmlService_->createDocument();
      settings_->load(wide("Snapshots.xml"));
      settingsLoaded_ = true;
    }
    return std::make_unique<snapshots::FileAsync>(parts(std::move(trees)), *settings_, std::move(limits));
  }
  void dropEngine() { engine_.reset(); }

  // Runs the main thread's messages until the sink was told count calls in all.
  bool told(std::size_t count) {
    return zelktest::pumpUntil([&] { return sink.calls.size() >= count; }, std::chrono::seconds(30));
  }
  // The messages of the log in category "Snapshots" (any type).
  std::vector<std::wstring> logged() const {
    std::vector<std::wstring> texts;
    for (const zelktest::LoggedMessage& message : log.messages())
      if (message.category == L"Snapshots") texts.push_back(message.text);
    return texts;
  }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::RecordingMessageLog log;
  events::Events* events = nullptr;
  RecordingSink sink;

 private:
  std::unique_ptr<xml::XmlService> xmlService_ = xml::createXmlService();
  std::unique_ptr<xml::Document> settings_;
  bool settingsLoaded_ = false;
  std::unique_ptr<snapshots::FileAsync> engine_;
};

}  // namespace snapshotstest
