// The plug-in object of "Q47Simulation" and its service, which refuses its
// operations while no engine exists (before start, after stop).

#include <memory>

#include "Q47SimulationEngine.h"
#include "events/DataEvent.h"
#include "events/ZelkEvents.h"
#include "platform/debug_output.h"
#include "q47/ZelkQ47.h"
#include "q47simulation/ZelkQ47Simulation.h"
#include "status/Status.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/PluginObject.h"

namespace q47simulation {

// Outlives the engine it forwards to, so a reference from simulation() stays valid across stop and
// a later start, and only the engine comes and goes.
class Q47SimulationImpl final : public Q47Simulation {
 public:
  void saveFrames(const std::wstring& path) override {
    if (Q47SimulationEngine* engine = running(L"saveFrames")) engine->saveFrames(path);
  }
  void loadFrames(const std::wstring& path) override {
    if (Q47SimulationEngine* engine = running(L"loadFrames")) engine->loadFrames(path);
  }
  void reloadFrames(const std::wstring& path) override {
    if (Q47SimulationEngine* engine = running(L"reloadFrames")) engine->reloadFrames(path);
  }

  std::unique_ptr<Q47SimulationEngine> engine;

 private:
  // Returns null after tracing the refused operation's name, so each caller must test the result
  // before using it.
  Q47SimulationEngine* running(const wchar_t* operation) const {
    if (!engine)
      plat::debugOutput(std::wstring(L"Q47Simulation: ") + operation + L" refused: the plug-in is not started\n");
    return engine.get();
  }
};

class ZelkQ47SimulationImpl final : public zelk::PluginWithoutTree<ZelkQ47SimulationImpl, ZelkQ47Simulation> {
 public:
  // Status and Xml supply objects that start looks up and cannot do without.
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({status::ZelkStatus::pluginName, xml::ZelkXml::pluginName, q47::ZelkQ47::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    events::Events* events = events::findEvents(host);
    status::Status* status = status::findStatus(host);
    xml::Xml* xml = xml::findXml(host);
    // Refusing here leaves the engine unset, so the service keeps rejecting its operations.
    if (events == nullptr || status == nullptr || xml == nullptr) return false;
    try {
      Q47ReplySink sink;
      // The event is looked up once, at start. If it is not found, the sink stays empty and the
      // replies are dropped, yet the start succeeds. The sink keeps the bare pointer, so the event
      // must exist for as long as the engine does.
      if (events::DataEvent* receive = events->dataEvents().lookup("Q47DataReceive"))
        sink = [receive](const std::vector<std::uint8_t>& frame) { receive->fire(events::Data{frame}); };
      Q47SimulationRoots roots{status,
                               xml,
                               std::move(sink),
                               messagelog::posterFor(host),
                               host.getValue(L"MainDirectory"),
                               host.getSystemInformation().productName};
      // Assigned only once construction has succeeded; an exception before that is traced and
      // reported as a failed start.
      service_.engine = std::make_unique<Q47SimulationEngine>(std::move(roots));
      return true;
    } catch (...) {
      plat::debugOutput(L"Q47Simulation: cannot start: " + zelk::currentExceptionText() + L"\n");
      return false;
    }
  }

  // Destroys the engine and with it the sink that points at the event. Calling it without an
  // engine does nothing.
  void stop() override { service_.engine.reset(); }

  Q47Simulation& simulation() override { return service_; }

 private:
  friend class zelk::PluginSingleton<ZelkQ47SimulationImpl>;
  ZelkQ47SimulationImpl() = default;
  ~ZelkQ47SimulationImpl() override = default;

  Q47SimulationImpl service_;
};

}  // namespace q47simulation

ZELK_EXPORT_PLUGIN(q47simulation::ZelkQ47SimulationImpl)
