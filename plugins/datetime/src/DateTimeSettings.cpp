#include "DateTimeSettings.h"

#include <cstdio>

#include "events/TimerEvent.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/HandlerGuard.h"

namespace datetime {

namespace settings {

constexpr const char* kKnobs[] = {"Date Time - Day",     "Date Time - Month",   "Date Time - Year", "Date Time - Hours",
                                  "Date Time - Minutes", "Date Time - Seconds", "Date Time - AM PM"};

std::wstring twoDigits(std::int32_t number) {
  wchar_t text[16];
  std::swprintf(text, 16, L"%02d", number);
  return text;
}

}  // namespace settings

std::wstring dateText(std::int32_t day, std::int32_t month, std::int32_t year, std::int32_t format) {
  const auto join = [](std::int32_t a, std::int32_t b, std::int32_t c) {
    return std::to_wstring(a) + L"/" + std::to_wstring(b) + L"/" + std::to_wstring(c);
  };
  switch (format) {
    case 0:
      return join(day, month, year);
    case 1:
      return join(month, day, year);
    case 2:
      return join(year, month, day);
    default:
      return {};
  }
}

std::wstring timeText(std::int32_t hours, std::int32_t minutes, std::int32_t seconds, std::int32_t afternoon,
                      std::int32_t format) {
  const bool twelveHours = format == 0;
  const std::int32_t shown = twelveHours && hours == 0 ? 12 : hours;
  std::wstring text =
      settings::twoDigits(shown) + L":" + settings::twoDigits(minutes) + L":" + settings::twoDigits(seconds);
  if (twelveHours) text += afternoon == 1 ? L" PM" : L" AM";
  return text;
}

DateTimeSettings::DateTimeSettings(zelk::Attributes& values, events::TimerEvent& tick, virtualdesk::Bay& bay,
                                   std::unique_ptr<LocalClock> clock)
    : day_(&values.find("Day")),
      month_(&values.find("Month")),
      year_(&values.find("Year")),
      hours_(&values.find("Hours")),
      minutes_(&values.find("Minutes")),
      seconds_(&values.find("Seconds")),
      afternoon_(&values.find("AM PM")),
      dateFormat_(&values.find("Date Format")),
      timeFormat_(&values.find("Time Format")),
      setupActive_(&values.find("Setup Active")),
      textDate_(&values.find("Text Date")),
      textTime_(&values.find("Text Time")),
      tick_(tick),
      confirmedAction_(&bay.getAttributes().find("ConfirmedAction")),
      apply_(&bay.buttons().find("Date Time - Apply").getAttributes().find("Value")),
      cancel_(&bay.buttons().find("Date Time - Cancel").getAttributes().find("Value")),
      clock_(std::move(clock)) {
  std::vector<zelk::Attribute*> knobs;
  for (const char* name : settings::kKnobs)
    knobs.push_back(&bay.knobs().find(name).getAttributes().find("Value"));
  copyClock();
  tick_.addEventSink(this);
  subscribed_ = {day_, month_, year_, hours_, minutes_, seconds_, afternoon_, dateFormat_, timeFormat_, setupActive_};
  for (zelk::Attribute* knob : knobs) {
    knobs_.insert(knob);
    subscribed_.push_back(knob);
  }
  subscribed_.insert(subscribed_.end(), {apply_, cancel_, confirmedAction_});
  for (zelk::Attribute* attribute : subscribed_)
    attribute->addEventSink(this);
}

DateTimeSettings::~DateTimeSettings() {
  for (zelk::Attribute* attribute : subscribed_)
    attribute->removeEventSink(this);
  tick_.removeEventSink(this);
}

void DateTimeSettings::onEvent(events::EventSink*) {
  zelk::runGuarded(L"DateTime", L"the clock tick was not shown", [this] {
    if (following_) copyClock();
  });
}

void DateTimeSettings::copyClock() {
  const LocalTime now = clock_->now();
  year_->setValue(now.year);
  month_->setValue(now.month);
  day_->setValue(now.day);
  afternoon_->setValue(now.hour > 11 ? 1 : 0);
  hours_->setValue(value(timeFormat_) != 0 ? now.hour : now.hour % 12);
  minutes_->setValue(now.minute);
  seconds_->setValue(now.second);
  writeTexts();
}

void DateTimeSettings::writeTexts() {
  textDate_->setValue(dateText(value(day_), value(month_), value(year_), value(dateFormat_)));
  textTime_->setValue(timeText(value(hours_), value(minutes_), value(seconds_), value(afternoon_), value(timeFormat_)));
}

void DateTimeSettings::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"DateTime", L"a change was not handled", [&] { dispatch(attribute); });
}

void DateTimeSettings::dispatch(zelk::Attribute& attribute) {
  if (knobs_.count(&attribute) != 0) {
    writeTexts();
    following_ = false;
    return;
  }
  if (&attribute == day_ || &attribute == month_) {
    const std::int32_t month = value(month_);
    const std::int32_t year = value(year_);
    const std::int32_t day = value(day_);
    if (month == 2) {
      const std::int32_t last = year % 4 == 0 ? 29 : 28;
      if (day > last) day_->setValue(last);
    } else if ((month == 4 || month == 6 || month == 9 || month == 11) && day >= 31) {
      day_->setValue(30);
    }
  } else if (&attribute == hours_) {
    if (value(timeFormat_) == 0 && value(hours_) >= 12) hours_->setValue(11);
  } else if (&attribute == dateFormat_) {
    writeTexts();
  } else if (&attribute == timeFormat_) {
    std::int32_t hours = value(hours_);
    if (value(timeFormat_) != 0) {
      if (value(afternoon_) == 1) hours += 12;
    } else {
      hours %= 12;
    }
    hours_->setValue(hours);
    writeTexts();
  } else if (&attribute == apply_) {
    LocalTime time{value(year_), value(month_), value(day_), value(hours_), value(minutes_), value(seconds_)};
    if (value(timeFormat_) == 0 && value(afternoon_) == 1) time.hour += 12;
    clock_->set(time);
    following_ = true;
  } else if (&attribute == cancel_ || &attribute == setupActive_) {
    following_ = true;
  } else if (&attribute == confirmedAction_) {
    if (confirmedAction_->getValueAsString() == L"PowerOff") following_ = false;
  }
}

}  // namespace datetime
