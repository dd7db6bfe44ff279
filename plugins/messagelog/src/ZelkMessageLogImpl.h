#pragma once

#include <memory>
#include <string>

#include "MessageLogImpl.h"
#include "messagelog/MessageLog.h"
#include "zelk/PluginObject.h"

namespace messagelog {

// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release. It has no item tree. Main thread only.
class ZelkMessageLogImpl final : public zelk::PluginWithoutTree<ZelkMessageLogImpl, ZelkMessageLog> {
 public:
  PluginDependencies dependencies() override;
  // False, with the reason in the developer trace, when "Events" or "Status"
  // is missing or lacks a name the log binds.
  bool start(zelk::Plugins& host) override;
  void stop() override { log_.stop(); }
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override;
  // A new Zelk.log begins after every resume.
  void resume() override { log_.reopenLogFile(); }
  void prepareHibernate(std::int32_t) override { log_.closeLogFile(); }

  MessageLog& messageLog() override { return log_; }

  ~ZelkMessageLogImpl() override = default;

 private:
  MessageLogImpl log_;
};

}  // namespace messagelog
