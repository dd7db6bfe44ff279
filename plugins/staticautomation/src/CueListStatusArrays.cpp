/*
 * Mirrors the cue table into parallel array attributes of the status tree, one attribute for each
 * published property and one element for each cue, in table order. publish rewrites what a change
 * code names, publishAll rebuilds all eighteen arrays from one pass over the table, and
 * publishSnapshotNameAt writes a single element. The table is held by reference and read at the
 * moment of publishing, so a caller changes the cues first and publishes afterwards. Since an
 * element is found by its cue's position, a table that grows, shrinks or is reordered needs kAll
 * to bring the arrays back into line.
 */
#include "staticautomation/CueListStatusArrays.h"

#include "status/Status.h"

namespace staticautomation {

namespace {

// Binds through find, which returns a reference and leaves no room for null, so every named array
// has to exist when the object is built.
zelk::Attribute& arrayOf(zelk::Attributes& cueList, const char* name) { return cueList.find(name); }

// Narrows a switch to exactly 0 or 1; a stored 5 would be published as 1.
std::int32_t flag(bool value) { return value ? 1 : 0; }

// Builds one array from every cue of the table, in position order.
template <class Element, class Read>
std::vector<Element> collect(const CueTable& cues, Read&& read) {
  // The caller names Element because it decides the array type the attribute receives: double,
  // wide string or 32-bit integer.
  std::vector<Element> values;
  values.reserve(cues.size());
  for (const std::unique_ptr<CueControlImpl>& cue : cues)
    values.push_back(read(*cue));
  return values;
}

}  // namespace

// Resolves the "Cue List" parameter once; the other constructor binds the arrays from its
// attributes.
CueListStatusArrays::CueListStatusArrays(status::Category& snapshot, const CueTable& cues)
    : CueListStatusArrays(snapshot.parameters().find("Cue List").getAttributes(), cues) {}

// The index into kArrayNames is the only tie between a member and its attribute, so reordering
// that table redirects arrays without any error from the compiler. The members are references, so
// the attributes and the cue table must outlive this object.
CueListStatusArrays::CueListStatusArrays(zelk::Attributes& cueList, const CueTable& cues)
    : cues_(cues),
      names_(arrayOf(cueList, kArrayNames[0])),
      comments_(arrayOf(cueList, kArrayNames[1])),
      snapshotNames_(arrayOf(cueList, kArrayNames[2])),
      timecodes_(arrayOf(cueList, kArrayNames[3])),
      numbers_(arrayOf(cueList, kArrayNames[4])),
      active_(arrayOf(cueList, kArrayNames[5])),
      gpi_(arrayOf(cueList, kArrayNames[6])),
      gpo_(arrayOf(cueList, kArrayNames[7])),
      lumnet_(arrayOf(cueList, kArrayNames[8])),
      lumnetVenues_(arrayOf(cueList, kArrayNames[9])),
      blackout_(arrayOf(cueList, kArrayNames[10])),
      midiIn_(arrayOf(cueList, kArrayNames[11])),
      midiOut_(arrayOf(cueList, kArrayNames[12])),
      snapshotEvents_(arrayOf(cueList, kArrayNames[13])),
      uaRecall_(arrayOf(cueList, kArrayNames[14])),
      uaSaved_(arrayOf(cueList, kArrayNames[15])),
      crossfades_(arrayOf(cueList, kArrayNames[16])),
      crossfadeTimes_(arrayOf(cueList, kArrayNames[17])) {}

// Every case but kAll rebuilds its arrays in full, even if a single cue changed, because the
// elements are taken from the table again. An unknown code changes nothing.
void CueListStatusArrays::publish(std::int32_t change) {
  switch (change) {
    case kAll:
      publishAll();
      break;
    case kNumbers:
      numbers_.setValue(collect<double>(cues_, [](CueControlImpl& c) { return c.cueNumber(); }));
      break;
    case kNames:
      names_.setValue(collect<std::wstring>(cues_, [](CueControlImpl& c) { return c.name(); }));
      break;
    case kComments:
      comments_.setValue(collect<std::wstring>(cues_, [](CueControlImpl& c) { return c.comment(); }));
      break;
    case kSnapshotNames:
      snapshotNames_.setValue(collect<std::wstring>(cues_, [](CueControlImpl& c) { return c.snapshotName(); }));
      break;
    case kActive:
      // Passed on as the cue returns it, without flag; Arrays::add does the same.
      active_.setValue(collect<std::int32_t>(cues_, [](CueControlImpl& c) { return c.enabled(); }));
      break;
    case kTimecodes:
      timecodes_.setValue(collect<std::wstring>(cues_, [](CueControlImpl& c) { return c.timecodeText(); }));
      break;
    case kMidiIn:
      midiIn_.setValue(collect<std::int32_t>(cues_, [](CueControlImpl& c) { return flag(c.midiReceiveEnabled()); }));
      break;
    case kMidiOut:
      midiOut_.setValue(collect<std::int32_t>(cues_, [](CueControlImpl& c) { return flag(c.anySendEventEnabled()); }));
      break;
    case kSnapshotEvents:
      // One code covers three arrays: the snapshot switch, the UA recall switch and the UA
      // attachment. A change to any of the three is published with kSnapshotEvents.
      snapshotEvents_.setValue(
          collect<std::int32_t>(cues_, [](CueControlImpl& c) { return flag(c.snapshotEnable()); }));
      uaRecall_.setValue(collect<std::int32_t>(cues_, [](CueControlImpl& c) { return flag(c.uaRecallEnable()); }));
      uaSaved_.setValue(collect<std::int32_t>(cues_, [](CueControlImpl& c) { return flag(c.uaSnapshotAttached()); }));
      break;
    case kBlackout:
      blackout_.setValue(collect<std::int32_t>(cues_, [](CueControlImpl& c) { return flag(c.blackout()); }));
      break;
    case kLumnet:
      lumnet_.setValue(collect<std::int32_t>(cues_, [](CueControlImpl& c) { return flag(c.lumnetEnable()); }));
      break;
    case kLumnetVenues:
      lumnetVenues_.setValue(collect<std::int32_t>(cues_, [](CueControlImpl& c) { return c.lumnetVenue(); }));
      break;
    case kGpi:
      gpi_.setValue(collect<std::int32_t>(cues_, [](CueControlImpl& c) { return flag(c.gpiEnable()); }));
      break;
    case kGpo:
      gpo_.setValue(collect<std::int32_t>(cues_, [](CueControlImpl& c) { return flag(c.gpoEnable()); }));
      break;
    case kCrossfades:
      crossfades_.setValue(collect<std::int32_t>(cues_, [](CueControlImpl& c) { return c.crossfadeEnable(); }));
      break;
    case kCrossfadeTimes:
      crossfadeTimes_.setValue(collect<std::int32_t>(cues_, [](CueControlImpl& c) { return c.crossfadeTime(); }));
      break;
    default:
      break;
  }
}

// Staging area for publishAll. Each add appends one element to every vector, so they keep equal
// lengths and index i means the same cue in each of them. A new property needs a member here, a
// push in add and a setValue in publishAll, and belongs in the reserve lists.
struct CueListStatusArrays::Arrays {
  // The count only spares reallocation and sets no limit; the lengths come from the calls to add.
  explicit Arrays(std::size_t count) {
    for (zelk::StringArray* texts : {&names, &comments, &snapshotNames, &timecodes})
      texts->reserve(count);
    numbers.reserve(count);
    for (zelk::LongArray* longs : {&active, &gpi, &gpo, &lumnet, &lumnetVenues, &blackout, &midiIn, &midiOut,
                                   &snapshotEvents, &uaRecall, &uaSaved, &crossfades, &crossfadeTimes})
      longs->reserve(count);
  }

