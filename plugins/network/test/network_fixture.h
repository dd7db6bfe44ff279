/*
 * Builds the fake system in the constructor and hands it to the root in start(), which leaves a
 * test time to script it in between. The callbacks given to the root store messages and event
 * names under one mutex, because the network thread may call them while the test thread reads.
 * Nothing that goes through root, such as adapter(), works before start().
 */
#pragma once

// A root over the scripted system, with the messages it posts and the change
// events it fires recorded.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "NetworkImpl.h"
#include "fake_backend.h"

namespace network::test {

struct Posted {
  std::int32_t type;
  std::wstring text;
};

class RecordingSink final : public NetworkAdapterEventSink {
 public:
  std::vector<std::string> calls;
  void ipConfigurationsChanged() override { calls.push_back("ipConfigurationsChanged"); }
  void gatewaysChanged() override { calls.push_back("gatewaysChanged"); }
  void addressChangeDetected() override { calls.push_back("addressChangeDetected"); }
  void routeChangeDetected() override { calls.push_back("routeChangeDetected"); }
};

class NetworkFixture : public testing::Test {
 protected:
  NetworkFixture() {
    auto owned = std::make_unique<FakeBackend>();
    // The plain pointer is kept because ownership moves on to the root, while tests go on
    // scripting and reading the fake.
    backend = owned.get();
    backend_ = std::move(owned);
  }

  // Works once per test: backend_ is empty after the move, so a second call would have no system
  // to hand over.
  NetworkImpl& start(const NetworkConfiguration& configuration = {}) {
    root = std::make_unique<NetworkImpl>(
        std::move(backend_), [this](std::int32_t type, const std::wstring& category, const std::wstring& text) {
          EXPECT_EQ(category, L"Network");
          std::lock_guard lock(mutex_);
          posted.push_back({type, text});
        });
    root->start(
        configuration, [this] { fired("address"); }, [this] { fired("route"); });
    return *root;
  }

  NetworkAdapter& adapter(std::size_t index = 0) { return root->networkAdapters().getAt(index); }

  // Waits (bounded) until the network thread fired the named event.
  bool waitForFire(const std::string& kind) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] {
      for (const std::string& seen : fires) {
        if (seen == kind) {
          return true;
        }
      }
      return false;
    });
  }

  // Returns a copy made under the lock, so the caller can compare it while further messages
  // arrive.
  std::vector<std::wstring> texts() {
    std::lock_guard lock(mutex_);
    std::vector<std::wstring> out;
    for (const Posted& message : posted) {
      out.push_back(message.text);
    }
    return out;
  }

  FakeBackend* backend = nullptr;
  std::unique_ptr<NetworkImpl> root;
  std::vector<Posted> posted;
  std::vector<std::string> fires;

 private:
  void fired(const std::string& kind) {
    std::lock_guard lock(mutex_);
    fires.push_back(kind);
    changed_.notify_all();
  }

  std::unique_ptr<FakeBackend> backend_;
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace network::test
