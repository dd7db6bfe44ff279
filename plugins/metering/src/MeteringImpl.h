#pragma once

// The metering service: builds every meter link at start, drives the ticking
// ones from the shared timer event "40ms", rebuilds all of them when the
// expanded stereo bus mode changes and deletes them at stop. Main thread
// only: the links react inside the setters of the meters they follow, the
// tick arrives from the events service on the main thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MeterLink.h"
#include "MeterLinkFactory.h"
#include "events/EventSinks.h"
#include "metering/ZelkMetering.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace events {
class TimerEvent;
}
namespace zelk {
class SelfTest;
}

namespace metering {

class MeteringImpl final : public Metering, public events::EventSink, public zelk::AttributeEventSink {
 public:
  // The clock the decaying links read; the system's tick count by default.
  explicit MeteringImpl(const MeterClock* clock = nullptr);
  ~MeteringImpl();
  MeteringImpl(const MeteringImpl&) = delete;
  MeteringImpl& operator=(const MeteringImpl&) = delete;

  // False without "Tables", "Xml", "Events", "Status", "Mixer" or
  // "VirtualDesk", or when a link names a function or parameter its channel
  // lacks (the links built until then stay, untimed).
  bool start(zelk::Plugins& host);
  // Deletes every link; nothing stays subscribed.
  void stop();
  bool started() const { return started_; }

  // The self-test on stand-alone attributes; the wall-clock decay check runs
  // when asked (the host's self-test mode, or an injected clock).
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host, bool decayCheck);
  bool clockInjected() const { return clock_ != &systemClock_; }

  std::vector<BoundMeterLink> boundLinks() const override;
  std::size_t tickingCount() const override { return ticking_.size(); }

  // The 40 ms tick: every ticking link in build order.
  void onEvent(events::EventSink* originator) override;
  // The bus mode changed: every link anew.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // The number of a bus's partner: its neighbour of the pair in normal mode
  // (1 with 2, 3 with 4), the bus 32 (24 on the Ke1M2) above or below it in
  // expanded mode.
  std::int32_t partnerNumber(std::int32_t number);

 private:
  // The first bus of the collection whose name starts with the partner's
  // number; the collection's first item when there is none.
  template <class Item, class Items>
  Item& partnerIn(Items& items, const Item& bus);
  bool build();
  void clear();
  bool expanded() const;
  std::int32_t expandedDistance();

  SystemMeterClock systemClock_;
  const MeterClock* clock_;
  MeterLinks all_;
  std::vector<MeterLink*> ticking_;
  std::vector<std::string> owners_;
  events::TimerEvent* timer_ = nullptr;
  bool timerSubscribed_ = false;
  bool started_ = false;
  zelk::Attribute* productName_ = nullptr;
  zelk::Attribute* busMode_ = nullptr;
  zelk::Attribute* holdTime_ = nullptr;
  std::optional<bool> ke1m2_;
  zelk::Plugins* host_ = nullptr;
};

}  // namespace metering
