// The plug-in object of "FunctionKeySetup": it owns the engine from start to
// stop. The state machines ("States") are a dependency because the
// definitions test and move the bay's "TactronixStateMachine", which they
// create; the message log is a weak one, so that it takes the configuration
// faults found at start.

#include <memory>

#include "FunctionKeySetupImpl.h"
#include "events/ZelkEvents.h"
#include "functionkeysetup/ZelkFunctionKeySetup.h"
#include "messagelog/MessageLog.h"
#include "states/ZelkStates.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/PluginObject.h"

namespace functionkeysetup {

// The engine exists only between a successful start and the next stop, so an empty engine_ is the
// one sign that nothing runs. The class keeps no other state.
class ZelkFunctionKeySetupImpl final : public zelk::PluginWithoutTree<ZelkFunctionKeySetupImpl, ZelkFunctionKeySetup>,
                                       public FunctionKeySetupView {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description = zelk::needsPlugins(
        {events::ZelkEvents::pluginName, states::ZelkStates::pluginName, status::ZelkStatus::pluginName,
         tables::ZelkTables::pluginName, virtualdesk::ZelkVirtualDesk::pluginName, xml::ZelkXml::pluginName});
    zelk::needsPluginsWeakly(description, {messagelog::ZelkMessageLog::pluginName});
    return description;
  }

  bool start(zelk::Plugins& host) override {
    events::Events* events = events::findEvents(host);
    status::Status* status = status::findStatus(host);
    xml::Xml* xml = xml::findXml(host);
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
    tables::Tables* tables = tables::findTables(host);
    // A required service that is not found ends the start without a message, as the log is looked
    // up only afterwards.
    if (events == nullptr || status == nullptr || xml == nullptr || desk == nullptr || tables == nullptr) return false;
    messagelog::MessageLog* log = messagelog::findMessageLog(host);
    // The callback captures the log pointer by value, so it does not depend on the locals of this
    // call. A null log, possible because that dependency is weak, drops the text.
    FunctionKeySetupServices services{
        *status, *xml, *desk, *tables, host.getValue(L"MainDirectory"), [log](const std::wstring& text) {
          if (log != nullptr) log->postMessage(messagelog::kSysError, pluginName, text);
        }};
    try {
      auto engine = std::make_unique<FunctionKeySetupImpl>(*events);
      // On a false result setUp has already posted its reason through the callback, so nothing is
      // added here.
      if (!engine->setUp(services)) return false;
      // Kept only after setUp has succeeded: on a false result or an exception the local pointer
      // destroys the engine, and functionKeys() goes on giving the empty summary.
      engine_ = std::move(engine);
    } catch (const zelk::Exception& exception) {
      services.reportFault(L"The function keys cannot start: " + exception.getMessage());
      return false;
    }
    return true;
  }

  // After a failed start there is no engine and the reset does nothing.
  void stop() override { engine_.reset(); }

  FunctionKeySummary functionKeys() const override { return engine_ ? engine_->summary() : FunctionKeySummary(); }

 private:
  friend class zelk::PluginSingleton<ZelkFunctionKeySetupImpl>;
  ZelkFunctionKeySetupImpl() = default;
  ~ZelkFunctionKeySetupImpl() override = default;

  std::unique_ptr<FunctionKeySetupImpl> engine_;
};

}  // namespace functionkeysetup

ZELK_EXPORT_PLUGIN(functionkeysetup::ZelkFunctionKeySetupImpl)
