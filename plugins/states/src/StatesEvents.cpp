/*
 * Turns XML event descriptions into event objects that listen to attributes and pass matching
 * changes on to their sinks. The readers build events whose subscriptions pair an attribute with a
 * handler; when the attribute changes, the event tests the context, asks that handler whether the
 * new value matches and then tells its sinks. Strip events can be bound again when another strip
 * is assigned, and the two global collections are themselves sinks that spread an event over the
 * physical bays. Subscriptions and sinks are registered by raw pointer, so the destructors here
 * withdraw them.
 */
#include "StatesEvents.h"

#include <algorithm>
#include <charconv>

#include "StatesContext.h"
#include "StatesEngine.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Node.h"
#include "zelk/Collection.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"
#include "zelk/SearchImpl.h"

namespace states {

namespace event_reading {

// Matches when the attribute's long value is one of the listed values; an empty list never
// matches, so such a button stays silent.
class ButtonValuesHandler final : public EventHandler {
 public:
  explicit ButtonValuesHandler(std::vector<std::int32_t> values) : values_(std::move(values)) {}
  bool matches(const zelk::Attribute& attribute) const override {
    const std::int32_t value = attribute.getValueAsLong();
    return std::find(values_.begin(), values_.end(), value) != values_.end();
  }

 private:
  std::vector<std::int32_t> values_;
};

// "*" tests that the attribute has a value; any other text compares.
class AttributeCompareHandler final : public EventHandler {
 public:
  // The text is converted once, to the type the attribute has now, so a value that does not fit
  // fails while the description is read and not at the first change. For "*" no value is made.
  AttributeCompareHandler(const zelk::Attribute& attribute, const std::wstring& text, bool inverted)
      : any_(text == L"*"), inverted_(inverted) {
    if (!any_) {
      value_ = util::createAttributeValue(attribute.getType(), text);
      if (!value_)
        throw StatesStartError("the value '" + narrowText(text) + "' does not fit the attribute '" +
                               attribute.getName() + "'");
    }
  }
  bool matches(const zelk::Attribute& attribute) const override {
    if (any_) {
      // A long counts as having a value even when it is 0, a string only when it is not empty;
      // other types never match "*".
      if (attribute.getType() == zelk::kTypeLong) return true;
      if (attribute.getType() == zelk::kTypeString) return !attribute.getValueAsString().empty();
      return false;
    }
    // The inequality acts as an exclusive or: equal and not inverted matches, unequal and inverted
    // matches. The "*" branch must return before this line because value_ is null there.
    return value_->equals(attribute) != inverted_;
  }

