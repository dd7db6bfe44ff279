/*
 * Builds the signaling side of the GPIO tree and keeps it in step with the tree. On start, build
 * finds the services, reads the definitions, creates four port lists by direction and place, and
 * subscribes to the virtual GPIOs and the cards. From then on added and removing pass each item's
 * ports to takeIn or letGo, and listFor picks the list. On stop the order is reversed: the tree's
 * items and subscriptions go first, then the lists, then the definitions.
 */
#include "SignalingImpl.h"

#include "events/ZelkEvents.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace signaling {

namespace {

constexpr char kTimeoutEvent[] = "SignalingTimeoutEvent";
// Starts with a backslash because it is appended directly to the main directory.
constexpr wchar_t kSignalingFile[] = L"\\system\\signaling\\Signaling.xml";
constexpr wchar_t kVirtualsFile[] = L"\\system\\gpio\\GPIOVirtuals.xml";

template <class Item>
void forEach(zelk::DynamicCollection<Item>& collection, void (SignalingImpl::*take)(Item*), SignalingImpl& impl) {
  // The items are gathered before the first call, so a call that changes the collection cannot
  // disturb the iterator.
  std::unique_ptr<zelk::DynamicCollectionIterator<Item>> it(collection.iterator());
  std::vector<Item*> items;
  for (; !it->atEnd(); it->next())
    items.push_back(it->current());
  for (Item* item : items)
    (impl.*take)(item);
}

}  // namespace

// Harmless after an earlier stop, which leaves gpio_ null and the pointers empty.
SignalingImpl::~SignalingImpl() { stop(); }

void SignalingImpl::start(zelk::Plugins& host) {
  try {
    build(host);
  } catch (const zelk::Exception& exception) {
    traceSignaling(L"the GPIO ports do nothing: " + exception.getMessage());
    // build may have failed halfway; stop copes with any stage, because it touches the GPIO tree
    // only if gpio_ was set.
    stop();
  }
}

void SignalingImpl::build(zelk::Plugins& host) {
  xml::Xml* xml = xml::findXml(host);
  status::Status* status = status::findStatus(host);
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  tables::Tables* tables = tables::findTables(host);
  events::Events* events = events::findEvents(host);
  gpio::GPIO* gpio = gpio::findGPIO(host);
  // Returning here leaves gpio_ null, so summary reports the plug-in as not running.
  if (xml == nullptr || status == nullptr || desk == nullptr || tables == nullptr || events == nullptr ||
      gpio == nullptr) {
    traceSignaling(L"a plug-in it needs is missing; the GPIO ports do nothing");
    return;
  }
  // The event is looked up before it is made, so one that exists already, such as from an earlier
  // start, is used again. All four lists get the same event.
  events::StandardEvent* timeout = events->standardEvents().lookup(kTimeoutEvent);
  if (timeout == nullptr) timeout = events->standardEvents().create(kTimeoutEvent);

  const std::wstring main = host.getValue(L"MainDirectory");
  {
    // The document is needed only within this block: the functions keep their own copies of path
    // and values and refer to the tables, not to XML nodes.
    const std::unique_ptr<xml::Document> document = xml->createDocument();
    document->load(main + kSignalingFile);
    const std::unique_ptr<xml::Node> root = document->findNode(L"Signaling");
    gpi_ = std::make_unique<SignalingDefinition>("GPI", root.get(), *tables, host);
    gpo_ = std::make_unique<SignalingDefinition>("GPO", root.get(), *tables, host);
  }
  lists_[kGpiLocal] = std::make_unique<SignalingPorts>(*status, *desk, *events, *timeout, *gpi_, "GPI", "Local I/O");
  lists_[kGpiStagebox] = std::make_unique<SignalingPorts>(*status, *desk, *events, *timeout, *gpi_, "GPI", "Stagebox");
  lists_[kGpoLocal] = std::make_unique<SignalingPorts>(*status, *desk, *events, *timeout, *gpo_, "GPO", "Local I/O");
  lists_[kGpoStagebox] = std::make_unique<SignalingPorts>(*status, *desk, *events, *timeout, *gpo_, "GPO", "Stagebox");

  // Set only once all four lists exist, since listFor uses a list without checking it and the
  // subscriptions below can lead there. From here on stop also has to undo the subscriptions.
  gpio_ = gpio;
  gpio_->virtuals().addEventSink(static_cast<zelk::DynamicCollectionEventSink<gpio::GPIOVirtual>*>(this));
  gpio_->cards().addEventSink(static_cast<zelk::DynamicCollectionEventSink<gpio::GPIOCard>*>(this));
  // What the GPIO tree holds already (after a restart of this plug-in, or
  // cards reported before it started) counts as much as what comes later.
  forEach<gpio::GPIOVirtual>(gpio_->virtuals(), &SignalingImpl::added, *this);
  forEach<gpio::GPIOCard>(gpio_->cards(), &SignalingImpl::added, *this);

  // The virtual GPIOs are added after subscribing, so their ports reach the lists through added
  // like those of a card. An exception in this part still undoes everything above, by way of
  // start.
  const std::unique_ptr<xml::Document> virtuals = xml->createDocument();
  virtuals->load(main + kVirtualsFile);
  const std::unique_ptr<xml::Node> root = virtuals->findNode(L"Virtuals");
  if (!root->hasNode("Virtual/Type")) return;
  const std::unique_ptr<xml::Nodes> types = root->findNodes("Virtual/Type");
  for (std::int32_t i = 0; i < types->getCount(); ++i) {
    const std::string type = types->getAt(i)->getTextNarrow();
    // Only types that gave an object are noted, because stop removes exactly the noted ones.
    if (gpio_->addVirtual(type) != nullptr) virtualTypes_.push_back(type);
  }
}

