#pragma once

// The events of the bay state machines: plain named events (a transition's
// list, the entering event of a default state), events that follow
// attributes (ActiveEvent) and the strip events that follow the buttons of
// one virtual strip (ActiveStripEvent); the event sets of the six event
// sections of a description and the two collections that spread global bay
// and global strip events over every bay. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zelk/Attribute.h"
#include "zelk/Item.h"
#include "zelk/ListenerList.h"

namespace xml {
class Node;
}

namespace states {

class StatesContext;

class Event {
 public:
  explicit Event(std::string name) : name_(std::move(name)) {}
  virtual ~Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  const std::string& name() const { return name_; }
  virtual std::int32_t stripIndex() const { return stripIndex_; }
  virtual zelk::GenericItem* item() const { return item_; }
  virtual void setStripIndex(std::int32_t index) { stripIndex_ = index; }
  virtual void bindItem(zelk::GenericItem* item) { item_ = item; }
  virtual void setItem(zelk::GenericItem* item) { item_ = item; }
  virtual bool isStripEvent() const { return false; }
  virtual bool isGlobal() const { return false; }

 protected:
  std::string name_;
  std::int32_t stripIndex_ = -1;
  zelk::GenericItem* item_ = nullptr;
};

// Whoever an active event tells: a bay of the engine or a global collection.
class ContextEventSink {
 public:
  virtual void onEvent(Event& event, std::int32_t reserved, const zelk::Attribute& context) = 0;
  virtual void onForeignStripEvent(Event&, std::int32_t, const zelk::Attribute&) {}

 protected:
  ~ContextEventSink() = default;
};

// Decides whether a change of a subscribed attribute is the event.
class EventHandler {
 public:
  virtual ~EventHandler() = default;
  virtual bool matches(const zelk::Attribute& attribute) const = 0;
};

// The button values a bay or strip event reacts to: a button name with its
// values ({1} for the text form).
struct ButtonSpecification {
  std::string name;
  std::vector<std::int32_t> values;
};

class ActiveEvent : public Event, public zelk::AttributeEventSink {
 public:
  explicit ActiveEvent(std::string name) : Event(std::move(name)) {}
  ~ActiveEvent() override;

  void subscribe(ContextEventSink* sink) { sinks_.add(sink); }
  void unsubscribe(ContextEventSink* sink) { sinks_.remove(sink); }
  // Follows the attribute with the handler.
  void follow(zelk::Attribute& attribute, std::unique_ptr<EventHandler> handler);
  // Follows the "Value" of each named button of the item; names the item
  // does not have follow nothing.
  void followButtons(zelk::GenericItem& item, const std::vector<ButtonSpecification>& buttons);
  std::size_t followed() const { return subscriptions_.size(); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 protected:
  virtual bool testContext(const zelk::Attribute&) const { return true; }
  void dropSubscriptions();

 private:
  zelk::detail::ListenerList<ContextEventSink> sinks_;
  std::vector<std::pair<zelk::Attribute*, std::unique_ptr<EventHandler>>> subscriptions_;
};

class ActiveStripEvent final : public ActiveEvent {
 public:
  ActiveStripEvent(std::string name, std::vector<ButtonSpecification> buttons, std::string stripType,
                   std::int32_t stripIndex)
      : ActiveEvent(std::move(name)),
        buttons_(std::move(buttons)),
        stripType_(std::move(stripType)),
        fixedStripIndex_(stripIndex) {}

  std::int32_t stripIndex() const override { return fixedStripIndex_; }
  zelk::GenericItem* item() const override { return bound_; }
  void bindItem(zelk::GenericItem* item) override;
  void setItem(zelk::GenericItem*) override {}
  bool isStripEvent() const override { return true; }
  bool isGlobal() const override { return global_; }
  void setGlobal(bool global) { global_ = global; }

 protected:
  bool testContext(const zelk::Attribute& context) const override;

