/*
 * Makes cues by copying a description and keeps their count in step with the "Stored Cues"
 * attribute in both directions. addCue and the remove calls change the list and then write its
 * size to the attribute; a change of the attribute comes back through attributeChanged and grows
 * or cuts the list from its end. link must come before any cue is added, since it supplies the
 * description to copy as well as the attribute. The list holds plain pointers to both, so they
 * must outlive their use here.
 */
#include "CueListTree.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace cuelist {

using zelk::detail::SharedName;

namespace {

// The names the model sets on every cue it makes.
struct CueNames {
  SharedName name{"Name"};
  SharedName number{"#"};
  SharedName enabled{"Enabled"};
  SharedName comment{"Comment"};
  // CueImpl links its send events to this attribute, so a description has to contain it as a long
  // array.
  SharedName eventNumbers{"MIDITXEventNumbers"};
  SharedName snapshot{"Snapshot"};
};

const CueNames& cueNames() {
  static const CueNames held;
  return held;
}

const std::wstring kComment = L"please enter comments here";

// The item names of the cues from position first on, in order.
std::vector<std::string> namesFrom(const CuesImpl& cues, std::size_t first) {
  std::vector<std::string> names;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<Cue>> it(cues.iterator());
  for (std::size_t position = 0; !it->atEnd(); it->next(), ++position) {
    if (position >= first) {
      names.push_back(it->current()->getName());
    }
  }
  return names;
}

}  // namespace

// ---- the cue and its description

CueImpl::CueImpl(const CueDescription& description, std::string_view name) : GenericItemImpl(name) {
  // Attributes and events are matched with the names the description took from them by index.
  // Linking comes last because the number array it looks for is one of the attributes just copied.
  const CueImpl& source = *description.cue_;
  description.attributeNames_.copy(source.getAttributes(), attributes());
  const std::size_t count = source.events_.elementCount();
  events_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    events_.add(*source.events_.elementAt(i), description.eventAttributeNames_[i], description.eventNames_[i]);
  }
  linkEventNumbers();
}

void CueImpl::linkEventNumbers() {
  // Hands the send events a pointer to this cue's own array. A missing attribute or one of another
  // type throws, and since this runs in the constructor, no cue without its array comes into
  // being.
  zelk::Attribute& numbers = heldAttribute(attributes(), cueNames().eventNumbers);
  if (numbers.getType() != zelk::kTypeLongArray) {
    zelk::detail::throwBadType();
  }
  send_.setEventNumbersAttribute(&numbers);
}

const zelk::GenericCollection& CueImpl::getCollection(std::size_t index) const {
  // Index 0 is the events and 1 the receive events. The send events are counted apart, as dynamic
  // collection 0. Both overloads must keep the same numbering.
  if (index == 0) {
    return events_;
  }
  if (index == 1) {
    return receive_;
  }
  zelk::detail::throwInvalidIndex();
}

zelk::GenericCollection& CueImpl::getCollection(std::size_t index) {
  if (index == 0) {
    return events_;
  }
  if (index == 1) {
    return receive_;
  }
  zelk::detail::throwInvalidIndex();
}

const zelk::GenericDynamicCollection& CueImpl::getDynamicCollection(std::size_t index) const {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return send_;
}

zelk::GenericDynamicCollection& CueImpl::getDynamicCollection(std::size_t index) {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return send_;
}

void CueImpl::searchCollections(zelk::ConstSearch& search) const {
  events_.searchCollection(events_.getName(), search);
  receive_.searchCollection(receive_.getName(), search);
}

void CueImpl::searchCollections(zelk::Search& search) {
  events_.searchCollection(events_.getName(), search);
  receive_.searchCollection(receive_.getName(), search);
}

CueDescription::CueDescription(std::unique_ptr<CueImpl> cue)
    : cue_(std::move(cue)), attributeNames_(cue_->getAttributes()) {
  // Position i in both name lists belongs to event i of the cue, which the copying constructor
  // relies on. The initialisers above need cue_ declared before attributeNames_, because the names
  // are read through it.
  const Events& events = cue_->events();
  for (std::size_t i = 0; i < events.getCount(); ++i) {
    const Event& event = events.getAt(i);
    eventNames_.emplace_back(event.getName());
    eventAttributeNames_.emplace_back(event.getAttributes());
  }
}

