#pragma once

// The thread "ZelkComServer": creates the outside server, starts it with the
// host object, runs a message loop until the plug-in stops, then stops the
// server. Without a server it posts one SYSWARNING and ends. Stop waits for
// the thread at most a limit, then logs a SYSERROR and leaves it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/thread.h"

namespace zelk {
class Plugins;
}

namespace comserver {

// The outside server as the thread calls it.
class ComServer {
 public:
  virtual ~ComServer() = default;
  // False when the server refused to start.
  virtual bool start(zelk::Plugins& host) = 0;
  virtual void stop() = 0;
};

// Makes the server; null when none is registered.
using ServerFactory = std::function<std::unique_ptr<ComServer>()>;
// Posts a message (type, category, text) to the message log.
using LogPost = std::function<void(std::int32_t, const std::wstring&, const std::wstring&)>;

// The factory of this platform: there is no registered server.
ServerFactory platformServers();

class ComServerThread {
 public:
  ComServerThread(ServerFactory servers, LogPost post, std::uint32_t stopLimitMs = 5000);
  ~ComServerThread();
  ComServerThread(const ComServerThread&) = delete;
  ComServerThread& operator=(const ComServerThread&) = delete;

  void start(zelk::Plugins& host);
  // Asks the thread to end (also before its loop runs) and waits at most the limit.
  void stop();

 private:
  // What the thread uses: its own copy, so a thread left behind by a hung
  // server never reaches into a plug-in that is gone.
  struct Shared {
    ServerFactory servers;
    LogPost post;
    std::atomic<bool> stopping{false};
  };
  static std::uint32_t run(const std::shared_ptr<Shared>& shared, zelk::Plugins& host);

  ServerFactory servers_;
  LogPost post_;
  std::uint32_t stopLimitMs_;
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<plat::Thread> thread_;
};

}  // namespace comserver
