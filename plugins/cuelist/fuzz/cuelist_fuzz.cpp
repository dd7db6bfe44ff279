// Plays a byte string on a small cue list as a show's cue list arrives:
// "Stored Cues" values, new and removed cues, cue attribute values (names,
// numbers, timecodes, "MIDITXEventNumbers" arrays) and the send events'
// number operations. After every step the cues' item names are unique,
// "Stored Cues" equals the count, and each cue's send events are named
// "MIDITXEvent 1" upwards in ascending numbers.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "CueDescriptions.h"
#include "CueListTree.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "xml/XmlService.h"
#include "zelk/CollectionImpl.h"
#include "zelk_fuzz.h"

namespace {

// Filled once by LLVMFuzzerInitialize and then shared by the inputs: each run links a new root to
// the description "Cue" held here.
std::unique_ptr<cuelist::CueListDescriptions> descriptions;

// The descriptions' shape as shipped, with a few flags only.
const char kEvents[] =
    "<Events><Event><Name>Snapshot</Name><Attributes>"
    "<Attribute><Name>Snapshot</Name><Type>string</Type></Attribute>"
    "<Attribute><Name>CrossfadeTime</Name><Type>long</Type></Attribute></Attributes></Event>"
    "<Event><Name>SnapshotScope</Name><Attributes>"
    "<Attribute><Name>Input EQ EQ</Name><Type>long</Type><InitialValue>1</InitialValue></Attribute>"
    "<Attribute><Name>Channel 1</Name><Type>long</Type><InitialValue>1</InitialValue></Attribute>"
    "</Attributes></Event></Events>";
// Must satisfy CueListDescriptions::read: each event's "Type" names a kind of kEvents, and the
// attributes include those the description "Cue" is checked for. Otherwise read throws before the
// first input is played. setValue finds its attributes by these names.
const char kCues[] =
    "<Cues><Cue><Name>Cue</Name><Events><Event><Name>Snapshot</Name><Type>Snapshot</Type></Event>"
    "<Event><Name>SnapshotScope</Name><Type>SnapshotScope</Type></Event></Events><Attributes>"
    "<Attribute><Name>Name</Name><Type>string</Type></Attribute>"
    "<Attribute><Name>#</Name><Type>double</Type></Attribute>"
    "<Attribute><Name>Enabled</Name><Type>long</Type></Attribute>"
    "<Attribute><Name>Comment</Name><Type>string</Type></Attribute>"
    "<Attribute><Name>Index</Name><Type>long</Type></Attribute>"
    "<Attribute><Name>MIDITXEventNumbers</Name><Type>longarray</Type></Attribute>"
    "</Attributes></Cue></Cues>";

// Reading past the end gives 0 instead of failing, so a step whose input runs out halfway still
// completes, with zeros for the rest.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // A small signed number, most of them in -8..47.
  std::int32_t small() { return static_cast<std::int32_t>(byte() % 56) - 8; }
  // Takes eight raw bytes, then a flag byte. An odd flag gives the raw bit pattern, which may be a
  // NaN or an infinity. An even one takes a further byte and gives quarter steps from -2.0 to
  // 11.75: a small() of 10 becomes 2.5.
  double number() {
    double value = 0;
    std::uint8_t raw[sizeof value] = {};
    for (std::uint8_t& b : raw)
      b = byte();
    std::memcpy(&value, raw, sizeof value);
    return byte() % 2 ? value : small() / 4.0;
  }
  // Up to eleven bytes, fewer when the input ends. They are arbitrary, so plat::fromUtf8 and the
  // UTF-8 setters also meet malformed sequences.
  std::string text() {
    std::string out;
    for (std::size_t length = byte() % 12; length > 0 && !empty(); --length)
      out.push_back(static_cast<char>(byte()));
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The cue at position pick modulo the count, null on an empty list: with 3 cues a pick of 7 gives
// the second. The size test must come first, as the modulo would otherwise divide by zero. The
// pointer is to the cue, not into the iterator, and holds until the cue is removed.
cuelist::Cue* cueAt(cuelist::Cues& cues, std::uint8_t pick) {
  if (cues.size() == 0) return nullptr;
  std::unique_ptr<zelk::DynamicCollectionIterator<cuelist::Cue>> it(cues.iterator());
  for (std::size_t i = pick % cues.size(); i > 0; --i)
    it->next();
  return it->current();
}

void setValue(cuelist::Cue& cue, Bytes& bytes) {
  zelk::Attributes& attributes = cue.getAttributes();
  switch (bytes.byte() % 6) {
    case 0:
      attributes.find("Name").setValue(plat::fromUtf8(bytes.text()));
      break;
    case 1:
      attributes.find("#").setValue(bytes.number());
      break;
    // Writes up to five numbers straight into the array, unsorted and perhaps repeated, so later
    // addEventNumber and removeEventNumber calls also start from arrays they did not build.
    case 2: {
      zelk::LongArray numbers;
      for (std::size_t n = bytes.byte() % 6; n > 0; --n)
        numbers.push_back(bytes.small());
      attributes.find("MIDITXEventNumbers").setValue(numbers);
      break;
    }
    // Sets one timecode part per step and leaves the other three. The values -8..47 include -1,
    // which means no timecode, and hours above 23.
    case 3: {
      cuelist::MIDIRXEvent& receive = cue.midiRXEvents().getAt(0);
      const std::int32_t value = bytes.small();
      switch (bytes.byte() % 4) {
        case 0:
          receive.setTCHours(value);
          break;
        case 1:
          receive.setTCMinutes(value);
          break;
        case 2:
          receive.setTCSeconds(value);
          break;
        default:
          receive.setTCFrames(value);
          break;
      }
      break;
    }
    case 4:
      cue.midiRXEvents().getAt(0).setDeviceName(bytes.text());
      break;
    default:
      cue.events().find("Snapshot").getAttributes().find("Snapshot").setValue(plat::fromUtf8(bytes.text()));
      break;
  }
}

void sendEvents(cuelist::MIDITXEvents& events, Bytes& bytes) {
  // Integer division rounds towards zero, so the numbers lie in -2..11, and the seven values -3..3
  // all give 0. So narrow a range makes equal numbers and hits on existing events frequent.
  const std::int32_t number = bytes.small() / 4;
  switch (bytes.byte() % 6) {
    case 0:
      events.createEvent(number);
      break;
    case 1:
      events.removeEvent(number);
      break;
    case 2:
      static_cast<void>(events.findEvent(number));
      break;
    case 3:
      events.addEventNumber(number);
      break;
    case 4:
      events.removeEventNumber(number);
      break;
    default:
      events.removeAllEvents();
      break;
  }
}

// Timecode comparisons of two receive events agree with each other.
void compare(const cuelist::MIDIRXEvent& a, const cuelist::MIDIRXEvent& b) {
  // Both picks may land on the same cue. An event neither shares its time nor conflicts with
  // itself, so the symmetric checks below are for two distinct events.
  if (&a == &b) {
    zelkfuzz::check(!a.sameTime(b) && !a.conflictsWith(b));
    return;
  }
  zelkfuzz::check(a.sameTime(b) == b.sameTime(a));
  zelkfuzz::check(!(a.laterThan(b) && b.laterThan(a)));
  zelkfuzz::check(!(a.sameTime(b) && a.earlierThan(b)));
  // The header puts the "No Device" test on the other event's names only, so this asks that both
  // directions still give one answer.
  zelkfuzz::check(a.conflictsWith(b) == b.conflictsWith(a));
}

void checkList(const cuelist::Cues& cues, const zelk::Attribute& storedCues) {
  zelkfuzz::check(storedCues.getValueAsLong() == static_cast<std::int32_t>(cues.size()));
  std::set<std::string> names;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<cuelist::Cue>> it(cues.iterator());
  for (; !it->atEnd(); it->next()) {
    const cuelist::Cue& cue = *it->current();
    zelkfuzz::check(names.insert(cue.getName()).second);
    zelkfuzz::check(cue.midiRXEvents().getCount() == 1);
    std::unique_ptr<zelk::DynamicCollectionConstIterator<cuelist::MIDITXEvent>> send(cue.midiTXEvents().iterator());
    // The lowest value lets any first number pass. The comparison below allows equality, because
    // creating the number 3 twice keeps two events with 3.
    std::int32_t previous = INT32_MIN;
    for (std::size_t n = 1; !send->atEnd(); send->next(), ++n) {
      // Values move between items while the names stay, so removing 3 from 1, 3, 5 must leave
      // "MIDITXEvent 1" with 1 and "MIDITXEvent 2" with 5.
      zelkfuzz::check(send->current()->getName() == "MIDITXEvent " + std::to_string(n));
      zelkfuzz::check(send->current()->eventNr() >= previous);
      previous = send->current()->eventNr();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path folder = zelkfuzz::scratchFolder("zelk-cuelist-fuzz");
  // Each stream is a temporary that closes at the end of its statement, so both files are complete
  // on disk before read opens them.
  std::ofstream(folder / "Events.xml") << kEvents;
  std::ofstream(folder / "Cues.xml") << kCues;
  auto xml = xml::createXmlService();
  descriptions = std::make_unique<cuelist::CueListDescriptions>();
  descriptions->read(*xml, plat::fromUtf8(folder.string()) + L"/");
  return 0;
}

// The status attribute and the root are new for each input, so a failing input replays without
// those before it. The attribute is declared first and so outlives the root linked to it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const plat::DebugOutputCapture quiet;  // the traces of counts out of bounds
  AttributesImpl<1> status;
  zelk::Attribute& storedCues = status.add("Stored Cues", std::int32_t{0});
  cuelist::CueListImpl root;
  root.link(storedCues, *descriptions->cueDescription("Cue"));
  Bytes bytes(data, size);
  // The cap bounds the time of long inputs, since checkList walks the whole list after each step.
  for (int steps = 0; !bytes.empty() && steps < 400; ++steps) {
    switch (bytes.byte() % 8) {
      case 0:
      case 1:
        // Acts as the outside writer of "Stored Cues". The values -8..47 cut as well as grow the
        // list, and checkList then requires the attribute to equal the count, so a negative value
        // must not remain.
        storedCues.setValue(bytes.small());
        break;
      case 2:
        root.addCue(bytes.number(), plat::fromUtf8(bytes.text()));
        break;
      case 3:
        root.removeLastCue(bytes.small());
        break;
      case 4:
        // A second byte lets only one in eight of these steps clear the list, so that longer lists
        // can build up.
        if (bytes.byte() % 8 == 0) root.removeAllCues();
        break;
      case 5:
        if (cuelist::Cue* cue = cueAt(root.cues(), bytes.byte())) setValue(*cue, bytes);
        break;
      case 6:
        if (cuelist::Cue* cue = cueAt(root.cues(), bytes.byte())) sendEvents(cue->midiTXEvents(), bytes);
        break;
      default: {
        // Two separate statements fix which byte picks which cue; as arguments of one call their
        // order would be unspecified.
        cuelist::Cue* a = cueAt(root.cues(), bytes.byte());
        cuelist::Cue* b = cueAt(root.cues(), bytes.byte());
        if (a != nullptr && b != nullptr) compare(a->midiRXEvents().getAt(0), b->midiRXEvents().getAt(0));
        break;
      }
    }
    checkList(root.cues(), storedCues);
  }
  root.unlink();
  return 0;
}
