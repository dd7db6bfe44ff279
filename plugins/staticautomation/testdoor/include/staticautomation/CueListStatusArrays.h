#pragma once

// The eighteen arrays of the status "Snapshot"\"Cue List" through which the
// touch screens, the MIDI client and the snapshot control read the cue list:
// element i of each describes the cue at position i of the cue list
// control's table. The cue list control tells it what changed by a change
// code; each array it sets is built fresh from the whole table and set in
// one call. Main thread only.

#include <cstdint>

#include "staticautomation/CueControlImpl.h"

namespace status {
class Category;
}
namespace zelk {
class Attribute;
class Attributes;
}  // namespace zelk

namespace staticautomation {

class CueListStatusArrays {
 public:
  // The change codes and the arrays each sets; the codes between and above
  // set nothing.
  enum Change : std::int32_t {
    kAll = 0,
    kNumbers = 1,
    kNames = 2,
    kComments = 3,
    kSnapshotNames = 4,
    kActive = 5,
    kTimecodes = 6,
    kMidiIn = 7,
    kMidiOut = 8,
    kSnapshotEvents = 9,  // with the two device snapshot arrays
    kBlackout = 10,
    kLumnet = 11,
    kLumnetVenues = 12,
    kGpi = 13,
    kGpo = 14,
    kCrossfades = 19,
    kCrossfadeTimes = 20,
  };

  // The names of the eighteen arrays of "Cue List", in the order of the
  // members below.
  static constexpr const char* kArrayNames[] = {"Cue Names",
                                                "Cue Comments",
                                                "Cue Snapshot Names",
                                                "Midi Time Codes",
                                                "Cue Numbers",
                                                "Active Cues",
                                                "Gpi Events",
                                                "Gpo Events",
                                                "Lumnet Events",
                                                "Lumnet Venue Numbers",
                                                "Blackout Events",
                                                "Midi In Events",
                                                "Midi Out Events",
                                                "Snapshot Events",
                                                "UA Snapshot Recall Enable Events",
                                                "UA Snapshot Saved Events",
                                                "Xfade Events",
                                                "Xfade Times"};

  // zelk::NotFoundException when "Cue List" or one of its arrays is missing.
  CueListStatusArrays(status::Category& snapshot, const CueTable& cues);
  CueListStatusArrays(const CueListStatusArrays&) = delete;
  CueListStatusArrays& operator=(const CueListStatusArrays&) = delete;

  void publish(std::int32_t change);
  // All eighteen in one pass over the table.
  void publishAll();
  // The snapshot name of the table's cue at the position alone, into a
  // "Cue Snapshot Names" already published for this table (its length the
  // table's): the array's element set.
  void publishSnapshotNameAt(std::size_t position);

 private:
  struct Arrays;

  CueListStatusArrays(zelk::Attributes& cueList, const CueTable& cues);

  const CueTable& cues_;
  zelk::Attribute& names_;
  zelk::Attribute& comments_;
  zelk::Attribute& snapshotNames_;
  zelk::Attribute& timecodes_;
  zelk::Attribute& numbers_;
  zelk::Attribute& active_;
  zelk::Attribute& gpi_;
  zelk::Attribute& gpo_;
  zelk::Attribute& lumnet_;
  zelk::Attribute& lumnetVenues_;
  zelk::Attribute& blackout_;
  zelk::Attribute& midiIn_;
  zelk::Attribute& midiOut_;
  zelk::Attribute& snapshotEvents_;
  zelk::Attribute& uaRecall_;
  zelk::Attribute& uaSaved_;
  zelk::Attribute& crossfades_;
  zelk::Attribute& crossfadeTimes_;
};

}  // namespace staticautomation
