#pragma once

// The USB show list: the show folders in "Shows" at the mount path of the
// selected writable removable drive (made on a stick that has none), the
// drives as the Files service lists them. While polling, every tick of the
// "2500ms" timer lists the drives again, keeps the selected one (the first
// when it went), publishes the count, label and "Display Ext Storage", and
// lists the shows again when the drive changed or its show folders did.
// Main thread only.

#include <string>
#include <vector>

#include "showmanagement/ShowListMaintainer.h"

namespace events {
class DirectoryChangeEvent;
}

namespace showmanagement {

class ExtShowListMaintainer final : public ShowListMaintainer, private events::DirectoryChangeEventSink {
 public:
  explicit ExtShowListMaintainer(ShowListNeighbours& neighbours);
  ~ExtShowListMaintainer() override;

  void refreshList() override;
  // Sanitized and checked as the local rename: nothing leaves the stick's "Shows".
  void renameSelectedShow(const std::wstring& newName) override;

  // The drive of that place in the list; an index beyond it changes nothing.
  void chooseVolume(std::int32_t index);
  void startPolling();
  void stopPolling();
  bool polling() const { return polling_; }
  // One poll, as a tick of the timer makes it.
  void poll();
  const std::vector<std::wstring>& volumeRoots() const { return roots_; }

  static constexpr char kPollTimer[] = "2500ms";
  static constexpr std::int32_t kPollPeriodMs = 2500;

 protected:
  bool surfaceActive() const override;

 private:
  struct PollTick final : events::EventSink {
    ExtShowListMaintainer& keeper;
    explicit PollTick(ExtShowListMaintainer& k) : keeper(k) {}
    void onEvent(events::EventSink*) override;
  };
  void onDirectoryChange(events::DirectoryChangeEvent* watch) override;
  void scanVolumes();
  // The selected drive's root made current; true when it changed.
  bool selectVolume();
  void useRoot(const std::wstring& root);
  void updateVolumeName();
  void unwatch();

  zelk::Attribute& displayExtStorage_;
  zelk::Attribute& numberOfVolumes_;
  zelk::Attribute& selectedVolumeAttribute_;
  zelk::Attribute& selectedVolumeName_;
  std::vector<std::wstring> roots_;
  std::int32_t selectedVolume_ = 0;
  events::TimerEvent* pollTimer_ = nullptr;
  PollTick pollTick_{*this};
  bool polling_ = false;
  // The watch of the root's show folders; without one every poll lists again.
  events::DirectoryChangeEvent* watch_ = nullptr;
  bool changed_ = true;
};

}  // namespace showmanagement