 private:
  bool any_;
  bool inverted_;
  std::unique_ptr<util::AttributeValue> value_;
};

// "0|-1": the parts that read as a long.
std::vector<std::int32_t> compareValues(const std::string& text) {
  std::vector<std::int32_t> values;
  std::size_t start = 0;
  // The bound includes the size, so an empty text or a trailing "|" gives one more, empty part,
  // which is dropped below. For "0|-1" start goes 0, 2, 5 and the loop ends with 0 and -1 read.
  while (start <= text.size()) {
    std::size_t end = text.find('|', start);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    // With a blank part the search gives npos and everything is erased; the next line then gets
    // npos + 1, which is 0, and erases nothing more.
    part.erase(0, part.find_first_not_of(" \t\r\n"));
    part.erase(part.find_last_not_of(" \t\r\n") + 1);
    std::int32_t value = 0;
    const auto [rest, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The number must use up the whole part: "12x", "+1" and a number too large for 32 bits are
    // dropped without an error, while the other parts still count.
    if (!part.empty() && error == std::errc() && rest == part.data() + part.size()) values.push_back(value);
    start = end + 1;
  }
  return values;
}

std::vector<ButtonSpecification> readButtons(const xml::Node& event, StatesContext& context) {
  std::vector<ButtonSpecification> buttons;
  const std::unique_ptr<xml::Nodes> nodes = event.findNodes(std::string("Button"));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    ButtonSpecification button;
    if (node->hasNode(std::string("Name"))) {
      button.name = childText(*node, "Name");
      button.values = compareValues(childText(*node, "ButtonCompareValue"));
      // Only a list that comes down to one value is checked: "0" leaves the button out, "0|-1"
      // keeps it. An empty list passes too, and its button then never matches.
      if (button.values.size() == 1 && button.values[0] != -1 && button.values[0] != 1 && button.values[0] != 2) {
        traceStates(L"'" + context.file + L"': the button '" + widenText(button.name) + L"' of the event '" +
                    widenText(childText(event, "Name")) +
                    L"' compares with one value other than -1, 1 or 2; the button is left out");
        continue;
      }
    } else {
      // The short form, with no Name child: the element's own text is the button name and the
      // value 1 fires it.
      button.name = narrowText(node->getText());
      button.values = {1};
    }
    buttons.push_back(std::move(button));
  }
  return buttons;
}

// Items other than these three types give null, and followButtons then follows nothing.
zelk::GenericCollection* buttonsOf(zelk::GenericItem& item) {
  if (auto* bay = dynamic_cast<virtualdesk::Bay*>(&item)) return &bay->buttons();
  if (auto* strip = dynamic_cast<virtualdesk::Strip*>(&item)) return &strip->buttons();
  if (auto* effect = dynamic_cast<virtualdesk::Effect*>(&item)) return &effect->buttons();
  return nullptr;
}

}  // namespace event_reading
using namespace event_reading;

// --- ActiveEvent ---------------------------------------------------------------------------------------------------

ActiveEvent::~ActiveEvent() { dropSubscriptions(); }

// Only the address of the attribute is kept, so it must live until dropSubscriptions has run,
// which calls it once more to take this sink off.
void ActiveEvent::follow(zelk::Attribute& attribute, std::unique_ptr<EventHandler> handler) {
  attribute.addEventSink(this);
  subscriptions_.emplace_back(&attribute, std::move(handler));
}

void ActiveEvent::followButtons(zelk::GenericItem& item, const std::vector<ButtonSpecification>& buttons) {
  zelk::GenericCollection* collection = buttonsOf(item);
  if (collection == nullptr) return;
  for (const ButtonSpecification& button : buttons) {
    zelk::GenericItem* found = nullptr;
    // The search stops at the first button of that name. A name that is not found, or a button
    // without attributes, is passed over in silence.
    for (std::size_t i = 0; i < collection->getCount() && found == nullptr; ++i)
      if (collection->getAt(i).getName() == button.name) found = &collection->getAt(i);
    if (found == nullptr || found->getAttributes().getCount() == 0) continue;
    // The first attribute of the button item is the one watched, so its position in the collection
    // matters.
    follow(found->getAttributes().getAt(0), std::make_unique<ButtonValuesHandler>(button.values));
  }
}

// The sink must come off each attribute before the list is cleared, as the list holds the only
// record of where this event is registered.
void ActiveEvent::dropSubscriptions() {
  for (auto& [attribute, handler] : subscriptions_)
    attribute->removeEventSink(this);
  subscriptions_.clear();
}

void ActiveEvent::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(L"States", L"the event '" + widenText(name()) + L"' was not handled", [&] {
    // The context is tested before the value, so a change meant for another strip ends here
    // whatever the button reads.
    if (!testContext(context)) return;
    const EventHandler* handler = nullptr;
    for (const auto& [followed, own] : subscriptions_)
      if (followed == &attribute) handler = own.get();
    if (handler == nullptr || !handler->matches(attribute)) return;
    // A sink may leave the list while the event is told (a machine stopping).
    sinks_.forEach([&](ContextEventSink* sink) { sink->onEvent(*this, 0, context); });
  });
}

// --- ActiveStripEvent ----------------------------------------------------------------------------------------------

void ActiveStripEvent::bindItem(zelk::GenericItem* item) {
  // The old subscriptions go first, so after a change of strip the previous buttons no longer fire
  // this event. A null item or a strip of the wrong type leaves it unbound until the next call.
  dropSubscriptions();
  bound_ = nullptr;
  if (item == nullptr) return;
  // An empty stripType_ accepts any strip. A missing or non-string Type attribute reads as an
  // empty text and so fails against a required type.
  if (!stripType_.empty()) {
    const zelk::Attribute* type = item->getAttributes().lookup("Type");
    const std::string text =
        type != nullptr && type->getType() == zelk::kTypeString ? narrowText(type->getValueAsString()) : "";
    if (text != stripType_) return;
  }
  followButtons(*item, buttons_);
  bound_ = item;
}

bool ActiveStripEvent::testContext(const zelk::Attribute& context) const {
  // A context that is not a long array passes untested. Otherwise the second element has to be
  // this event's strip index: with index 5, {3, 5} passes while {3, 4} and {3} do not.
  if (context.getType() != zelk::kTypeLongArray) return true;
  const zelk::LongArray& values = context.getValueAsLongArray();
  return values.size() >= 2 && values[1] == fixedStripIndex_;
}

// --- Event sets ----------------------------------------------------------------------------------------------------

void EventSet::subscribe(ContextEventSink* sink) {
  // Reaches only the events already in the set, so a set has to be filled before anyone subscribes
  // to it.
  for (const std::unique_ptr<ActiveEvent>& event : events_)
    event->subscribe(sink);
}

void EventSet::unsubscribe(ContextEventSink* sink) {
  for (const std::unique_ptr<ActiveEvent>& event : events_)
    event->unsubscribe(sink);
}

