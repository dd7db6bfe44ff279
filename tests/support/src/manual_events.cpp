#include "zelktest/manual_events.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace zelktest {

namespace {

using Journal = std::vector<std::string>;

template <class Sink>
class Sinks {
 public:
  void add(Sink* sink) { sinks_.push_back(sink); }
  void remove(Sink* sink) {
    const auto found = std::find(sinks_.begin(), sinks_.end(), sink);
    if (found != sinks_.end()) {
      sinks_.erase(found);
    }
  }
  template <class F>
  void tell(F&& call) {
    for (Sink* sink : std::vector<Sink*>(sinks_)) {
      call(sink);
    }
  }

 private:
  std::vector<Sink*> sinks_;
};

class StandardEvent final
    : public GenericItemImpl<ItemImpl<events::StandardEvent, events::StandardEventReference, 0>, 0, 0> {
 public:
  StandardEvent(const std::string& name, Journal& journal) : GenericItemImpl(name), journal_(journal) {}
  void fire(events::EventSink* originator) override {
    journal_.push_back("standard " + getName());
    sinks_.tell([originator](events::EventSink* sink) { sink->onEvent(originator); });
  }
  void fireAsync(events::EventSink* originator) override { fire(originator); }
  // A delayed fire waits for nothing here: it fires at once.
  events::DelayedFireHandle fireDelayed(events::EventSink* originator, std::uint32_t) override {
    fire(originator);
    return 0;
  }
  void cancelDelayedFire(events::DelayedFireHandle) override {}
  void addEventSink(events::EventSink* sink) override { sinks_.add(sink); }
  void removeEventSink(events::EventSink* sink) override { sinks_.remove(sink); }
  void addEventSinkAsync(events::EventSink* sink) override { sinks_.add(sink); }
  void removeEventSinkAsync(events::EventSink* sink) override { sinks_.remove(sink); }

 private:
  Journal& journal_;
  Sinks<events::EventSink> sinks_;
};

class TimerEvent final : public GenericItemImpl<ItemImpl<events::TimerEvent, events::TimerEventReference, 0>, 0, 0> {
 public:
  TimerEvent(const std::string& name, std::int32_t periodMs, Journal& journal)
      : GenericItemImpl(name), period_(periodMs), journal_(journal) {}
  void fire() override {
    journal_.push_back("timer " + getName());
    sinks_.tell([](events::EventSink* sink) { sink->onEvent(nullptr); });
  }
  void fireAsync() override { fire(); }
  void setPeriod(std::int32_t periodMs) override { period_ = periodMs; }
  void addEventSink(events::EventSink* sink) override { sinks_.add(sink); }
  void removeEventSink(events::EventSink* sink) override { sinks_.remove(sink); }
  void addEventSinkAsync(events::EventSink* sink) override { sinks_.add(sink); }
  void removeEventSinkAsync(events::EventSink* sink) override { sinks_.remove(sink); }
  std::int32_t period() const { return period_; }

 private:
  std::int32_t period_;
  Journal& journal_;
  Sinks<events::EventSink> sinks_;
};

class DataEvent final : public GenericItemImpl<ItemImpl<events::DataEvent, events::DataEventReference, 0>, 0, 0> {
 public:
  DataEvent(const std::string& name, Journal& journal) : GenericItemImpl(name), journal_(journal) {}
  void fire(const events::LogmessageData& data) override {
    journal_.push_back("log " + getName() + " " + plat::toUtf8(data.category) + ": " + plat::toUtf8(data.text));
    sinks_.tell([&data](events::DataEventSink* sink) { sink->onData(data); });
  }
  void fire(const events::StringData& data) override {
    journal_.push_back("text " + getName() + " " + plat::toUtf8(data.text));
    sinks_.tell([&data](events::DataEventSink* sink) { sink->onData(data); });
  }
  void fire(const events::Data& data) override {
    journal_.push_back("data " + getName() + " " + std::to_string(data.bytes.size()));
    sinks_.tell([&data](events::DataEventSink* sink) { sink->onData(data); });
  }
  void fireAsync(const events::LogmessageData& data) override { fire(data); }
  void fireAsync(const events::StringData& data) override { fire(data); }
  void fireAsync(const events::Data& data) override { fire(data); }
  void addEventSink(events::DataEventSink* sink) override { sinks_.add(sink); }
  void removeEventSink(events::DataEventSink* sink) override { sinks_.remove(sink); }
  void addEventSinkAsync(events::DataEventSink* sink) override { sinks_.add(sink); }
  void removeEventSinkAsync(events::DataEventSink* sink) override { sinks_.remove(sink); }

