/*
 * Builds the state machines of the bays from their descriptions and drives them while the system
 * runs. The engine pairs the virtual and physical bays of the same position and makes a Bay with
 * its machine and a PhysicalBay for each matching description. Events come in through
 * subscriptions, reach the machine by way of the Bay, and are offered to the transitions of the
 * current state. A transition runs its actions and then changes the state, whose entry actions can
 * write attributes and so raise further events before the first one is finished. Two counters
 * bound that nesting, and the outermost change writes the log and publishes the state.
 */
#include "StatesEngine.h"

#include "messagelog/MessageLog.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Collection.h"
#include "zelk/PathPlaceholders.h"
#include "zelk/Plugins.h"

namespace states {

// --- Shared reading ------------------------------------------------------------------------------------------------

std::string narrowText(const std::wstring& text) { return plat::narrowLow8(text); }
std::wstring widenText(const std::string& text) { return plat::widenBytes(text); }

void traceStates(const std::wstring& text) { plat::debugOutput(L"States: " + text + L"\n"); }

StatesContext::StatesContext(zelk::Plugins& host, virtualdesk::VirtualDesk& virtualDesk,
                             physicaldesk::PhysicalDesk* physicalDesk, StatesReporter report)
    : host(host), virtualDesk(virtualDesk), physicalDesk(physicalDesk), report_(std::move(report)) {}

// The trace comes first and does not depend on a reporter, so a fault leaves a mark even when none
// was given.
void StatesContext::report(const std::wstring& text) const {
  traceStates(text);
  if (report_) report_(text);
}

zelk::Attribute* StatesContext::resolve(zelk::GenericItem* bay, const std::string& nameOrPath) {
  if (bay != nullptr) {
    // The bay's own attributes come first, so a name found there is not read as a path.
    if (zelk::Attribute* attribute = bay->getAttributes().lookup(nameOrPath)) return attribute;
  }
  // A text without a backslash cannot be a path, so at this point it is a wrong attribute name.
  if (nameOrPath.find('\\') == std::string::npos)
    throw StatesStartError("the bay '" + (bay != nullptr ? bay->getName() : std::string()) + "' has no attribute '" +
                           nameOrPath + "'");
  const bool ownItem =
      nameOrPath.find("%bay%") != std::string::npos || nameOrPath.find("%bayname%") != std::string::npos;
  // A path without placeholders does not depend on the bay. If its plug-in is loaded and the path
  // does not resolve, the start ends.
  if (bay == nullptr || !ownItem) return resolvePath(nameOrPath);
  std::string path = nameOrPath;
  const auto& bays = virtualDesk.bays();
  // The bay is found by identity, not by name, and counted from 1: for the third bay i is 2 and
  // "%bay%" becomes "3".
  for (std::size_t i = 0; i < bays.getCount(); ++i)
    if (static_cast<const zelk::GenericItem*>(&bays.getAt(i)) == bay)
      zelk::replacePlaceholder(path, std::to_string(i + 1), zelk::kPlaceholderBay);
  zelk::replacePlaceholder(path, bay->getName(), zelk::kPlaceholderBayName);
  // A bay's own item that another plug-in builds for the bays it serves (the
  // touch screens' pages of a bay with screens) may be missing on this bay:
  // the step goes without it. The content check holds every such path to
  // the bay type it is written for.
  return lookUp(path, bay);
}

zelk::Attribute* StatesContext::resolvePath(const std::string& path) { return lookUp(path, nullptr); }

zelk::Attribute* StatesContext::lookUp(const std::string& path, const zelk::GenericItem* ownerBay) {
  // The plug-in's name is the text before the first backslash, "Desk" in "Desk\Bays\1". The
  // plug-in is tested before the path, so that its absence is told apart from a wrong path.
  const std::string plugin = path.substr(0, path.find('\\'));
  if (host.getPlugin(widenText(plugin)) == nullptr) {
    // insert() reports true only for a path not seen before, which keeps the trace to one line
    // however many actions name it.
    if (skipped_.insert(path).second)
      traceStates(L"the plug-in '" + widenText(plugin) + L"' is not loaded; '" + widenText(path) + L"' is skipped");
    return nullptr;
  }
  zelk::Attribute* attribute = host.getAttribute(path);
  if (attribute != nullptr) return attribute;
  if (ownerBay == nullptr) throw StatesStartError("the path '" + path + "' does not resolve");
  // The path has its placeholders filled in by now, so two bays that lack the same item are traced
  // separately when their paths differ.
  if (skipped_.insert(path).second)
    traceStates(L"the bay '" + widenText(ownerBay->getName()) + L"' has no '" + widenText(path) + L"'; it is skipped");
  return nullptr;
}

std::string childText(const xml::Node& node, const char* child) {
  return narrowText(node.findNode(std::string(child))->getText());
}

std::string optionalChildText(const xml::Node& node, const char* child) {
  return hasChild(node, child) ? childText(node, child) : std::string();
}

bool hasChild(const xml::Node& node, const char* child) { return node.hasNode(std::string(child)); }

namespace machine_reading {

// Cuts or pads to exactly the width, which keeps the log's columns aligned: "Main" at a width of 6
// gets two spaces, and "Rovudivado" is cut to "Rovudi".
std::string fitted(const std::string& text, std::size_t width) {
  std::string result = text.substr(0, width);
  result.resize(width, ' ');
  return result;
}

zelk::GenericItem* referencedItem(const zelk::GenericItem& item, const char* name) {
  const zelk::Attribute* attribute = item.getAttributes().lookup(name);
  // A missing attribute, one of another type and an empty reference all give null, so callers have
  // one case to handle.
  if (attribute == nullptr || attribute->getType() != zelk::kTypeItemReference) return nullptr;
  return attribute->getValueAsItemReference().getItem();
}

}  // namespace machine_reading
using namespace machine_reading;

// --- Transitions and states ----------------------------------------------------------------------------------------

bool Transition::tryFire(Event& event, const Conditions& conditions, StatesImpl& machine) {
  // A transition can list several events, and one match is enough. Its conditions, in contrast,
  // must all hold, and without conditions the event alone suffices.
  bool named = false;
  for (const std::string& name : events_)
    named = named || name == event.name();
  if (!named) return false;
  for (const std::string& condition : conditions_)
    if (!conditions.evaluate(event, condition)) return false;
  // The actions run before the change, so the new state's entry actions find the attributes and
  // the event's strip as these left them. Their result is not used: a failed Check skips the
  // actions after it, but the state still changes.
  if (actions_) actions_->execute(event);
  machine.changeState(newState_, event, actions_ ? actions_->returnState() : std::string());
  // The event counts as used up even if changeState() refused the change, and the state tries no
  // further transition.
  return true;
}

void State::onEvent(Event& event, const Conditions& conditions, StatesImpl& machine) {
  // The order in the description is the priority: the first transition that fires ends the search,
  // so one pass through a state fires at most one.
  for (const std::unique_ptr<Transition>& transition : transitions_)
    if (transition->tryFire(event, conditions, machine)) return;
}

// --- The machine ---------------------------------------------------------------------------------------------------

StatesImpl::StatesImpl(const xml::Node& machine, zelk::GenericItem& bay, StatesContext& context, LogFile* log)
    : bay_(bay), name_(childText(machine, "Name")), log_(log) {
  stripConditions_ = std::make_unique<StripConditions>(*machine.findNode(std::string("StripConditions")), bay, context);
  const std::unique_ptr<xml::Node> statesNode = machine.findNode(std::string("States"));
  const std::unique_ptr<xml::Nodes> nodes = statesNode->findNodes(std::string("State"));
  std::vector<std::string> named;  // every state name the description refers to
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    const std::string name = childText(*node, "Name");
    // A substitute is a second name for a state already read. It gets no State of its own and
    // shares the other's transitions and entry actions.
    if (node->hasNode(std::string("Substitute"))) {
      const std::string substitute = childText(*node, "Substitute");
      const auto found = index_.find(substitute);
      if (found == index_.end())
        throw StatesConfigurationError("the state '" + name + "' substitutes '" + substitute +
                                       "', which is not described before it");
      // The stored pointer is the real state's, so chains collapse: if B substitutes A and C
      // substitutes B, C leads straight to A.
      index_[name] = std::make_pair(found->second.first, true);
      continue;
    }
    auto entry = std::make_unique<ActionList>(*node->findNode(std::string("Actions")), bay, context);
    // An empty text and "%" are not state names; changeState() gives them their own meaning, so
    // they are kept out of the check below.
    if (!entry->returnState().empty() && entry->returnState() != "%") named.push_back(entry->returnState());
    auto state = std::make_unique<State>(name, childText(*node, "Parent"), optionalChildText(*node, "Fallback"),
                                         std::move(entry));
    if (!state->fallback().empty()) named.push_back(state->fallback());
    const std::unique_ptr<xml::Nodes> transitions =
        node->findNode(std::string("Transitions"))->findNodes(std::string("Transition"));
    for (std::int32_t t = 0; t < transitions->getCount(); ++t) {
      const std::unique_ptr<xml::Node> transition = transitions->getAt(t);
      std::vector<std::string> events;
      const std::unique_ptr<xml::Nodes> eventNodes =
          transition->findNode(std::string("Events"))->findNodes(std::string("Event"));
      for (std::int32_t e = 0; e < eventNodes->getCount(); ++e)
        events.push_back(childText(*eventNodes->getAt(e), "Name"));
      std::vector<std::string> conditions;
      const std::unique_ptr<xml::Nodes> conditionNodes = transition->findNodes(std::string("Conditions/Condition"));
      for (std::int32_t c = 0; c < conditionNodes->getCount(); ++c)
        conditions.push_back(childText(*conditionNodes->getAt(c), "Name"));
      std::unique_ptr<ActionList> actions;
      if (transition->hasNode(std::string("Actions")))
        actions = std::make_unique<ActionList>(*transition->findNode(std::string("Actions")), bay, context);
      const std::string newState = childText(*transition, "NewState");
      if (actions && !actions->returnState().empty() && actions->returnState() != "%")
        named.push_back(actions->returnState());
      // NewState has three forms: a state's name, "%" for the return state, and "%Attribute%" for
      // the state named by a string attribute of the bay. A plain name is only noted here, because
      // the state may be described further down.
      if (newState.find('%') == std::string::npos) {
        named.push_back(newState);
      } else if (newState.size() > 1) {
        // The text between the two signs: "%Last%" has 6 characters, so 4 are taken from position
        // 1, giving "Last". The tests below then reject "%%" and texts with the sign elsewhere.
        // What the attribute holds is looked up only when the transition fires.
        const std::string attribute = newState.substr(1, newState.size() - 2);
        const zelk::Attribute* found = bay.getAttributes().lookup(attribute);
        if (newState.size() < 3 || newState.front() != '%' || newState.back() != '%' || found == nullptr ||
            found->getType() != zelk::kTypeString)
          throw StatesConfigurationError("the state '" + name + "' leads to '" + newState +
                                         "', which names no string attribute of the bay");
      }
      state->addTransition(
          std::make_unique<Transition>(std::move(events), std::move(conditions), std::move(actions), newState));
    }
    // The index holds plain pointers and owned_ keeps the states alive. The pointer must be taken
    // before the move in the next line.
    index_[name] = std::make_pair(state.get(), false);
    owned_.push_back(std::move(state));
  }
  defaultState_ = childText(*statesNode, "DefaultState");
  named.push_back(defaultState_);
  // Checked after the last state is read, which lets states refer to each other in either
  // direction. From here on, find() succeeds for the names noted above.
  for (const std::string& state : named)
    if (index_.count(state) == 0) throw StatesConfigurationError("the state '" + state + "' is not described");

