#include "zelktest/manual_events.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text.h"
#include "zelk/CollectionImpl.h"
#include "zelk/DynamicCollectionImpl.h"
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
  StandardEvent(const std::string& name, Journal& journal, const std::int64_t& now)
      : GenericItemImpl(name), journal_(journal), now_(now) {}
  void fire(events::EventSink* originator) override {
    journal_.push_back("standard " + getName());
    sinks_.tell([originator](events::EventSink* sink) { sink->onEvent(originator); });
  }
  void fireAsync(events::EventSink* originator) override { fire(originator); }
  // A delayed fire comes due on the test's clock (ManualEvents::advance).
  events::DelayedFireHandle fireDelayed(events::EventSink* originator, std::uint32_t delayMs) override {
    journal_.push_back("delayed " + getName() + " " + std::to_string(delayMs));
    pending_.push_back({now_ + delayMs, ++made_, originator});
    return made_;
  }
  void cancelDelayedFire(events::DelayedFireHandle handle) override {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [handle](const Delayed& delayed) { return delayed.handle == handle; }),
                   pending_.end());
  }
  // Fires every delayed fire due by now, the earliest first (equal times in
  // the order they were asked for); one asked for meanwhile waits for the
  // next call.
  void fireDue() {
    std::vector<Delayed> due;
    for (const Delayed& delayed : pending_) {
      if (delayed.at <= now_) due.push_back(delayed);
    }
    std::stable_sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) { return a.at < b.at; });
    for (const Delayed& delayed : due) {
      const auto found = std::find_if(pending_.begin(), pending_.end(),
                                      [&delayed](const Delayed& d) { return d.handle == delayed.handle; });
      if (found == pending_.end()) continue;  // cancelled by an earlier sink
      pending_.erase(found);
      fire(delayed.originator);
    }
  }
  void addEventSink(events::EventSink* sink) override { sinks_.add(sink); }
  void removeEventSink(events::EventSink* sink) override { sinks_.remove(sink); }
  void addEventSinkAsync(events::EventSink* sink) override { sinks_.add(sink); }
  void removeEventSinkAsync(events::EventSink* sink) override { sinks_.remove(sink); }

 private:
  struct Delayed {
    std::int64_t at;
    events::DelayedFireHandle handle;
    events::EventSink* originator;
  };
  Journal& journal_;
  const std::int64_t& now_;
  std::vector<Delayed> pending_;
  events::DelayedFireHandle made_ = 0;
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
  StandardEvents(Journal& journal, const std::int64_t& now) : journal_(journal), now_(now) {}
  const std::string& getName() const override { return name_; }
  events::StandardEvent* create(const std::string& name) override {
    return &append(std::make_unique<StandardEvent>(name, journal_, now_));
  }
  void fireDue() {
    for (std::size_t i = 0; i < getCount(); ++i)
      static_cast<StandardEvent&>(getAt(i)).fireDue();
  }

 private:
  std::string name_ = "StandardEvents";
  Journal& journal_;
  const std::int64_t& now_;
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

class OneShots;

// A one-shot timer on the test's clock: it expires when advance passes its
// deadline.
class OneShot final
    : public GenericItemImpl<DynamicItemImpl<events::OneTimeTimerEvent, events::OneTimeTimerEventReference, 0>, 0, 0> {
 public:
  OneShot(const std::string& name, events::OneTimeTimerEventSink* sink, OneShots* owner, bool keep)
      : GenericItemImpl(name), sink_(sink), owner_(owner), keep_(keep) {}
  explicit OneShot(const std::string& name) : GenericItemImpl(name) {}
  void start(std::uint32_t timeoutMs) override;
  void stop() override;
  // Calls the sink when the deadline is at or before now; true when it expired.
  bool expireIfDue(std::int64_t now) {
    if (deadline_ < 0 || deadline_ > now) return false;
    deadline_ = -1;
    if (sink_ != nullptr) sink_->onTimeout(this);
    return true;
  }
  bool keep() const { return keep_; }
  bool running() const { return deadline_ >= 0; }

 private:
  events::OneTimeTimerEventSink* sink_ = nullptr;
  OneShots* owner_ = nullptr;
  bool keep_ = false;
  std::int64_t deadline_ = -1;
};

