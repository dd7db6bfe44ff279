// The plug-in object "Automation": builds the automation tree from the
// description at start (crossfades on the "40ms" timer from then on, the
// recall rules reading the status switches) and deletes it at stop. Main
// thread only.

#include <memory>
#include <string>

#include "AutomationDescription.h"
#include "AutomationTreeImpl.h"
#include "automation/Automation.h"
#include "busassign/ZelkBusAssign.h"
#include "cuelist/CueList.h"
#include "events/ZelkEvents.h"
#include "gpio/GPIO.h"
#include "hashlookup/HashLookup.h"
#include "io/IO.h"
#include "isolation/Isolation.h"
#include "maplogic/MapLogic.h"
#include "messagelog/MessageLog.h"
#include "messagelog/MessagePoster.h"
#include "patch/Patch.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "treefactory/TreeFactory.h"
#include "xml/Document.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace automation {

namespace {

// The MIDI plug-in comes with a later part of the system: until then its
// trees are not described, and the plug-in starts without it.
constexpr wchar_t kMidi[] = L"MIDI";

// The attribute of a status parameter; null where the status tree lacks it.
zelk::Attribute* statusAttribute(status::Status* root, const char* category, const char* parameter,
                                 const char* attribute) {
  if (root == nullptr) {
    return nullptr;
  }
  try {
    return &root->categories().find(category).parameters().find(parameter).getAttributes().find(attribute);
  } catch (const zelk::NotFoundException&) {
    return nullptr;
  }
}

}  // namespace

class ZelkAutomationImpl final : public zelk::PluginObject<ZelkAutomationImpl, ZelkAutomation> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description = zelk::needsPlugins(
        {treefactory::ZelkTreeFactory::pluginName, patch::ZelkPatch::pluginName, io::ZelkIO::pluginName,
         gpio::ZelkGPIO::pluginName, status::ZelkStatus::pluginName, striplogic::ZelkStripLogic::pluginName,
         busassign::ZelkBusAssign::pluginName, hashlookup::ZelkHashLookup::pluginName,
         maplogic::ZelkMapLogic::pluginName, cuelist::ZelkCueList::pluginName, isolation::ZelkIsolation::pluginName,
         events::ZelkEvents::pluginName, xml::ZelkXml::pluginName});
    zelk::needsPluginsWeakly(description, {kMidi, messagelog::ZelkMessageLog::pluginName});
    return description;
  }

  // False after a SYSERROR "Automation" when the description cannot be read
  // or built; the root is then empty.
  bool start(zelk::Plugins& host) override {
    events::Events* events = events::findEvents(host);
    xml::Xml* xml = xml::findXml(host);
    if (events == nullptr || xml == nullptr) {
      return false;
    }
    const messagelog::MessagePoster post = messagelog::posterFor(host);
    auto report = [post](const std::wstring& text) {
      plat::debugOutput(L"Automation: " + text + L"\n");
      if (post) {
        post(messagelog::kSysError, pluginName, text);
      }
    };
    root_ = std::make_unique<AutomationImpl>();
    root_->setReport(report);
    AutomationContext& context = root_->context();
    try {
      context.startCrossfades(*events);
      status::Status* statusRoot = status::findStatus(host);
      context.setStatus(statusAttribute(statusRoot, "Snapshot", "Protection Enabled", "Value"),
                        statusAttribute(statusRoot, "Show", "Current Show", "IsLoading"));
      std::unique_ptr<xml::Document> document = xml->createDocument();
      document->load(descriptionPath(host.getValue(L"MainDirectory")));
      buildAutomation(host, *document, *root_);
      return true;
    } catch (const zelk::Exception& error) {
      report(L"the automation cannot start: " + error.getMessage());
    } catch (const std::exception& error) {
      report(L"the automation cannot start: " + plat::fromUtf8(error.what()));
    }
    root_ = std::make_unique<AutomationImpl>();
    return false;
  }

  void stop() override {
    root_->context().stopCrossfades();
    root_ = std::make_unique<AutomationImpl>();
  }

  void search(zelk::ConstSearch& search) const override {
    zelk::requirePluginElement(search, zelk::narrowPluginName(pluginName));
    static_cast<const zelk::GenericItem&>(*root_).search(search);
  }
  void search(zelk::Search& search) override {
    zelk::requirePluginElement(search, zelk::narrowPluginName(pluginName));
    static_cast<zelk::GenericItem&>(*root_).search(search);
  }
  const zelk::GenericItem* getRoot() const override { return root_.get(); }
  zelk::GenericItem* getRoot() override { return root_.get(); }

  Automation& automation() override { return *root_; }

 private:
  friend class zelk::PluginSingleton<ZelkAutomationImpl>;
  ZelkAutomationImpl() = default;
  ~ZelkAutomationImpl() override = default;

  std::unique_ptr<AutomationImpl> root_ = std::make_unique<AutomationImpl>();
};

}  // namespace automation

ZELK_EXPORT_PLUGIN(automation::ZelkAutomationImpl)