void SignalingImpl::stop() {
  if (gpio_ != nullptr) {
    // Still listening: the lists let the ports of the removed virtual GPIOs go first.
    for (const std::string& type : virtualTypes_)
      gpio_->removeVirtual(type);
    gpio_->virtuals().removeEventSink(static_cast<zelk::DynamicCollectionEventSink<gpio::GPIOVirtual>*>(this));
    gpio_->cards().removeEventSink(static_cast<zelk::DynamicCollectionEventSink<gpio::GPIOCard>*>(this));
  }
  virtualTypes_.clear();
  gpio_ = nullptr;
  // The lists were given references to the definitions, so they are destroyed before them.
  for (auto& list : lists_)
    list.reset();
  gpi_.reset();
  gpo_.reset();
}

SignalingSummary SignalingImpl::summary() const {
  SignalingSummary summary;
  summary.running = gpio_ != nullptr;
  summary.gpiFunctions = gpi_ ? gpi_->functionCount() : 0;
  summary.gpoFunctions = gpo_ ? gpo_->functionCount() : 0;
  for (std::size_t i = 0; i < lists_.size(); ++i)
    summary.ports[i] = lists_[i] ? lists_[i]->size() : 0;
  return summary;
}

std::vector<std::wstring> SignalingImpl::unresolvedTargets() const {
  std::vector<std::wstring> missing;
  for (const auto* definition : {gpi_.get(), gpo_.get()}) {
    if (definition == nullptr) continue;
    std::vector<std::wstring> found = definition->unresolvedTargets();
    missing.insert(missing.end(), found.begin(), found.end());
  }
  return missing;
}

// A port without a "Direction", or with any text other than "Input", counts as an output. takeIn
// and letGo both choose through here, so a port is found again only if its direction still reads
// as it did when it was taken in.
SignalingPorts& SignalingImpl::listFor(const gpio::GPIOPort& port, bool local) {
  const zelk::Attribute* direction = port.getAttributes().lookup("Direction");
  const bool input = direction != nullptr && direction->getValueAsString() == L"Input";
  return *lists_[input ? (local ? kGpiLocal : kGpiStagebox) : (local ? kGpoLocal : kGpoStagebox)];
}

void SignalingImpl::takeIn(gpio::GPIOPorts& ports, bool local) {
  for (std::size_t i = 0; i < ports.getCount(); ++i) {
    gpio::GPIOPort& port = ports.getAt(i);
    listFor(port, local).addPort(port.getName(), port);
  }
}

void SignalingImpl::letGo(gpio::GPIOPorts& ports, bool local) {
  for (std::size_t i = 0; i < ports.getCount(); ++i) {
    gpio::GPIOPort& port = ports.getAt(i);
    // The name is the key, and must be the one addPort was given.
    listFor(port, local).removePort(port.getName());
  }
}

void SignalingImpl::added(gpio::GPIOVirtual* item) {
  // Virtual GPIOs have no place of their own and go into the "Local I/O" lists.
  zelk::runGuarded(ZelkSignaling::pluginName, L"a virtual GPIO was not taken in", [&] { takeIn(item->ports(), true); });
}

void SignalingImpl::removing(gpio::GPIOVirtual* item) {
  // letGo walks the item's own ports, so they must still exist during this call.
  zelk::runGuarded(ZelkSignaling::pluginName, L"a virtual GPIO was not let go", [&] { letGo(item->ports(), true); });
}

void SignalingImpl::added(gpio::GPIOCard* item) {
  // A card is local when its name contains ":LOC:", so "X:LOC:1" goes to the "Local I/O" lists and
  // a name without it to the "Stagebox" lists.
  zelk::runGuarded(ZelkSignaling::pluginName, L"a GPIO card was not taken in",
                   [&] { takeIn(item->ports(), item->getName().find(":LOC:") != std::string::npos); });
}

void SignalingImpl::removing(gpio::GPIOCard* item) {
  // This must be the same test as in added, or the ports would be sought in the wrong list.
  zelk::runGuarded(ZelkSignaling::pluginName, L"a GPIO card was not let go",
                   [&] { letGo(item->ports(), item->getName().find(":LOC:") != std::string::npos); });
}

}  // namespace signaling
