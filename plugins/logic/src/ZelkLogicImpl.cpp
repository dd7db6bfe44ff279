// The plug-in object of "Logic": it reads the six rule files at start, in a
// fixed order, and keeps their link sets until stop. Stop (and release,
// through stop) disarms every pending delay timer of every set before any
// link goes, so no expiry reaches a deleted link; hibernation's second phase
// disarms those of the static links.
//
// "Automation", "Isolation", "GraphicalUI" and "GuiControls" are weak
// dependencies: where one is not loaded, the rules whose paths name it are
// left out (one trace line per rule).

#include <functional>
#include <memory>
#include <string>

#include "LogicSets.h"
#include "events/Events.h"
#include "events/ZelkEvents.h"
#include "graphicalui/GraphicalUI.h"
#include "isolation/Isolation.h"
#include "logic/ZelkLogic.h"
#include "maplogic/MapLogic.h"
#include "platform/text.h"
#include "states/ZelkStates.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/PluginObject.h"

namespace logic {

namespace {

// Plug-ins of later subsystems the rules may name.
constexpr wchar_t kAutomation[] = L"Automation";
constexpr wchar_t kGuiControls[] = L"GuiControls";

}  // namespace

class ZelkLogicImpl final : public zelk::PluginWithoutTree<ZelkLogicImpl, ZelkLogic>, public LogicView {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description =
        zelk::needsPlugins({treefactory::ZelkTreeFactory::pluginName, status::ZelkStatus::pluginName,
                            events::ZelkEvents::pluginName, virtualdesk::ZelkVirtualDesk::pluginName});
    for (const wchar_t* name : {kAutomation, isolation::ZelkIsolation::pluginName,
                                graphicalui::ZelkGraphicalUI::pluginName, kGuiControls,
                                states::ZelkStates::pluginName, maplogic::ZelkMapLogic::pluginName}) {
      PluginDependency weak{std::wstring(name)};
      weak.kind = PluginDependency::kWeak;
      description.dependencies.insert(weak);
    }
    return description;
  }

  bool start(zelk::Plugins& host) override {
    xml::Xml* service = xml::findXml(host);
    events::Events* events = events::findEvents(host);
    if (service == nullptr) return false;
    environment_ = std::make_unique<HostEnvironment>(host, events != nullptr ? &events->oneTimeTimerEvents() : nullptr);
    LogicReader reader(*environment_, host);
    const std::wstring folder = host.getValue(L"MainDirectory") + L"\\system\\logic\\";
    std::wstring file;
    auto read = [&](const wchar_t* name, const wchar_t* top, const std::function<void(const xml::Nodes&)>& build) {
      file = name;
      std::unique_ptr<xml::Document> document = service->createDocument();
      document->load(folder + name);
      build(*document->findNodes(top));
    };
    try {
      read(L"StaticLogic.xml", L"StaticLogic/LogicMapping",
           [&](const xml::Nodes& nodes) { staticLinks_ = std::make_unique<Links>(reader.readStatic(nodes)); });
      read(L"VirtualBaysLogic.xml", L"VirtualBaysLogic/VirtualBayLogic",
           [&](const xml::Nodes& nodes) { bayLinks_ = std::make_unique<Links>(reader.readVirtualBays(nodes)); });
      read(L"ChannelsLogic.xml", L"ChannelsLogic/ChannelLogic",
           [&](const xml::Nodes& nodes) { channelLinks_ = reader.readChannels(nodes); });
      read(L"StripsLogic.xml", L"StripsLogic/StripLogic", [&](const xml::Nodes& nodes) {
        stripLinks_ = reader.readStrips(nodes, LogicReader::StripScope::kVirtualStrips);
      });
      read(L"EffectsLogic.xml", L"EffectsLogic/EffectLogic", [&](const xml::Nodes& nodes) {
        effectLinks_ = reader.readStrips(nodes, LogicReader::StripScope::kEffects);
      });
      read(L"PhysicalStripsLogic.xml", L"PhysicalStripsLogic/PhysicalStripLogic", [&](const xml::Nodes& nodes) {
        physicalStripLinks_ = reader.readStrips(nodes, LogicReader::StripScope::kPhysicalStrips);
      });
    } catch (const xml::NotFoundException& missing) {
      traceLogic(L"'" + file + L"': a rule lacks a required element: " + missing.getMessage());
      return false;
    } catch (const xml::BadTypeException& bad) {
      traceLogic(L"'" + file + L"': " + bad.getMessage());
      return false;
    } catch (const LogicStartError& fault) {
      throw std::runtime_error("'" + plat::toUtf8(file) + "': " + fault.what());
    }
    return true;
  }

  void stop() override {
    disarm(true);
    physicalStripLinks_.reset();
    stripLinks_.reset();
    effectLinks_.reset();
    staticLinks_.reset();
    bayLinks_.reset();
    channelLinks_.reset();
    environment_.reset();
  }

  void prepareHibernate(std::int32_t phase) override {
    if (phase == 2) disarm(false);
  }

  LinkCounts linkCounts() const override {
    LinkCounts counts;
    if (staticLinks_) counts.staticLinks = staticLinks_->size();
    if (bayLinks_) counts.virtualBayLinks = bayLinks_->size();
    if (channelLinks_) {
      counts.channelLinks = channelLinks_->logicLinks.size();
      counts.validLinks = channelLinks_->validLinks.size();
      counts.packLinks = channelLinks_->packLinks.size();
    }
    if (stripLinks_) counts.virtualStripLinks = stripLinks_->links.size();
    if (effectLinks_) counts.effectLinks = effectLinks_->links.size();
    if (physicalStripLinks_) counts.physicalStripLinks = physicalStripLinks_->links.size();
    return counts;
  }

  std::size_t pendingTimers() const override {
    std::size_t pending = 0;
    forEachLinks([&](const Links& links) {
      for (const auto& link : links)
        pending += link->pendingTimers();
    });
    return pending;
  }

 private:
  friend class zelk::PluginSingleton<ZelkLogicImpl>;
  ZelkLogicImpl() = default;
  ~ZelkLogicImpl() override { stop(); }

  template <class Visit>
  void forEachLinks(Visit&& visit) const {
    if (staticLinks_) visit(*staticLinks_);
    if (bayLinks_) visit(*bayLinks_);
    if (channelLinks_) {
      visit(channelLinks_->logicLinks);
      visit(channelLinks_->validLinks);
    }
    for (const auto* set : {stripLinks_.get(), effectLinks_.get(), physicalStripLinks_.get()})
      if (set != nullptr) visit(set->links);
  }

  // Every set, or the static links alone.
  void disarm(bool everySet) {
    if (!everySet) {
      if (staticLinks_)
        for (const auto& link : *staticLinks_)
          link->disarm();
      return;
    }
    forEachLinks([](const Links& links) {
      for (const auto& link : links)
        link->disarm();
    });
  }

  std::unique_ptr<HostEnvironment> environment_;
  std::unique_ptr<Links> staticLinks_;
  std::unique_ptr<Links> bayLinks_;
  std::unique_ptr<ChannelLogicLinks> channelLinks_;
  std::unique_ptr<StripLogicLinks> stripLinks_;
  std::unique_ptr<StripLogicLinks> effectLinks_;
  std::unique_ptr<StripLogicLinks> physicalStripLinks_;
};

}  // namespace logic

ZELK_EXPORT_PLUGIN(logic::ZelkLogicImpl)
