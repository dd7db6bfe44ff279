#pragma once

// The date-and-time page's values in "System Information" / "Date Time":
// every tick of "100ms" copies the clock into them while following; turning
// one of the page's knobs (or the confirmation "PowerOff") freezes them for
// editing; Apply sets the clock from them, Cancel and a change of
// "Setup Active" follow the clock again. Keeps Day and Hours valid and
// converts Hours when the time format changes. Main thread only.

#include <memory>
#include <set>
#include <vector>

#include "LocalClock.h"
#include "events/EventSinks.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"

namespace events {
class TimerEvent;
}
namespace virtualdesk {
class Bay;
}

namespace datetime {

// The texts of the page: the date by the date format (0 d/m/y, 1 m/d/y,
// 2 y/m/d, any other empty) and the time, two digits each, in 12-hour form
// with " AM"/" PM" when the time format is 0.
std::wstring dateText(std::int32_t day, std::int32_t month, std::int32_t year, std::int32_t format);
std::wstring timeText(std::int32_t hours, std::int32_t minutes, std::int32_t seconds, std::int32_t afternoon,
                      std::int32_t format);

class DateTimeSettings final : public events::EventSink, public zelk::AttributeEventSink {
 public:
  // values: the attributes of "Date Time"; bay: the bay of the page
  // ("Rovudivado 1"). Copies the clock once and subscribes.
  DateTimeSettings(zelk::Attributes& values, events::TimerEvent& tick, virtualdesk::Bay& bay,
                   std::unique_ptr<LocalClock> clock);
  ~DateTimeSettings();
  DateTimeSettings(const DateTimeSettings&) = delete;
  DateTimeSettings& operator=(const DateTimeSettings&) = delete;

  void onEvent(events::EventSink* origin) override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  bool isFollowing() const { return following_; }

 private:
  void copyClock();
  void writeTexts();
  void dispatch(zelk::Attribute& attribute);
  std::int32_t value(const zelk::Attribute* attribute) const { return attribute->getValueAsLong(); }

  zelk::Attribute* day_;
  zelk::Attribute* month_;
  zelk::Attribute* year_;
  zelk::Attribute* hours_;
  zelk::Attribute* minutes_;
  zelk::Attribute* seconds_;
  zelk::Attribute* afternoon_;
  zelk::Attribute* dateFormat_;
  zelk::Attribute* timeFormat_;
  zelk::Attribute* setupActive_;
  zelk::Attribute* textDate_;
  zelk::Attribute* textTime_;
  events::TimerEvent& tick_;
  zelk::Attribute* confirmedAction_;
  std::set<zelk::Attribute*> knobs_;
  zelk::Attribute* apply_;
  zelk::Attribute* cancel_;
  std::vector<zelk::Attribute*> subscribed_;
  std::unique_ptr<LocalClock> clock_;
  bool following_ = true;
};

}  // namespace datetime