  current_ = find(defaultState_);
  // The default state is entered with an event of its own, without a transition, log record or
  // return state from a change. The Bay subscribes only after this constructor has finished, so
  // writes made by the entry actions do not come back as events through it.
  Event entering("DEFAULT_EVENT");
  current_->enter(entering);

  // A string attribute that the bay already has under the machine's name is reused, so references
  // others hold to it stay valid.
  attribute_ = bay.getAttributes().lookup(name_);
  if (attribute_ == nullptr || attribute_->getType() != zelk::kTypeString)
    attribute_ = &bay.getAttributes().add(name_, widenText(current_->name()));
  else
    attribute_->setValue(widenText(current_->name()));
}

StatesImpl::~StatesImpl() = default;

State* StatesImpl::find(const std::string& name) const {
  const auto found = index_.find(name);
  return found != index_.end() ? found->second.first : nullptr;
}

void StatesImpl::onEvent(Event& event, const Conditions& bayConditions) {
  // Actions write attributes, and those writes can raise events for the same machine while it is
  // still handling one. The limit drops the event before it changes anything and so stops
  // descriptions that trigger themselves without end.
  if (handling_ > kMaxNestingDepth) {
    traceStates(L"the machine '" + widenText(name_) + L"' of the bay '" + widenText(bay_.getName()) +
                L"' nests events deeper than " + std::to_wstring(kMaxNestingDepth) + L"; the event '" +
                widenText(event.name()) + L"' is dropped");
    return;
  }
  // The destructor takes the count back on every way out, exceptions included; otherwise the
  // machine would come closer to its limit with each failure.
  struct Nesting {
    std::int32_t& count;
    explicit Nesting(std::int32_t& c) : count(c) { ++count; }
    ~Nesting() { --count; }
  } nesting(handling_);

  const ConditionsCollection conditions(&bayConditions, stripConditions_.get());
  bool stripChanged = false;
  if (event.isStripEvent()) {
    // The last index must be read before the pointer is replaced. With no earlier strip event it
    // is -1, so a first event on strip 0 counts as a change.
    const std::int32_t last = lastStripEvent_ != nullptr ? lastStripEvent_->stripIndex() : -1;
    stripChanged = event.stripIndex() != last;
    // Only the address is kept, so the event object must stay alive as long as the machine may
    // refer to it.
    lastStripEvent_ = &event;
  } else if (lastStripEvent_ != nullptr) {
    // An event without a strip, such as a bay button, takes over the index and strip of the last
    // strip event, so its conditions and actions work on the strip last used.
    event.setStripIndex(lastStripEvent_->stripIndex());
    event.bindItem(lastStripEvent_->item());
  }
  // The state is remembered because the call below can change current_.
  State* old = current_;
  old->onEvent(event, conditions, *this);
  // When the strip changed and the event led from a state to its parent, the parent gets the same
  // event too. One touch on another strip can thus leave a sub-state and act on the new strip.
  if (stripChanged && old->parent() == current_->name()) current_->onEvent(event, conditions, *this);
}