// The events are added before bindAll, which binds only what the set holds. Without an assignment
// attribute they stay unbound and follow no button.
StripEvents::StripEvents(const std::vector<StripEventPrototype>& prototypes, std::int32_t stripIndex,
                         zelk::Attribute* assignedVirtualStrip)
    : assigned_(assignedVirtualStrip) {
  for (const StripEventPrototype& prototype : prototypes)
    add(std::make_unique<ActiveStripEvent>(prototype.name, prototype.buttons, prototype.stripType, stripIndex));
  if (assigned_ != nullptr) assigned_->addEventSink(this);
  bindAll();
}

StripEvents::~StripEvents() {
  if (assigned_ != nullptr) assigned_->removeEventSink(this);
}

void StripEvents::setGlobal(bool global) {
  // The cast relies on the constructor filling the set with ActiveStripEvent objects; an event of
  // another type added to this set would make it undefined behaviour.
  for (const std::unique_ptr<ActiveEvent>& event : events_)
    static_cast<ActiveStripEvent&>(*event).setGlobal(global);
}

void StripEvents::bindAll() {
  zelk::GenericItem* strip = nullptr;
  // An attribute that holds no item reference leaves strip null, which unbinds the events instead
  // of keeping them on the former strip.
  if (assigned_ != nullptr && assigned_->getType() == zelk::kTypeItemReference)
    strip = assigned_->getValueAsItemReference().getItem();
  for (const std::unique_ptr<ActiveEvent>& event : events_)
    event->bindItem(strip);
}

void StripEvents::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(L"States", L"the strip events did not follow their strip", [&] { bindAll(); });
}

// --- Readers -------------------------------------------------------------------------------------------------------

std::unique_ptr<EventSet> readGlobalEvents(const xml::Node& section, StatesContext& context) {
  auto set = std::make_unique<EventSet>();
  const std::unique_ptr<xml::Nodes> nodes = section.findNodes(std::string("Event"));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    auto event = std::make_unique<ActiveEvent>(childText(*node, "Name"));
    const std::unique_ptr<xml::Nodes> buttons = node->findNodes(std::string("Button"));
    for (std::int32_t b = 0; b < buttons->getCount(); ++b) {
      const std::string path = narrowText(buttons->getAt(b)->getText());
      SearchImpl search(path);
      try {
        // One path may find several attributes; each of them is followed and fires the same event
        // when it becomes 1.
        context.host.search(search);
      } catch (const zelk::InvalidSearchString&) {
        // A plug-in that is not loaded: the button is skipped like a path
        // that finds nothing.
        context.resolvePath(path);
        // Reached only when resolvePath returns; an exception from it leaves the reader and ends
        // the whole section.
        continue;
      }
      for (zelk::Attribute* attribute : search.getResults())
        event->follow(*attribute, std::make_unique<ButtonValuesHandler>(std::vector<std::int32_t>{1}));
    }
    const std::unique_ptr<xml::Nodes> compares = node->findNodes(std::string("AttributeCompare"));
    for (std::int32_t c = 0; c < compares->getCount(); ++c) {
      const std::unique_ptr<xml::Node> compare = compares->getAt(c);
      zelk::Attribute* attribute = context.resolvePath(childText(*compare, "Attribute"));
      const std::wstring value = compare->findNode(std::string("Value"))->getText();
      // Only the exact text "!=" inverts the comparison; a missing or different Operation tests
      // for equality.
      const bool inverted = compare->hasNode(std::string("Operation")) && childText(*compare, "Operation") == "!=";
      if (attribute != nullptr)
        event->follow(*attribute, std::make_unique<AttributeCompareHandler>(*attribute, value, inverted));
    }
    set->add(std::move(event));
  }
  return set;
}

std::unique_ptr<EventSet> readBayEvents(const xml::Node& section, zelk::GenericItem* bay, StatesContext& context) {
  auto set = std::make_unique<EventSet>();
  const std::unique_ptr<xml::Nodes> nodes = section.findNodes(std::string("Event"));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    auto event = std::make_unique<ActiveEvent>(childText(*node, "Name"));
    const std::vector<ButtonSpecification> buttons = readButtons(*node, context);
    // Without a bay the section is still read, so its events exist by name but follow nothing.
    if (bay != nullptr) event->followButtons(*bay, buttons);
    const std::unique_ptr<xml::Nodes> compares = node->findNodes(std::string("AttributeCompare"));
    for (std::int32_t c = 0; c < compares->getCount(); ++c) {
      const std::unique_ptr<xml::Node> compare = compares->getAt(c);
      const std::string name = childText(*compare, "Attribute");
      const std::wstring value = compare->findNode(std::string("Value"))->getText();
      if (bay == nullptr) continue;
      zelk::Attribute* attribute = bay->getAttributes().lookup(name);
      // Stricter than a missing button, which is skipped: an unknown attribute name stops the
      // reading with an error that names the bay.
      if (attribute == nullptr)
        throw StatesStartError("the bay '" + bay->getName() + "' has no attribute '" + name + "'");
      event->follow(*attribute, std::make_unique<AttributeCompareHandler>(*attribute, value, false));
    }
    set->add(std::move(event));
  }
  return set;
}