 private:
  Journal& journal_;
  Sinks<events::DataEventSink> sinks_;
};

class StandardEvents final
    : public GenericCollectionImpl<CollectionImpl<events::StandardEvents, events::StandardEvent, StandardEvent>> {
 public:
  explicit StandardEvents(Journal& journal) : journal_(journal) {}
  const std::string& getName() const override { return name_; }
  events::StandardEvent* create(const std::string& name) override {
    return &append(std::make_unique<StandardEvent>(name, journal_));
  }

 private:
  std::string name_ = "StandardEvents";
  Journal& journal_;
};

class TimerEvents final
    : public GenericCollectionImpl<CollectionImpl<events::TimerEvents, events::TimerEvent, TimerEvent>> {
 public:
  explicit TimerEvents(Journal& journal) : journal_(journal) {}
  const std::string& getName() const override { return name_; }
  events::TimerEvent* create(const std::string& name, std::int32_t periodMs) override {
    return &append(std::make_unique<TimerEvent>(name, periodMs, journal_));
  }

 private:
  std::string name_ = "TimerEvents";
  Journal& journal_;
};

class DataEvents final
    : public GenericCollectionImpl<CollectionImpl<events::DataEvents, events::DataEvent, DataEvent>> {
 public:
  explicit DataEvents(Journal& journal) : journal_(journal) {}
  const std::string& getName() const override { return name_; }
  events::DataEvent* create(const std::string& name) override {
    return &append(std::make_unique<DataEvent>(name, journal_));
  }

 private:
  std::string name_ = "DataEvents";
  Journal& journal_;
};

[[noreturn]] void notOffered(const char* what) {
  throw std::logic_error(std::string(what) + " are not offered by the Events test double");
}

}  // namespace

class ManualEvents::Root final
    : public GenericItemImpl<ItemImpl<events::Events, events::EventsReference, 0>, 0, 0> {
 public:
  explicit Root(Journal& journal) : GenericItemImpl("Events"), standard_(journal), timers_(journal), data_(journal) {}
  const events::StandardEvents& standardEvents() const override { return standard_; }
  events::StandardEvents& standardEvents() override { return standard_; }
  const events::TimerEvents& timerEvents() const override { return timers_; }
  events::TimerEvents& timerEvents() override { return timers_; }
  const events::DataEvents& dataEvents() const override { return data_; }
  events::DataEvents& dataEvents() override { return data_; }
  const events::DirectoryChangeEvents& directoryChangeEvents() const override { notOffered("directory watches"); }
  events::DirectoryChangeEvents& directoryChangeEvents() override { notOffered("directory watches"); }
  const events::OneTimeTimerEvents& oneTimeTimerEvents() const override { notOffered("one-shot timers"); }
  events::OneTimeTimerEvents& oneTimeTimerEvents() override { notOffered("one-shot timers"); }

  TimerEvents& timers() { return timers_; }

 private:
  StandardEvents standard_;
  TimerEvents timers_;
  DataEvents data_;
};

ManualEvents::ManualEvents() : PluginStub(events::ZelkEvents::pluginName), root_(std::make_unique<Root>(journal)) {}

ManualEvents::~ManualEvents() = default;

events::Events& ManualEvents::events() { return *root_; }
const zelk::GenericItem* ManualEvents::getRoot() const { return root_.get(); }
zelk::GenericItem* ManualEvents::getRoot() { return root_.get(); }

bool ManualEvents::tick(const std::string& timerName) {
  if (!root_->timers().contains(timerName)) {
    return false;
  }
  root_->timers().find(timerName).fire();
  return true;
}

void ManualEvents::advance(std::int32_t milliseconds) {
  const std::int64_t end = now_ + milliseconds;
  for (;;) {
    // The next period end of any timer after now, and the timers that end there.
    std::int64_t next = end + 1;
    std::vector<std::string> due;
    for (std::size_t i = 0; i < root_->timers().getCount(); ++i) {
      auto& timer = static_cast<TimerEvent&>(root_->timers().getAt(i));
      if (timer.period() <= 0) {
        continue;
      }
      const std::int64_t at = (now_ / timer.period() + 1) * timer.period();
      if (at < next) {
        next = at;
        due.clear();
      }
      if (at == next) {
        due.push_back(timer.getName());
      }
    }
    if (next > end) {
      now_ = end;
      return;
    }
    now_ = next;
    std::sort(due.begin(), due.end());
    for (const std::string& name : due) {
      tick(name);
    }
  }
}

}  // namespace zelktest
