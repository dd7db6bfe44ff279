#include "ModeSelectionEngine.h"

#include "events/Events.h"
#include "events/TimerEvent.h"
#include "events/ZelkEvents.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace modeselection {

BaySelection::BaySelection(const xml::Node& node, zelk::GenericItem& bay, ModeSelectionServices& services)
    : bayName_(bay.getName()), type_(node.findNode(std::string("Type"))->getText()) {
  const std::unique_ptr<xml::Nodes> nodes = node.findNodes(std::string("Selection"));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    std::unique_ptr<Selection> selection;
    try {
      selection = std::make_unique<Selection>(*nodes->getAt(i), bay, services);
    } catch (const ConfigurationFault& fault) {
      reportFault(services, fault.element() + L"; the selection is left out");
      continue;
    }
    index_[selection->name()] = selection.get();
    selections_.push_back(std::move(selection));
  }
  if (node.hasNode(std::string("SelectionLink"))) {
    try {
      link_ = std::make_unique<SelectionLink>(*node.findNode(std::string("SelectionLink")), index_, services);
    } catch (const ConfigurationFault& fault) {
      reportFault(services, fault.element() + L"; the link stays inactive");
    }
  }
}

BaySelection::~BaySelection() {
  link_.reset();
  selections_.clear();
}

Selection* BaySelection::selection(const std::string& name) const {
  const auto found = index_.find(name);
  return found != index_.end() ? found->second : nullptr;
}

void BaySelection::blink() {
  for (const std::unique_ptr<Selection>& selection : selections_)
    selection->blink();
}

ModeSelectionEngine::ModeSelectionEngine(ModeSelectionServices services) : services_(std::move(services)) {
  bind();
  if (events::Events* events = events::findEvents(services_.host)) {
    events::TimerEvents& timers = events->timerEvents();
    timer_ = timers.contains(kTimerName) ? &timers.find(kTimerName) : timers.create(kTimerName, kTimerPeriodMs);
    timer_->addEventSink(this);
  }
}

void ModeSelectionEngine::bind() {
  xml::Xml* xmlService = xml::findXml(services_.host);
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(services_.host);
  if (xmlService == nullptr || desk == nullptr) return;
  services_.file = services_.host.getValue(L"MainDirectory") + L"\\system\\ModeSelections\\ModeSelections.xml";
  std::unique_ptr<xml::Document> document = xmlService->createDocument();
  document->load(services_.file);
  const std::unique_ptr<xml::Node> root = document->findNode(L"Selections");
  const std::unique_ptr<xml::Nodes> nodes = root->findNodes(std::string("BaySelection"));
  virtualdesk::Bays& bays = desk->bays();
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    const std::wstring type = node->findNode(std::string("Type"))->getText();
    for (std::size_t b = 0; b < bays.getCount(); ++b) {
      virtualdesk::Bay& bay = bays.getAt(b);
      const std::wstring& bayType = bay.getAttributes().find("Bay Type").getValueAsString();
      if (bayType.find(type) != std::wstring::npos)
        baySelections_.push_back(std::make_unique<BaySelection>(*node, bay, services_));
    }
  }
}

ModeSelectionEngine::~ModeSelectionEngine() {
  if (timer_ != nullptr) timer_->removeEventSink(this);
  baySelections_.clear();
}

void ModeSelectionEngine::onEvent(events::EventSink*) {
  zelk::runGuarded(L"ModeSelection", L"the flashing of a suspended mode stopped", [&] {
    for (const std::unique_ptr<BaySelection>& baySelection : baySelections_)
      baySelection->blink();
  });
}

std::vector<BaySelectionSummary> ModeSelectionEngine::summary() const {
  std::vector<BaySelectionSummary> result;
  for (const std::unique_ptr<BaySelection>& baySelection : baySelections_) {
    BaySelectionSummary entry;
    entry.bay = baySelection->bayName();
    entry.type = baySelection->type();
    entry.selections = baySelection->selections().size();
    for (const std::unique_ptr<Selection>& selection : baySelection->selections()) {
      for (const std::unique_ptr<Selector>& selector : selection->selectors()) {
        ++entry.selectors;
        if (selector->hasButton()) ++entry.boundButtons;
        if (selector->hasLed()) ++entry.boundLeds;
      }
    }
    entry.link = baySelection->link() != nullptr;
    result.push_back(entry);
  }
  return result;
}

}  // namespace modeselection