 private:
  std::vector<ButtonSpecification> buttons_;
  std::string stripType_;
  std::int32_t fixedStripIndex_;
  zelk::GenericItem* bound_ = nullptr;
  bool global_ = false;
};

// What a strip-form Event element says before it is made per strip.
struct StripEventPrototype {
  std::string name;
  std::vector<ButtonSpecification> buttons;
  std::string stripType;
};

// The events of one section, owned.
class EventSet {
 public:
  EventSet() = default;
  virtual ~EventSet() = default;
  EventSet(const EventSet&) = delete;
  EventSet& operator=(const EventSet&) = delete;

  void add(std::unique_ptr<ActiveEvent> event) { events_.push_back(std::move(event)); }
  void subscribe(ContextEventSink* sink);
  void unsubscribe(ContextEventSink* sink);
  const std::vector<std::unique_ptr<ActiveEvent>>& events() const { return events_; }

 protected:
  std::vector<std::unique_ptr<ActiveEvent>> events_;
};

// The strip events of one physical strip: they follow the virtual strip its
// "AssignedVirtualStrip" names.
class StripEvents final : public EventSet, public zelk::AttributeEventSink {
 public:
  StripEvents(const std::vector<StripEventPrototype>& prototypes, std::int32_t stripIndex,
              zelk::Attribute* assignedVirtualStrip);
  ~StripEvents() override;
  void setGlobal(bool global);
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void bindAll();
  zelk::Attribute* assigned_;
};

// Readers of the event sections. A missing required element throws the Xml
// service's not-found error; a full path into a loaded plug-in that does not
// resolve throws StatesStartError.
std::unique_ptr<EventSet> readGlobalEvents(const xml::Node& section, StatesContext& context);
std::unique_ptr<EventSet> readBayEvents(const xml::Node& section, zelk::GenericItem* bay, StatesContext& context);
std::vector<StripEventPrototype> readStripEventPrototypes(const xml::Node& section, StatesContext& context);
// One strip event per prototype for the strip index, each bound to the item.
std::unique_ptr<EventSet> makeVirtualStripEvents(const std::vector<StripEventPrototype>& prototypes,
                                                 std::int32_t stripIndex, zelk::GenericItem& strip);

class PhysicalBay;

// Global bay events: forwarded to every registered physical bay.
class GlobalBayEventsCollection final : public ContextEventSink {
 public:
  GlobalBayEventsCollection() = default;
  ~GlobalBayEventsCollection();
  GlobalBayEventsCollection(const GlobalBayEventsCollection&) = delete;
  GlobalBayEventsCollection& operator=(const GlobalBayEventsCollection&) = delete;
  void add(std::unique_ptr<EventSet> set);
  void enrol(PhysicalBay* bay) { bays_.push_back(bay); }
  void withdraw(PhysicalBay* bay);
  void onEvent(Event& event, std::int32_t reserved, const zelk::Attribute& context) override;

 private:
  std::vector<std::unique_ptr<EventSet>> sets_;
  std::vector<PhysicalBay*> bays_;
};

// Global strip events: forwarded to every registered physical bay, one
// change seen by several strips showing the same virtual strip only once.
class GlobalStripEventsCollection final : public ContextEventSink {
 public:
  GlobalStripEventsCollection() = default;
  ~GlobalStripEventsCollection();
  GlobalStripEventsCollection(const GlobalStripEventsCollection&) = delete;
  GlobalStripEventsCollection& operator=(const GlobalStripEventsCollection&) = delete;
  void add(std::unique_ptr<StripEvents> set);
  void enrol(PhysicalBay* bay) { bays_.push_back(bay); }
  void withdraw(PhysicalBay* bay);
  void onEvent(Event& event, std::int32_t reserved, const zelk::Attribute& context) override;

 private:
  std::vector<std::unique_ptr<StripEvents>> sets_;
  std::vector<PhysicalBay*> bays_;
  std::string lastName_;
  std::vector<std::int32_t> lastContext_;
  const Event* lastEvent_ = nullptr;
};

}  // namespace states