class OneShots final
    : public GenericDynamicCollectionImpl<events::OneTimeTimerEvents, events::OneTimeTimerEvent, OneShot,
                                          DontSort<events::OneTimeTimerEvent>, CompareCaseSensitive> {
 public:
  explicit OneShots(const std::int64_t& now) : now_(now) {}
  const std::string& name() const override { return name_; }
  using GenericDynamicCollectionImpl::create;
  events::OneTimeTimerEvent* create(events::OneTimeTimerEventSink* sink, bool keep) override {
    auto* timer = new OneShot(std::to_string(++made_), sink, this, keep);
    add(timer);
    return timer;
  }
  void checkTimers() override {
    std::vector<std::string> names;
    std::unique_ptr<zelk::DynamicCollectionIterator<events::OneTimeTimerEvent>> it(iterator());
    for (; !it->atEnd(); it->next()) {
      if (static_cast<const OneShot*>(it->current())->running()) names.push_back(it->current()->getName());
    }
    it.reset();
    for (const std::string& timerName : names) {
      if (!contains(timerName)) continue;
      auto& timer = static_cast<OneShot&>(get(timerName));
      const bool keep = timer.keep();
      if (timer.expireIfDue(now_) && !keep && contains(timerName)) remove(timerName);
    }
  }
  std::int64_t now() const { return now_; }

 private:
  std::string name_ = "OneTimeTimerEvents";
  const std::int64_t& now_;
  std::int64_t made_ = 0;
};

void OneShot::start(std::uint32_t timeoutMs) {
  deadline_ = timeoutMs == 0xFFFFFFFF || owner_ == nullptr ? -1 : owner_->now() + timeoutMs;
}

void OneShot::stop() {
  deadline_ = -1;
  if (!keep_ && owner_ != nullptr) owner_->remove(getName());  // deletes this timer
}

[[noreturn]] void notOffered(const char* what) {
  throw std::logic_error(std::string(what) + " are not offered by the Events test double");
}

}  // namespace

class ManualEvents::Root final
    : public GenericItemImpl<ItemImpl<events::Events, events::EventsReference, 0>, 0, 0> {
 public:
  Root(Journal& journal, const std::int64_t& now)
      : GenericItemImpl("Events"), standard_(journal, now), timers_(journal), data_(journal), oneShots_(now) {}
  const events::StandardEvents& standardEvents() const override { return standard_; }
  events::StandardEvents& standardEvents() override { return standard_; }
  const events::TimerEvents& timerEvents() const override { return timers_; }
  events::TimerEvents& timerEvents() override { return timers_; }
  const events::DataEvents& dataEvents() const override { return data_; }
  events::DataEvents& dataEvents() override { return data_; }
  const events::DirectoryChangeEvents& directoryChangeEvents() const override { notOffered("directory watches"); }
  events::DirectoryChangeEvents& directoryChangeEvents() override { notOffered("directory watches"); }
  const events::OneTimeTimerEvents& oneTimeTimerEvents() const override { return oneShots_; }
  events::OneTimeTimerEvents& oneTimeTimerEvents() override { return oneShots_; }

  TimerEvents& timers() { return timers_; }
  OneShots& oneShots() { return oneShots_; }
  // The one-shot timers and the delayed fires that have come due.
  void expireDue() {
    oneShots_.checkTimers();
    standard_.fireDue();
  }

 private:
  StandardEvents standard_;
  TimerEvents timers_;
  DataEvents data_;
  OneShots oneShots_;
};

ManualEvents::ManualEvents()
    : PluginStub(events::ZelkEvents::pluginName), root_(std::make_unique<Root>(journal, now_)) {}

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
      root_->expireDue();
      return;
    }
    now_ = next;
    root_->expireDue();
    std::sort(due.begin(), due.end());
    for (const std::string& name : due) {
      tick(name);
    }
  }
}

}  // namespace zelktest