void StatesImpl::changeState(const std::string& newState, Event& event, const std::string& returnText) {
  const std::wstring where = L"the machine '" + widenText(name_) + L"' of the bay '" + widenText(bay_.getName()) + L"'";
  // depth_ rests at -1 between changes and is 0 during the outermost one. The refusal comes before
  // anything is altered, so the machine keeps its state and its return state.
  if (depth_ + 1 >= kMaxNestingDepth) {
    traceStates(where + L" nests state changes deeper than " + std::to_wstring(kMaxNestingDepth) +
                L"; the change to '" + widenText(newState) + L"' is refused");
    return;
  }
  State* const left = current_;
  State* const oldReturn = return_;
  // Decides where a later "%" will lead. By default it is the state being left; "%" keeps the
  // present return state; another text names a state directly.
  State* newReturn = returnText.empty() ? left : (returnText == "%" ? oldReturn : find(returnText));
  State* next = nullptr;
  if (newState.find('%') == std::string::npos) {
    next = find(newState);
  } else if (newState.size() == 1) {
    // Null as long as no return state has been set; the test further down then keeps the machine
    // where it is.
    next = oldReturn;
  } else {
    const std::string attribute = newState.substr(1, newState.size() - 2);
    const zelk::Attribute* source = bay_.getAttributes().lookup(attribute);
    const std::string value = source != nullptr ? narrowText(source->getValueAsString()) : std::string();
    // The attribute's content can change at run time and was not checked when the machine was
    // built, so an unknown name is traced and the machine stays.
    next = find(value);
    if (next == nullptr) {
      traceStates(where + L": '" + widenText(attribute) + L"' holds '" + widenText(value) +
                  L"', which names no state; the machine stays in '" + widenText(left->name()) + L"'");
      return;
    }
  }
  if (next == nullptr) {
    traceStates(where + L" has no state to return to; it stays in '" + widenText(left->name()) + L"'");
    return;
  }
  // Keeps a state from becoming its own return state. In A with the return state P, a change to A
  // would make A the state to return to; P is kept instead, so "%" still leads out.
  if (newState != "%" && next == newReturn) newReturn = oldReturn;

  // Both are set before the entry actions run, because events raised by those actions must be
  // handled by the new state and see the new return state.
  current_ = next;
  return_ = newReturn;
  // The position is remembered because nested changes append their own records while the entry
  // actions run. back() might then belong to one of them.
  const std::size_t record = records_.size();
  records_.emplace_back(newReturn != nullptr ? newReturn->name() : std::string("(none)"), next->name());
  ++depth_;
  // A failed entry leads to the state's fallback if it names one, and otherwise back to the state
  // that was left.
  if (!next->enter(event)) {
    State* fallback = next->fallback().empty() ? nullptr : find(next->fallback());
    if (fallback != nullptr) {
      current_ = fallback;
      // The record is corrected in place, so the log names the state really reached. The result of
      // entering the fallback is not tested; the machine stays there.
      records_[record].second = fallback->name();
      fallback->enter(event);
    } else {
      traceStates(where + L": entering '" + widenText(next->name()) +
                  L"' failed and it has no fallback; the machine stays in '" + widenText(left->name()) + L"'");
      current_ = left;
      return_ = oldReturn;
      // Removes this change's record and those that nested changes added after it, since the
      // machine is back where it began.
      records_.resize(record);
    }
  }
  // A nested change leaves the log and the attribute to the outermost one. If entering B causes a
  // change to C, depth_ goes from 0 to 1 and back to 0, and the attribute goes straight to C; B
  // shows up only in the log.
  if (depth_ > 0) {
    --depth_;
    return;
  }
  writeRecords();
  // Reset before the attribute is written. That write can raise events that change the state
  // again, and those must count as outermost changes with a log entry and publication of their
  // own.
  depth_ = -1;
  attribute_->setValue(widenText(current_->name()));
}

