/*
 * Prepares the cues of an older show: it adds cues for snapshots that no cue names, gives cues
 * that share a snapshot copies of their own, resets cue features to fixed values and marks cues
 * whose snapshot is missing. All steps work on the same cue table, and those that rename a cue's
 * snapshot publish the name array themselves. The steps that compare with the disk accept a
 * listing from the caller, so one listing can serve both.
 */
#include "staticautomation/OldShowConverter.h"

#include "absl/container/flat_hash_set.h"
#include "cuelist/CueList.h"
#include "staticautomation/CueListStatusArrays.h"
#include "staticautomation/SnapshotControl.h"
#include "staticautomation/StaticAutomation.h"
#include "zelk/Attribute.h"

namespace staticautomation {

namespace {

constexpr wchar_t kConvertedWithoutSnapshot[] = L"notAvailable";
constexpr wchar_t kConvertedComment[] = L"please enter comments here";

}  // namespace

OldShowConverter::OldShowConverter(SnapshotControl& snapshots, CueListControl& cueList, CueListStatusArrays& arrays,
                                   const CueTable& cues, bool readOnly)
    : snapshots_(snapshots), cueList_(cueList), arrays_(arrays), cues_(cues), readOnly_(readOnly) {}

SnapshotListing OldShowConverter::listing() const {
  std::wstring folder;
  snapshots_.showFolder(folder);
  // With no show folder the listing is empty, so no cue is added from it.
  if (folder.empty()) return {};
  return listSnapshots(folder);
}

void OldShowConverter::addCuesForUnreferencedSnapshots() { addCuesForUnreferencedSnapshots(listing()); }

void OldShowConverter::addCuesForUnreferencedSnapshots(const SnapshotListing& onDisk) {
  absl::flat_hash_set<std::wstring> named;
  named.reserve(cues_.size());
  for (const auto& cue : cues_)
    named.insert(cue->snapshotName());
  for (const std::wstring& name : onDisk.names) {
    if (named.contains(name)) continue;
    // The name counts as used only if the table really grew, since insertCue may leave it
    // unchanged.
    const std::size_t before = cues_.size();
    cueList_.insertCue(name, true);
    if (cues_.size() != before) named.insert(name);
  }
}

void OldShowConverter::separateSharedSnapshots() {
  std::wstring folder;
  snapshots_.showFolder(folder);
  const bool writable = !readOnly_ && !folder.empty();
  absl::flat_hash_set<std::wstring> taken;
  taken.reserve(cues_.size());
  // Each copy counts its name on from "Cue Snapshot Names": the first one
  // publishes the whole array, each later one its own element.
  bool published = false;
  for (std::size_t position = 0; position < cues_.size(); ++position) {
    CueControlImpl& cue = *cues_[position];
    const std::wstring name = cue.snapshotName();
    // Cues without a snapshot may share these texts; there is nothing to copy.
    if (name.empty() || name == kConvertedWithoutSnapshot) continue;
    // insert reports false for a name already seen, so the first cue keeps the snapshot: with A,
    // B, A only the cue at position 2 gets a copy.
    if (taken.insert(name).second) continue;
    const std::wstring copy = snapshots_.copySnapshot(name);
    // In a writable show "notAvailable" is a copy that failed: the shared
    // snapshot still serves this cue.
    if (copy == kConvertedWithoutSnapshot && writable) continue;
    cue.setSnapshotName(copy);
    // The new name is taken as well, so a later cue that already carries it gets its own copy.
    taken.insert(copy);
    if (published) {
      arrays_.publishSnapshotNameAt(position);
    } else {
      arrays_.publish(CueListStatusArrays::kSnapshotNames);
      published = true;
    }
  }
}

void OldShowConverter::resetCueFeatures() {
  // This method publishes no status array itself, so the caller has to see to that after the
  // reset.
  for (const auto& cue : cues_) {
    cue->setBlackout(0);
    cue->setTargetCueNumber(0.0);
    cue->setGPIEnable(0);
    cue->setGPOEnable(0);
    cue->setInputPin(0);
    cue->setLumnetEnable(0);
    cue->setLumnetVenue(1);
    cue->setTimeEventActive(0);
    cue->setComment(kConvertedComment);
    zelk::Attributes& scope = cue->snapshotScopeEvent().getAttributes();
    for (std::size_t i = 0; i < scope.getCount(); ++i) {
      // Only the long attributes of the scope are switched to 1; those of other types keep their
      // values.
      if (scope.getAt(i).getType() == zelk::kTypeLong) scope.getAt(i).setValue(std::int32_t{1});
    }
    cuelist::MIDIRXEvent& receive = cue->cue().midiRXEvents().find("MIDIRXEvent");
    receive.setEnabled(false);
    receive.setMessageType("-----");
    cue->cue().getAttributes().find("MIDITXEventNumbers").setValue(zelk::LongArray());
  }
}

void OldShowConverter::markMissingSnapshots() { markMissingSnapshots(listing()); }

void OldShowConverter::markMissingSnapshots(const SnapshotListing& onDisk) {
  std::vector<std::wstring> names;
  names.reserve(cues_.size());
  for (const auto& cue : cues_)
    names.push_back(cue->snapshotName());
  // The names were collected in table order, so the positions returned can index cues_ directly.
  const std::vector<std::size_t> missing = missingSnapshots(names, onDisk);
  for (const std::size_t position : missing)
    cues_[position]->setSnapshotName(kConvertedWithoutSnapshot);
  // One publish after the loop covers all the renamed cues, and none is made when nothing was
  // missing.
  if (!missing.empty()) arrays_.publish(CueListStatusArrays::kSnapshotNames);
}

}  // namespace staticautomation
