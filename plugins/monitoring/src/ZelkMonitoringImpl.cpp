// The plug-in object of "Monitoring": its start builds, for every control bay
// ("Bay Type" containing "Rovudivado"), the monitoring page with the bay's
// studios from system/monitoring/monitoring.xml, the output-solo-group page
// and the solo-trim link; its stop lets them go (the trees keep their
// values).

#include <memory>
#include <vector>

#include "ConfigMonitoring.h"
#include "ConfigOutputSoloGroup.h"
#include "MonitoringSoloTrim.h"
#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "monitoring/ZelkMonitoring.h"
#include "patch/Patch.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace monitoring {

namespace {

constexpr wchar_t kFile[] = L"\\system\\monitoring\\monitoring.xml";

// What the plug-in keeps of one control bay.
struct MonitoringHolder {
  std::unique_ptr<ConfigMonitoring> monitoring;
  std::unique_ptr<ConfigOutputSoloGroup> outputSoloGroup;
};

bool isControlBay(virtualdesk::Bay& bay) {
  const zelk::Attribute* type = bay.getAttributes().lookup("Bay Type");
  return type != nullptr && type->getType() == zelk::kTypeString &&
         type->getValueAsString().find(L"Rovudivado") != std::wstring::npos;
}

}  // namespace

class ZelkMonitoringImpl final : public zelk::PluginWithoutTree<ZelkMonitoringImpl, ZelkMonitoring> {
 public:
  // The virtual desk, mixer and XML service are read at start; the touch
  // screens' model carries the pages' screen attributes.
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({patch::ZelkPatch::pluginName, status::ZelkStatus::pluginName,
                               graphicalui::ZelkGraphicalUI::pluginName, treefactory::ZelkTreeFactory::pluginName,
                               virtualdesk::ZelkVirtualDesk::pluginName, mixer::ZelkMixer::pluginName,
                               xml::ZelkXml::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
    xml::Xml* xml = xml::findXml(host);
    mixer::Mixer* mixer = mixer::findMixer(host);
    if (desk == nullptr || screens == nullptr || xml == nullptr || mixer == nullptr) return false;
    const std::wstring product = host.getSystemInformation().productName;
    virtualdesk::Bays& bays = desk->bays();
    for (std::size_t i = 0; i < bays.getCount(); ++i) {
      virtualdesk::Bay& bay = bays.getAt(i);
      if (!isControlBay(bay) || i >= screens->bays().getCount()) continue;
      graphicalui::Bay& screenBay = screens->bays().getAt(i);
      std::unique_ptr<xml::Document> document = xml->createDocument();
      document->load(host.getValue(L"MainDirectory") + kFile);
      const std::unique_ptr<xml::Node> studios = document->findNode(std::wstring(L"Studios"));
      auto holder = std::make_unique<MonitoringHolder>();
      holder->monitoring = std::make_unique<ConfigMonitoring>(host, bay, screenBay, *studios);
      holder->outputSoloGroup = std::make_unique<ConfigOutputSoloGroup>(bay, screenBay, *mixer, product);
      holders_.push_back(std::move(holder));
    }
    // The monitor's one solo trim, whichever bay's knob controls it.
    if (!holders_.empty()) soloTrim_ = std::make_unique<MonitoringSoloTrim>(host);
    return true;
  }

  void stop() override {
    soloTrim_.reset();
    while (!holders_.empty())
      holders_.pop_back();
  }

 private:
  friend class zelk::PluginSingleton<ZelkMonitoringImpl>;
  ZelkMonitoringImpl() = default;
  ~ZelkMonitoringImpl() override = default;

  std::vector<std::unique_ptr<MonitoringHolder>> holders_;
  std::unique_ptr<MonitoringSoloTrim> soloTrim_;
};

}  // namespace monitoring

ZELK_EXPORT_PLUGIN(monitoring::ZelkMonitoringImpl)