void StatesImpl::writeRecords() {
  std::vector<std::pair<std::string, std::string>> records;
  // The records are taken out before the log is tested, so they do not pile up when there is no
  // log.
  records.swap(records_);
  if (log_ == nullptr) return;
  // To the left of the arrow stands the return state, not necessarily the state that was left. A
  // plain change from A to B gives "A => B" after the machine's and the bay's columns.
  for (const auto& [returned, reached] : records)
    log_->write(fitted(name_, 24) + "    " + fitted(bay_.getName(), 12) + "    " + returned + " => " + reached);
}

// --- Bays ----------------------------------------------------------------------------------------------------------

Bay::Bay(const xml::Node& machine, zelk::GenericItem& virtualBay, StatesContext& context, LogFile* log) {
  bayConditions_ =
      std::make_unique<BayConditions>(*machine.findNode(std::string("BayConditions")), virtualBay, context);
  // The order matters: onEvent() uses both the conditions and the machine, so both must exist
  // before the first subscription below.
  machine_ = std::make_unique<StatesImpl>(machine, virtualBay, context, log);
  globalEvents_ = readGlobalEvents(*machine.findNode(std::string("GlobalEvents")), context);
  globalEvents_->subscribe(this);
  const std::vector<StripEventPrototype> prototypes =
      readStripEventPrototypes(*machine.findNode(std::string("VirtualStripEvents")), context);
  // Only a bay of the virtual desk has strips. Each strip gets its own event set from the shared
  // prototypes, with its position counted from 0.
  if (auto* bay = dynamic_cast<virtualdesk::Bay*>(&virtualBay)) {
    for (std::size_t j = 0; j < bay->strips().getCount(); ++j) {
      stripEvents_.push_back(makeVirtualStripEvents(prototypes, static_cast<std::int32_t>(j), bay->strips().getAt(j)));
      stripEvents_.back()->subscribe(this);
    }
  }
}