  // The conversions must match those in publish. If one side used flag and the other did not, the
  // published value would depend on which path ran last.
  void add(CueControlImpl& cue) {
    names.push_back(cue.name());
    comments.push_back(cue.comment());
    snapshotNames.push_back(cue.snapshotName());
    timecodes.push_back(cue.timecodeText());
    numbers.push_back(cue.cueNumber());
    active.push_back(cue.enabled());
    gpi.push_back(flag(cue.gpiEnable()));
    gpo.push_back(flag(cue.gpoEnable()));
    lumnet.push_back(flag(cue.lumnetEnable()));
    lumnetVenues.push_back(cue.lumnetVenue());
    blackout.push_back(flag(cue.blackout()));
    midiIn.push_back(flag(cue.midiReceiveEnabled()));
    midiOut.push_back(flag(cue.anySendEventEnabled()));
    snapshotEvents.push_back(flag(cue.snapshotEnable()));
    uaRecall.push_back(flag(cue.uaRecallEnable()));
    uaSaved.push_back(flag(cue.uaSnapshotAttached()));
    crossfades.push_back(cue.crossfadeEnable());
    crossfadeTimes.push_back(cue.crossfadeTime());
  }

  zelk::StringArray names, comments, snapshotNames, timecodes;
  zelk::DoubleArray numbers;
  zelk::LongArray active, gpi, gpo, lumnet, lumnetVenues, blackout, midiIn, midiOut, snapshotEvents, uaRecall, uaSaved,
      crossfades, crossfadeTimes;
};

void CueListStatusArrays::publishSnapshotNameAt(std::size_t position) {
  // A position at or past the table's end is ignored: with three cues only 0, 1 and 2 write. The
  // other elements are left as they are, so the attribute should already hold an array that
  // matches the table.
  if (position < cues_.size()) snapshotNames_.setValueAt(position, cues_[position]->snapshotName());
}

void CueListStatusArrays::publishAll() {
  // The table is read completely before the first write, so the arrays describe one state of it
  // even if a reaction to one of the writes changes a cue. An empty table publishes empty arrays,
  // which clears the old contents.
  Arrays arrays(cues_.size());
  for (const std::unique_ptr<CueControlImpl>& cue : cues_)
    arrays.add(*cue);
  // The arrays are replaced one after another. A reader that reacts to this first write can still
  // find the old length in the later ones, so it must check its index against each array.
  names_.setValue(arrays.names);
  comments_.setValue(arrays.comments);
  snapshotNames_.setValue(arrays.snapshotNames);
  numbers_.setValue(arrays.numbers);
  active_.setValue(arrays.active);
  gpi_.setValue(arrays.gpi);
  gpo_.setValue(arrays.gpo);
  lumnet_.setValue(arrays.lumnet);
  lumnetVenues_.setValue(arrays.lumnetVenues);
  blackout_.setValue(arrays.blackout);
  midiIn_.setValue(arrays.midiIn);
  midiOut_.setValue(arrays.midiOut);
  snapshotEvents_.setValue(arrays.snapshotEvents);
  timecodes_.setValue(arrays.timecodes);
  crossfades_.setValue(arrays.crossfades);
  crossfadeTimes_.setValue(arrays.crossfadeTimes);
  uaRecall_.setValue(arrays.uaRecall);
  uaSaved_.setValue(arrays.uaSaved);
}

}  // namespace staticautomation