// A prototype holds no subscriptions, so one reading can serve many strips; StripEvents and
// makeVirtualStripEvents make the live events from it, each with its own strip index.
std::vector<StripEventPrototype> readStripEventPrototypes(const xml::Node& section, StatesContext& context) {
  std::vector<StripEventPrototype> prototypes;
  const std::unique_ptr<xml::Nodes> nodes = section.findNodes(std::string("Event"));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    StripEventPrototype prototype;
    prototype.name = childText(*node, "Name");
    prototype.buttons = readButtons(*node, context);
    if (node->hasNode(std::string("StripType"))) prototype.stripType = childText(*node, "StripType");
    prototypes.push_back(std::move(prototype));
  }
  return prototypes;
}

// Binds once to a fixed strip, unlike StripEvents, which follows an assignment. A strip of another
// type still gets the event in its set, unbound.
std::unique_ptr<EventSet> makeVirtualStripEvents(const std::vector<StripEventPrototype>& prototypes,
                                                 std::int32_t stripIndex, zelk::GenericItem& strip) {
  auto set = std::make_unique<EventSet>();
  for (const StripEventPrototype& prototype : prototypes) {
    auto event = std::make_unique<ActiveStripEvent>(prototype.name, prototype.buttons, prototype.stripType, stripIndex);
    event->bindItem(&strip);
    set->add(std::move(event));
  }
  return set;
}

// --- Global collections --------------------------------------------------------------------------------------------

GlobalBayEventsCollection::~GlobalBayEventsCollection() {
  for (const std::unique_ptr<EventSet>& set : sets_)
    set->unsubscribe(this);
}

void GlobalBayEventsCollection::add(std::unique_ptr<EventSet> set) {
  // Subscribing comes before the move, after which set is null.
  set->subscribe(this);
  sets_.push_back(std::move(set));
}

void GlobalBayEventsCollection::onEvent(Event& event, std::int32_t reserved, const zelk::Attribute& context) {
  // The loop runs over a copy because a bay told of the event may lead to a withdrawal, and
  // erasing from bays_ would invalidate the iterators.
  const std::vector<PhysicalBay*> bays = bays_;
  for (PhysicalBay* bay : bays)
    bay->onEvent(event, reserved, context);
}

namespace event_reading {
void withdrawBay(std::vector<PhysicalBay*>& bays, PhysicalBay* bay) {
  // A bay that is not listed is ignored, so withdrawing twice does no harm.
  const auto found = std::find(bays.begin(), bays.end(), bay);
  if (found != bays.end()) bays.erase(found);
}
}  // namespace event_reading

void GlobalBayEventsCollection::withdraw(PhysicalBay* bay) { withdrawBay(bays_, bay); }
void GlobalStripEventsCollection::withdraw(PhysicalBay* bay) { withdrawBay(bays_, bay); }

GlobalStripEventsCollection::~GlobalStripEventsCollection() {
  for (const std::unique_ptr<StripEvents>& set : sets_)
    set->unsubscribe(this);
}

void GlobalStripEventsCollection::add(std::unique_ptr<StripEvents> set) {
  set->setGlobal(true);
  set->subscribe(this);
  sets_.push_back(std::move(set));
}

void GlobalStripEventsCollection::onEvent(Event& event, std::int32_t reserved, const zelk::Attribute& context) {
  std::vector<std::int32_t> values;
  const bool isArray = context.getType() == zelk::kTypeLongArray;
  if (isArray) values = context.getValueAsLongArray();
  // Several sets may hold an event of the same name for one button, and a single press then
  // arrives once per set. With context {1, 4}, the first event object passes and a second object
  // with the same name and context is dropped, but the first object firing again passes as a new
  // press. Contexts that are not arrays are never dropped.
  if (isArray && event.name() == lastName_ && values == lastContext_ && &event != lastEvent_) return;
  // Stored before the bays are told, so an event raised from within the loop is compared with this
  // one. The event's address is only compared here, not followed.
  lastName_ = event.name();
  lastContext_ = values;
  lastEvent_ = &event;
  const std::vector<PhysicalBay*> bays = bays_;
  for (PhysicalBay* bay : bays)
    bay->onEvent(event, reserved, context);
}

}  // namespace states