Bay::~Bay() {
  // The event sets hold the address of this Bay, so it is taken out of them before its members are
  // destroyed.
  if (globalEvents_) globalEvents_->unsubscribe(this);
  for (const std::unique_ptr<EventSet>& set : stripEvents_)
    set->unsubscribe(this);
}

void Bay::onEvent(Event& event, std::int32_t, const zelk::Attribute&) { machine_->onEvent(event, *bayConditions_); }

// The event itself is not offered to the transitions; the machine is only told that a strip event
// belonged to another bay.
void Bay::onForeignStripEvent(Event&, std::int32_t, const zelk::Attribute&) { machine_->forgetStripEvent(); }

PhysicalBay::PhysicalBay(const xml::Node& machine, zelk::GenericItem& physicalBay, std::int32_t index, Bay& bay,
                         StatesContext& context, GlobalBayEventsCollection& globalBays,
                         GlobalStripEventsCollection& globalStrips)
    : bay_(&bay), index_(index), globalBays_(globalBays), globalStrips_(globalStrips) {
  // May be null when no virtual bay is assigned; the readers of the bay events receive it as it
  // is.
  zelk::GenericItem* assigned = referencedItem(physicalBay, "AssignedVirtualBay");
  bayEvents_ = readBayEvents(*machine.findNode(std::string("BayEvents")), assigned, context);
  bayEvents_->subscribe(this);
  // The global sections are optional, while BayEvents and StripEvents are required and their
  // absence leaves the machine out. The global sets pass into the engine's shared collections,
  // which reach this bay through enrol().
  if (machine.hasNode(std::string("GlobalBayEvents")))
    globalBays.add(readBayEvents(*machine.findNode(std::string("GlobalBayEvents")), assigned, context));
  const std::vector<StripEventPrototype> prototypes =
      readStripEventPrototypes(*machine.findNode(std::string("StripEvents")), context);
  std::vector<StripEventPrototype> globalPrototypes;
  // The path asks for an Event inside the element, so an empty GlobalStripEvents is treated like a
  // missing one.
  if (machine.hasNode(std::string("GlobalStripEvents/Event")))
    globalPrototypes = readStripEventPrototypes(*machine.findNode(std::string("GlobalStripEvents")), context);
  if (auto* physical = dynamic_cast<physicaldesk::Bay*>(&physicalBay)) {
    for (std::size_t k = 0; k < physical->strips().getCount(); ++k) {
      zelk::Attribute* strip = physical->strips().getAt(k).getAttributes().lookup("AssignedVirtualStrip");
      const auto stripIndex = static_cast<std::int32_t>(k);
      // The set for this bay alone is kept and subscribed here; the global one for the same strip
      // goes to the shared collection.
      stripEvents_.push_back(std::make_unique<StripEvents>(prototypes, stripIndex, strip));
      stripEvents_.back()->subscribe(this);
      if (!globalPrototypes.empty())
        globalStrips.add(std::make_unique<StripEvents>(globalPrototypes, stripIndex, strip));
    }
  }
  // Enrolled once nothing can fail: a bay left half-built is never told.
  globalBays.enrol(this);
  globalStrips.enrol(this);
}

