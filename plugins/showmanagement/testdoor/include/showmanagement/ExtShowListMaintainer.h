#pragma once

// The USB show list: the show folders in "Shows" at the mount path of the
// selected writable removable drive (made on a stick that has none), the
// drives as the Files service lists them. While polling, every tick of the
// "2500ms" timer lists the drives again, keeps the selected one (the first
// when it went), publishes the count, label and "Display Ext Storage", and
// lists the shows again when the drive changed or its show folders did.
// Main thread only.

#include <memory>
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
  bool polling() const { return poll_ != nullptr; }
  // One poll, as a tick of the timer makes it.
  void poll();
  const std::vector<std::wstring>& volumeRoots() const { return roots_; }
  // The selected drive's mount path; empty without one.
  std::wstring volumeRoot() const;

  // The mixer's channel labels written to the stick's channel-labels file
  // (ChannelLabelsFile.h), then its flag checked; nothing without a stick.
  void exportChannelLabels();
  // The labels of the stick's file set on the channels the export writes.
  void importChannelLabels();
  // The reports of the data folder's "Exceptions" copied to the stick's
  // "Exceptions"; once the copy is complete the files it took are deleted
  // here. A copy that fails for good keeps them.
  void exportExceptionFiles();
  // "Exception Files Found": 1 while a "*.txt" report waits in the data folder.
  void checkExceptionFiles();
  // "Exported Channel Names File Found": 1 while the stick holds the file.
  void checkChannelLabelsFile();
  std::wstring channelLabelsPath() const;
  std::wstring localExceptionsFolder() const;

  static constexpr char kPollTimer[] = "2500ms";
  static constexpr std::int32_t kPollPeriodMs = 2500;

 protected:
  bool surfaceActive() const override;
  void showCopied(const std::wstring& destination) override;
  void showCopyFailed(const std::wstring& destination) override;
  void onTimer(util::TimerEvent& timer) override;

 private:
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
  zelk::Attribute& exceptionFilesFound_;
  zelk::Attribute& labelsFileFound_;
  // The exception export under way: its target and the reports it takes.
  std::wstring exceptionsTarget_;
  std::vector<std::wstring> exportedReports_;
  std::vector<std::wstring> roots_;
  std::int32_t selectedVolume_ = 0;
  // The poll timer's subscription, held while polling.
  std::unique_ptr<util::TimerEvent> poll_;
  // The watch of the root's show folders; without one every poll lists again.
  events::DirectoryChangeEvent* watch_ = nullptr;
  bool changed_ = true;
};

}  // namespace showmanagement