// ---- the cues

const std::string& CuesImpl::name() const {
  static const std::string name = "Cues";
  return name;
}

std::wstring cueNameFor(double number) {
  // What a wide stream writes by default is printf's %g.
  char digits[32];
  // %g keeps six significant digits and drops trailing zeros: 1 gives "Cue 1", 2.5 gives "Cue 2.5"
  // and 1234567 gives "Cue 1.23457e+06". Even the longest such text fits in the 32 characters.
  const int length = std::snprintf(digits, sizeof digits, "%g", number);
  std::wstring name = L"Cue ";
  for (int i = 0; i < length; ++i) {
    name.push_back(static_cast<wchar_t>(digits[i]));
  }
  return name;
}

CueImpl& CuesImpl::createCue(const std::string& itemName, double number, const std::wstring& snapshotName) {
  if (description_ == nullptr) {
    throw NotFoundExceptionImpl("no cue description 'Cue' to copy");
  }
  // The cue is filled completely before add, so whatever reacts to the addition finds its values
  // set. If an attribute or the snapshot event is missing, the exception destroys the cue and
  // leaves the list as it was.
  auto cue = std::make_unique<CueImpl>(*description_, itemName);
  const CueNames& names = cueNames();
  AttributesImpl<1>& attributes = cue->attributesToFill();
  heldAttribute(attributes, names.comment).setValue(kComment);
  heldAttribute(attributes, names.name).setValue(cueNameFor(number));
  heldAttribute(attributes, names.number).setValue(number);
  // A cue's flag is the number 1, not the text "true" that the MIDI events store.
  heldAttribute(attributes, names.enabled).setValue(std::int32_t{1});
  EventImpl* snapshot = cue->eventsImpl().findElement(names.snapshot.str());
  if (snapshot == nullptr) {
    zelk::detail::throwNotFound(names.snapshot.str());
  }
  // The event and the attribute inside it are both called "Snapshot", so one held name serves for
  // both lookups.
  heldAttribute(snapshot->attributesToFill(), names.snapshot).setValue(snapshotName);
  CueImpl& made = *cue;
  add(cue.release());
  return made;
}

// ---- the root

void CueListImpl::addCue(double number, const std::wstring& snapshotName) {
  const std::size_t count = cues_.size();
  // The second argument only matters when the first name is taken; grow passes a different one, so
  // the two can choose different names in that case.
  cues_.createCue(freeItemName(count + 1, 2 * count + 2), number, snapshotName);
  writeCount();
}

void CueListImpl::removeLastCue(std::int32_t) {
  // The parameter is ignored. The test for an empty list keeps size() - 1 from wrapping round to a
  // huge position.
  removeFromTheEnd(cues_.empty() ? 0 : cues_.size() - 1);
  writeCount();
}

void CueListImpl::removeAllCues() {
  removeFromTheEnd(0);
  writeCount();
}

void CueListImpl::link(zelk::Attribute& storedCues, const CueDescription& description) {
  // Ends an earlier link first, so the old attribute no longer drives this list. link does not
  // call follow itself, so the list is not adjusted here to the value the attribute already has.
  unlink();
  cues_.setDescription(&description);
  storedCues.addEventSink(this);
  storedCues_ = &storedCues;
  cues_.addEventSink(static_cast<zelk::DynamicCollectionEventSink<Cue>*>(this));
}

void CueListImpl::unlink() {
  // storedCues_ doubles as the mark that both sinks are registered, which makes a second call do
  // nothing. The cues and their description stay in place.
  if (storedCues_ == nullptr) {
    return;
  }
  storedCues_->removeEventSink(this);
  storedCues_ = nullptr;
  cues_.removeEventSink(static_cast<zelk::DynamicCollectionEventSink<Cue>*>(this));
}

void CueListImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"CueList", L"the cue list did not follow \"Stored Cues\"",
                   [&] { follow(attribute.getValueAsLong()); });
}

void CueListImpl::follow(std::int32_t value) {
  const std::size_t count = cues_.size();
  // Must be tested before the conversion to std::size_t below, where -1 would become an enormous
  // count. Writing the size back puts the real count in the attribute again.
  if (value < 0) {
    traceCueList(L"\"Stored Cues\" set to " + std::to_wstring(value) + L": the list keeps its " +
                 std::to_wstring(count) + L" cues");
    writeCount();
    return;
  }
  const auto wanted = static_cast<std::size_t>(value);
  // A value equal to the count, as written by addCue, matches no branch while it is within
  // kMaxCues, so the list's own update does not change the list again.
  if (wanted < count) {
    cut(wanted);
  } else if (wanted > static_cast<std::size_t>(kMaxCues)) {
    traceCueList(L"\"Stored Cues\" set to " + std::to_wstring(value) + L": the list grows to " +
                 std::to_wstring(kMaxCues) + L" cues at most");
    grow(static_cast<std::size_t>(kMaxCues));
    writeCount();
  } else if (wanted > count) {
    grow(wanted);
  }
}

void CueListImpl::grow(std::size_t count) {
  // Worked out once and then counted up. Growing from cues 1 and 2.5 to four cues adds 3 and 4,
  // with empty snapshot names. A count at or below the present size adds nothing.
  double number = nextCueNumber();
  while (cues_.size() < count) {
    const std::size_t size = cues_.size();
    cues_.createCue(freeItemName(size + 1, size + 2), number, std::wstring());
    number += 1;
  }
}

void CueListImpl::cut(std::size_t count) { removeFromTheEnd(count); }

void CueListImpl::removeFromTheEnd(std::size_t first) {
  // The names are collected before the first removal, so no iterator is open while the list
  // shrinks. Going backwards takes the last cue first; first is the number of cues that stay.
  const std::vector<std::string> names = namesFrom(cues_, first);
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    cues_.remove(*name);
  }
}

void CueListImpl::writeCount() {
  if (storedCues_ != nullptr) {
    storedCues_->setValue(static_cast<std::int32_t>(cues_.size()));
  }
}

std::string CueListImpl::freeItemName(std::size_t first, std::size_t suffix) const {
  // The size alone does not give a free name once a cue in the middle is gone. With "1" and "3"
  // left, addCue asks for 3 with suffix 6, finds "3" taken and gets "36"; if that were taken too,
  // "367". The text gets longer at each step, so the search ends.
  std::string candidate = std::to_string(first);
  while (cues_.contains(candidate)) {
    candidate += std::to_string(suffix++);
  }
  return candidate;
}

double CueListImpl::nextCueNumber() const {
  if (cues_.empty()) {
    return 1;
  }
  // Starting at 1 means that a list with cues never yields less than 2, even if its only cue is
  // 0.5.
  double largest = 1;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<Cue>> it(cues_.iterator());
  for (; !it->atEnd(); it->next()) {
    const zelk::Attribute* number = it->current()->getAttributes().lookup(cueNames().number.str());
    // A bare cue (made by the collection's own create) has none.
    if (number != nullptr && number->getType() == zelk::kTypeDouble && number->getValueAsDouble() > largest) {
      largest = number->getValueAsDouble();
    }
  }
  // Cuts the fraction before adding, so 2.5 is followed by 3 and 3 by 4.
  return std::trunc(largest) + 1;
}

const zelk::GenericDynamicCollection& CueListImpl::getDynamicCollection(std::size_t index) const {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return cues_;
}

zelk::GenericDynamicCollection& CueListImpl::getDynamicCollection(std::size_t index) {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return cues_;
}

void CueListImpl::searchCollections(zelk::ConstSearch& search) const { cues_.search(cues_.name(), search); }
void CueListImpl::searchCollections(zelk::Search& search) { cues_.search(cues_.name(), search); }

}  // namespace cuelist