PhysicalBay::~PhysicalBay() {
  // The shared collections outlive this bay and hold its address, so it must be withdrawn from
  // them as well as from its own sets.
  globalBays_.withdraw(this);
  globalStrips_.withdraw(this);
  if (bayEvents_) bayEvents_->unsubscribe(this);
  for (const std::unique_ptr<StripEvents>& set : stripEvents_)
    set->unsubscribe(this);
}

void PhysicalBay::onEvent(Event& event, std::int32_t reserved, const zelk::Attribute& context) {
  // The engine's destructor calls dropBay() before it destroys the Bay, and an event that arrives
  // after that is ignored.
  if (bay_ == nullptr) return;
  // The context attribute tells which bay the event is meant for: a long directly, an array by its
  // first element. The -1 stays when it says nothing, and then the event is accepted.
  std::int32_t b = -1;
  if (context.getType() == zelk::kTypeLong) {
    b = context.getValueAsLong();
  } else if (context.getType() == zelk::kTypeLongArray && !context.getValueAsLongArray().empty()) {
    b = context.getValueAsLongArray().front();
  }
  // With index_ 2, a context of {4, 1} gives 4, so the event belongs to another bay. A global
  // event is then passed on as a foreign one, and others are dropped.
  if (b != -1 && b != index_) {
    if (event.isGlobal()) bay_->onForeignStripEvent(event, reserved, context);
    return;
  }
  bay_->onEvent(event, reserved, context);
}

