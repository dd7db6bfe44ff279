#pragma once

// "External Drives": the removable volumes of at least 512 MiB, their labels
// and free space, and whether one carries an update package in its root
// folder. Updated at every fire of "UpdateExternalDrives" and at once when
// "Update Time" is set to a positive period, which then becomes the timer's
// period. Main thread only.

#include <memory>

#include "VolumeSource.h"
#include "events/EventSinks.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"

namespace events {
class TimerEvent;
}

namespace systeminformation {

class ExternalDrives final : public events::EventSink, public zelk::AttributeEventSink {
 public:
  // The attributes are those of the status parameter "External Drives".
  ExternalDrives(events::TimerEvent& timer, zelk::Attributes& drives, std::unique_ptr<VolumeSource> volumes);
  ~ExternalDrives();
  ExternalDrives(const ExternalDrives&) = delete;
  ExternalDrives& operator=(const ExternalDrives&) = delete;

  void onEvent(events::EventSink* origin) override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void update();

 private:
  events::TimerEvent& timer_;
  zelk::Attribute& updateTime_;
  zelk::Attribute& count_;
  zelk::Attribute& volumeNames_;
  zelk::Attribute& labels_;
  zelk::Attribute& freeSizes_;
  zelk::Attribute& hasUpdatePackage_;
  std::unique_ptr<VolumeSource> volumes_;
};

}  // namespace systeminformation
