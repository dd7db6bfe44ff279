#pragma once

#include <memory>
#include <string>

#include "MessageLogImpl.h"
#include "messagelog/MessageLog.h"

namespace messagelog {

// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release. It has no item tree. Main thread only.
class ZelkMessageLogImpl final : public ZelkMessageLog {
 public:
  static ZelkMessageLogImpl& instance();

  PluginDependencies dependencies() override;
  // False, with the reason in the developer trace, when "Events" or "Status"
  // is missing or lacks a name the log binds.
  bool start(zelk::Plugins& host) override;
  void stop() override { log_.stop(); }
  void release() override;
  std::wstring name() override { return L"MessageLog"; }
  PluginVersion version() override;
  // Nothing lies below the plug-in: an element after "MessageLog" throws
  // zelk::InvalidSearchString with it.
  void search(zelk::ConstSearch& search) const override;
  void search(zelk::Search& search) override;
  const zelk::GenericItem* getRoot() const override { return nullptr; }
  zelk::GenericItem* getRoot() override { return nullptr; }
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