// --- The engine ----------------------------------------------------------------------------------------------------

StatesEngine::StatesEngine(zelk::Plugins& host, StatesReporter report, LogFile::Clock clock)
    : host_(host),
      log_(std::move(clock)),
      globalStrips_(std::make_unique<GlobalStripEventsCollection>()),
      globalBays_(std::make_unique<GlobalBayEventsCollection>()) {
  // The start keeps the log of the session before as States.log.1.
  log_.open(host_.getValue(L"DataDirectory"), kLogName, kLogLimit, LogFile::Earlier::keep);
  virtualdesk::VirtualDesk* virtualDesk = virtualdesk::findVirtualDesk(host);
  // Without the virtual desk or the Xml service the engine stays empty: the log is open, but
  // summary() returns nothing and no events are subscribed.
  if (virtualDesk == nullptr || xml::findXml(host) == nullptr) return;
  StatesContext context(host, *virtualDesk, physicaldesk::findPhysicalDesk(host), std::move(report));
  const std::wstring folder = host.getValue(L"MainDirectory") + L"\\system\\States";
  const auto listing = plat::fs::listDirectory(folder, L"*.xml");
  if (!listing) return;
  for (const auto& entry : *listing)
    readFile(folder + L"\\" + entry.name, context);
}

void StatesEngine::reopenLog() { log_.open(host_.getValue(L"DataDirectory"), kLogName, kLogLimit); }

