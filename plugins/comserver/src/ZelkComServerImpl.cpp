// The plug-in "ComServer": starts the thread "ZelkComServer" at start and
// ends it at stop. Its start succeeds whatever the thread later finds.

#include <memory>

#include "ComServerThread.h"
#include "comserver/ZelkComServer.h"
#include "messagelog/MessagePoster.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace comserver {

class ZelkComServerImpl final : public zelk::PluginObject<ZelkComServerImpl, ZelkComServer> {
 public:
  PluginDependencies dependencies() override { return zelk::needsPlugins({messagelog::ZelkMessageLog::pluginName}); }

  bool start(zelk::Plugins& host) override {
    thread_ = std::make_unique<ComServerThread>(platformServers(), messagelog::posterFor(host));
    thread_->start(host);
    return true;
  }

  void stop() override { thread_.reset(); }

  // Every search finds nothing and throws nothing.
  void search(zelk::ConstSearch&) const override {}
  void search(zelk::Search&) override {}
  const zelk::GenericItem* getRoot() const override { return nullptr; }
  zelk::GenericItem* getRoot() override { return nullptr; }

 private:
  friend class zelk::PluginSingleton<ZelkComServerImpl>;
  ~ZelkComServerImpl() override { stop(); }

  std::unique_ptr<ComServerThread> thread_;
};

}  // namespace comserver

ZELK_EXPORT_PLUGIN(comserver::ZelkComServerImpl)
