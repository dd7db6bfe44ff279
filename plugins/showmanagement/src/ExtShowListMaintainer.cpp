/*
 * Keeps the show list of the selected USB stick, with a timer as its motor. Each poll looks for
 * the removable drives, settles which one is selected, lists its "Shows" folder if needed and
 * tells the screen whether there is external storage. A directory watch on the current root sets
 * changed_, which saves listing an unchanged stick; where no watch can be made, every poll lists
 * it. An operator's choice of a stick goes through chooseVolume(), which lists at once.
 */
#include "showmanagement/ExtShowListMaintainer.h"

#include "events/DirectoryChangeEvent.h"
#include "events/Events.h"
#include "events/TimerEvent.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/HandlerGuard.h"

namespace showmanagement {

namespace {

// The screen's attributes tell their listeners of every set: only changes are written.
template <class Value>
void writeChange(zelk::Attribute& attribute, const Value& value, const Value& current) {
  if (value != current) attribute.setValue(value);
}

// The entries are matched by position to the fields of Bindings, so their order must follow that
// type.
ShowListMaintainer::Bindings externalBindings(const ShowListNeighbours& n) {
  return {&n.showOverview("ShowsExternal"),
          &n.showOverview("ShowIndexExternal"),
          &n.showOverview("ExternalFreeSpace"),
          &n.statusAttribute("Show", "External Show List Sorting Mode"),
          &n.button("Menu - Show - Scroll External Show List"),
          &n.knob("Menu - Show - Scroll External Show List"),
          &n.statusAttribute("System Information", "Date Time", "Date Format"),
          &n.statusAttribute("System Information", "Date Time", "Time Format")};
}

}  // namespace

ExtShowListMaintainer::ExtShowListMaintainer(ShowListNeighbours& neighbours)
    : ShowListMaintainer(neighbours, externalBindings(neighbours)),
      displayExtStorage_(neighbours.controlBayAttribute("Display Ext Storage")),
      numberOfVolumes_(neighbours.showOverview("NumberOfUsbVolumes")),
      selectedVolumeAttribute_(neighbours.showOverview("CurrentlySelectedUsbVolume")),
      selectedVolumeName_(neighbours.showOverview("CurrentlySelectedUsbVolumeName")),
      exceptionFilesFound_(neighbours.statusAttribute("Show", "Exception Files Found")),
      labelsFileFound_(neighbours.statusAttribute("Show", "Exported Channel Names File Found")) {}

// Timer and watch both hold this object as their sink, so they end here, before any part of it is
// gone.
ExtShowListMaintainer::~ExtShowListMaintainer() {
  stopPolling();
  unwatch();
}

bool ExtShowListMaintainer::surfaceActive() const { return displayExtStorage_.getValueAsString() == L"true"; }

void ExtShowListMaintainer::refreshList() {
  // Cleared before the scan, so a change reported while the folder is being read sets it again and
  // the next poll lists once more.
  changed_ = false;
  std::vector<std::wstring> list;
  scanRoot(root_, list, nullptr, false);
  publish(std::move(list));
}

void ExtShowListMaintainer::renameSelectedShow(const std::wstring& newName) {
  // The two paths are filled in but not needed here: unlike the local list, this one has no
  // current show to move along.
  std::wstring oldPath, newPath;
  renameInRoot(newName, oldPath, newPath);
}

// ---- Drives ------------------------------------------------------------------------

void ExtShowListMaintainer::scanVolumes() {
  roots_.clear();
  for (const std::wstring& drive : files_.listRemovableDrives()) {
    // A drive is its mount path: there is no floppy drive to leave out.
    const std::wstring shows = drive + L"Shows";
    if (!files_.directoryExists(shows)) {
      try {
        files_.createDirectory(shows);
      } catch (const zelk::Exception&) {
        // A drive on which the folder cannot be created, such as a write-protected one, is left
        // out, so every entry of roots_ had its "Shows" folder when it was added.
        continue;
      }
    }
    roots_.push_back(shows);
  }
  writeChange(numberOfVolumes_, static_cast<std::int32_t>(roots_.size()), numberOfVolumes_.getValueAsLong());
}

void ExtShowListMaintainer::useRoot(const std::wstring& root) {
  // An unchanged root keeps its watch; without this return each poll would tear the watch down and
  // ask for a new listing.
  if (root == root_) return;
  unwatch();
  root_ = root;
  // A new root has not been listed yet, so the next poll must do it even if no change is reported.
  changed_ = true;
  if (root_.empty()) return;
  try {
    watch_ = neighbours_.events.directoryChangeEvents().create(plat::toUtf8(root_), false);
    watch_->addEventSink(this);
  } catch (const zelk::Exception& failure) {
    plat::debugOutput(L"ShowManagement: the USB shows are listed at every poll: " + failure.getMessage() + L"\n");
    // Null is also the sign for poll() to list the folder every time.
    watch_ = nullptr;
  }
}

// The sink is taken off before the event is removed, and the pointer is cleared so that a second
// call does nothing.
void ExtShowListMaintainer::unwatch() {
  if (watch_ == nullptr) return;
  watch_->removeEventSink(this);
  neighbours_.events.directoryChangeEvents().remove(watch_);
  watch_ = nullptr;
}

void ExtShowListMaintainer::onDirectoryChange(events::DirectoryChangeEvent*) { changed_ = true; }

void ExtShowListMaintainer::updateVolumeName() {
  std::wstring label = root_.empty() ? std::wstring() : files_.volumeName(root_);
  if (label.empty()) label = L"-";
  writeChange(selectedVolumeName_, label, selectedVolumeName_.getValueAsString());
}

// Returns whether the root has moved to another stick. With no stick it empties the root, which
// also ends the watch, and returns false.
bool ExtShowListMaintainer::selectVolume() {
  scanVolumes();
  const auto count = static_cast<std::int32_t>(roots_.size());
  // With two sticks and the second selected, pulling one leaves count 1 and index 1, so the
  // selection falls back to 0.
  if (selectedVolume_ < 0 || selectedVolume_ >= count) selectedVolume_ = 0;
  if (count == 0) {
    useRoot(L"");
    selectedIndex_.setValue(std::int32_t{0});
    return false;
  }
  // Compared before useRoot() overwrites root_. The comparison is by path, so a stick that only
  // changes its place in the list under the same index is noticed too.
  const bool other = roots_[selectedVolume_] != root_;
  if (other) selectedIndex_.setValue(std::int32_t{0});
  writeChange(selectedVolumeAttribute_, selectedVolume_, selectedVolumeAttribute_.getValueAsLong());
  useRoot(roots_[selectedVolume_]);
  updateVolumeName();
  return other;
}

// The drives are scanned again first, so the index is checked against the sticks present now; one
// out of range changes nothing.
void ExtShowListMaintainer::chooseVolume(std::int32_t index) {
  scanVolumes();
  if (index < 0 || index >= static_cast<std::int32_t>(roots_.size())) return;
  selectedVolume_ = index;
  useRoot(roots_[index]);
  selectedIndex_.setValue(std::int32_t{0});
  selectedVolumeAttribute_.setValue(index);
  updateVolumeName();
  refreshList();
}

// ---- Polling ------------------------------------------------------------------------

void ExtShowListMaintainer::startPolling() {
  util::TimerEventSink& sink = *this;
  // A second call while polling keeps the running timer and its period.
  if (!poll_) poll_ = std::make_unique<util::TimerEvent>(neighbours_.events, kPollTimer, kPollPeriodMs, sink);
}

void ExtShowListMaintainer::stopPolling() { poll_.reset(); }

void ExtShowListMaintainer::poll() {
  // Must come first: it brings roots_, root_ and the watch up to date, and the steps below rely on
  // them.
  selectVolume();
  // A stick's folder listed again only when something in it may have changed.
  if (!root_.empty() && (changed_ || watch_ == nullptr)) refreshList();
  const std::wstring shown = roots_.empty() ? L"false" : L"true";
  if (displayExtStorage_.getValueAsString() != shown) displayExtStorage_.setValue(shown);
  checkExceptionFiles();
  checkChannelLabelsFile();
}

void ExtShowListMaintainer::onTimer(util::TimerEvent& timer) {
  if (&timer == poll_.get()) {
    poll();
  } else {
    // Other timers belong to the base class, which would miss its events without this call.
    ShowListMaintainer::onTimer(timer);
  }
}

}  // namespace showmanagement