void StatesEngine::readFile(const std::wstring& path, StatesContext& context) {
  // Set before anything is read, so the traces of the readers below name the right file.
  context.file = path;
  std::unique_ptr<xml::Document> document = xml::findXml(host_)->createDocument();
  document->load(path);
  if (!document->hasNode(L"StateMachines")) return;
  const std::unique_ptr<xml::Node> root = document->findNode(L"StateMachines");
  virtualdesk::Bays& virtualBays = context.virtualDesk.bays();
  std::size_t pairs = virtualBays.getCount();
  if (context.physicalDesk == nullptr) return;
  physicaldesk::Bays& physicalBays = context.physicalDesk->bays();
  // Bays are paired by position, and those without a counterpart get no machine: 8 virtual and 6
  // physical bays make 6 pairs.
  pairs = std::min(pairs, physicalBays.getCount());
  for (std::size_t i = 0; i < pairs; ++i) {
    virtualdesk::Bay& virtualBay = virtualBays.getAt(i);
    const zelk::Attribute* type = virtualBay.getAttributes().lookup("Bay Type");
    if (type == nullptr || type->getType() != zelk::kTypeString) continue;
    // Several descriptions may name the same bay type, and each of them gives the bay a machine of
    // its own.
    const std::unique_ptr<xml::Nodes> machines =
        root->findNodes(L"StateMachine", L"BayType=\"" + type->getValueAsString() + L"\"");
    for (std::int32_t m = 0; m < machines->getCount(); ++m) {
      const std::unique_ptr<xml::Node> machine = machines->getAt(m);
      // Read as optional because it only serves the messages here. The machine itself requires a
      // name and is left out without one.
      const std::wstring name = widenText(optionalChildText(*machine, "Name"));
      const std::wstring where =
          L"'" + path + L"': the machine '" + name + L"' of the bay '" + widenText(virtualBay.getName()) + L"'";
      std::unique_ptr<Bay> bay;
      std::unique_ptr<PhysicalBay> physical;
      // Both halves are built before they are stored, so a failure in the second also discards the
      // first. The two faults caught here cost one machine and the reading goes on; a
      // StatesStartError passes through and ends the start.
      try {
        bay = std::make_unique<Bay>(*machine, virtualBay, context, &log_);
        physical = std::make_unique<PhysicalBay>(*machine, physicalBays.getAt(i), static_cast<std::int32_t>(i), *bay,
                                                 context, *globalBays_, *globalStrips_);
      } catch (const StatesConfigurationError& fault) {
        context.report(where + L": " + widenText(fault.what()) + L"; the machine is refused");
        continue;
      } catch (const xml::NotFoundException& missing) {
        context.report(where + L" lacks a required element (" + missing.getMessage() + L"); the machine is left out");
        continue;
      }
      // The move changes the owner, not the address, so the physical bay's pointer to its Bay
      // stays valid.
      pairs_.emplace_back(std::move(bay), std::move(physical));
    }
  }
}

StatesEngine::~StatesEngine() {
  for (auto& [bay, physical] : pairs_) {
    // The physical bay must let go of the Bay before that is destroyed. It is itself destroyed
    // while the shared collections still exist, because its destructor withdraws from them; the
    // log closes last, since the machines hold its address.
    physical->dropBay();
    bay.reset();
    physical.reset();
  }
  pairs_.clear();
  globalBays_.reset();
  globalStrips_.reset();
  log_.close();
}

std::vector<MachineSummary> StatesEngine::summary() const {
  std::vector<MachineSummary> result;
  // The order is that of reading: by file, then by bay position, then by place in the file.
  for (const auto& [bay, physical] : pairs_) {
    const StatesImpl& machine = bay->machine();
    result.push_back({machine.bay().getName(), machine.name(), machine.current().name(), machine.defaultState(),
                      machine.stateNames()});
  }
  return result;
}

StatesImpl* StatesEngine::machine(const std::string& bay, const std::string& name) const {
  // Returns the first match in reading order, or null. The machine belongs to the engine, so the
  // pointer must not be used after the engine is gone.
  for (const auto& [own, physical] : pairs_)
    if (own->machine().bay().getName() == bay && own->machine().name() == name) return &own->machine();
  return nullptr;
}

}  // namespace states
