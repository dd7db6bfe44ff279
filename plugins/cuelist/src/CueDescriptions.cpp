/*
 * Turns Events.xml and Cues.xml into the event kinds and cue descriptions that cues are made from.
 * The events are read first, because each event of a cue names its kind by "Type" and is added as
 * a copy of that kind. Both sets are keyed by name, and a later element replaces an earlier one of
 * the same name. A missing element quietly ends the reading of its file, whereas a
 * DescriptionFault passes through to the caller of read. The last step checks that the description
 * "Cue" has what the model relies on.
 */
#include "CueDescriptions.h"

#include <utility>

#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/Exception.h"

namespace cuelist {

namespace {

std::wstring quoted(const std::string& name) { return L"\"" + plat::widenBytes(name) + L"\""; }

// A missing child throws xml::NotFoundException, which readElements takes as the end of the file.
// "Name" and "Type" are therefore mandatory wherever they are read through this.
std::string narrowText(const xml::Node& element, const wchar_t* child) {
  return element.findNode(std::wstring(child))->getValueAsStringNarrow();
}

// The "Attribute" elements of the element's "Attributes", when it has them,
// added to target in document order. A type word not in the table makes
// nothing; "InitialValue" counts for numbers and texts only.
void readAttributes(const xml::Node& element, zelk::Attributes& target) {
  if (!element.hasNode(L"Attributes")) {
    return;
  }
  const std::unique_ptr<xml::Nodes> attributes = element.findNode(L"Attributes")->findNodes(L"Attribute");
  for (std::int32_t i = 0; i < attributes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> attribute = attributes->getAt(i);
    const std::string name = narrowText(*attribute, L"Name");
    const std::string type = narrowText(*attribute, L"Type");
    std::unique_ptr<xml::Node> initial;
    // Asked first because findNode throws on a missing element, which would end the whole file
    // over an optional one. Without it a number starts at 0 and a text empty.
    if (attribute->hasNode(L"InitialValue")) {
      initial = attribute->findNode(L"InitialValue");
    }
    if (type == "double") {
      target.add(name, initial ? initial->getValueAsDouble() : 0.0);
    } else if (type == "long") {
      // The typed zero keeps both branches a 32-bit integer, so that the overload of add for longs
      // is chosen.
      target.add(name, initial ? initial->getValueAsLong() : std::int32_t{0});
    } else if (type == "string") {
      target.add(name, initial ? initial->getValueAsString() : std::wstring());
    } else if (type == "itemreference") {
      target.add(name, zelk::ItemReference());
    } else if (type == "doublearray") {
      target.add(name, zelk::DoubleArray());
    } else if (type == "longarray") {
      target.add(name, zelk::LongArray());
    } else if (type == "stringarray") {
      target.add(name, zelk::StringArray());
    }
  }
}

// Calls build(element, name) for each element of the root's in document
// order; a missing element ends the file there.
template <class Build>
void readElements(xml::Xml& xml, const std::wstring& path, const wchar_t* root, const wchar_t* element, Build&& build) {
  const std::unique_ptr<xml::Document> document = xml.createDocument();
  // Stays outside the try, so a failure to load reaches the caller; only gaps inside a loaded
  // document are passed over.
  document->load(path);
  try {
    const std::unique_ptr<xml::Nodes> elements =
        document->findNode(std::wstring(root))->findNodes(std::wstring(element));
    for (std::int32_t i = 0; i < elements->getCount(); ++i) {
      const std::unique_ptr<xml::Node> node = elements->getAt(i);
      build(*node, narrowText(*node, L"Name"));
    }
  } catch (const xml::NotFoundException&) {
    // The descriptions before the gap stay; the rest of the file is not read.
  }
}

// Words for the types checkTheCue requires, used in its fault text. A type newly required there
// needs its case here, or the message shows "?".
const char* typeWord(zelk::AttributeType type) {
  switch (type) {
    case zelk::kTypeLong:
      return "long";
    case zelk::kTypeDouble:
      return "double";
    case zelk::kTypeString:
      return "string";
    case zelk::kTypeLongArray:
      return "longarray";
    default:
      return "?";
  }
}

}  // namespace

// what() carries the text as UTF-8, while text_ keeps the wide original for callers that report
// wide text.
DescriptionFault::DescriptionFault(const std::wstring& text) : std::runtime_error(plat::toUtf8(text)), text_(text) {}

// names is built from the member event, since made is empty after the move. This needs event to be
// declared before names in the class, as members are initialised in declaration order.
EventKind::EventKind(std::unique_ptr<EventImpl> made) : event(std::move(made)), names(event->getAttributes()) {}

std::wstring descriptionFolder(const std::wstring& mainDirectory) { return mainDirectory + L"\\system\\cuelist\\"; }

// The file names are appended directly, so folder must end with a separator, as the result of
// descriptionFolder does.
void CueListDescriptions::read(xml::Xml& xml, const std::wstring& folder) {
  readEvents(xml, folder + L"Events.xml");
  readCues(xml, folder + L"Cues.xml");
}

void CueListDescriptions::readEvents(xml::Xml& xml, const std::wstring& path) {
  readElements(xml, path, L"Events", L"Event", [&](const xml::Node& element, const std::string& name) {
    auto event = std::make_unique<EventImpl>(name);
    readAttributes(element, event->attributesToFill());
    // Replacing an entry destroys the former EventKind, and with it the event that eventKind gave
    // out for that name.
    kinds_[name] = std::make_unique<EventKind>(std::move(event));
  });
}

void CueListDescriptions::readCues(xml::Xml& xml, const std::wstring& path) {
  readElements(xml, path, L"Cues", L"Cue", [&](const xml::Node& element, const std::string& name) {
    // The right side is evaluated first, so a throw in buildCue leaves no null entry under the
    // name.
    cues_[name] = std::make_unique<CueDescription>(buildCue(element, name, path));
  });
  checkTheCue(path);
}

std::unique_ptr<CueImpl> CueListDescriptions::buildCue(const xml::Node& element, const std::string& name,
                                                       const std::wstring& path) {
  auto cue = std::make_unique<CueImpl>(name);
  // Unlike "Attributes", "Events" is mandatory: a cue without it is not stored, and the cues after
  // it are not read.
  const std::unique_ptr<xml::Nodes> events = element.findNode(L"Events")->findNodes(L"Event");
  cue->eventsImpl().reserve(static_cast<std::size_t>(events->getCount()));
  for (std::int32_t i = 0; i < events->getCount(); ++i) {
    const std::unique_ptr<xml::Node> event = events->getAt(i);
    const std::string eventName = narrowText(*event, L"Name");
    const std::string type = narrowText(*event, L"Type");
    const auto kind = kinds_.find(type);
    // An unknown kind fails the whole read instead of dropping the event, so no description comes
    // out with an event missing.
    if (kind == kinds_.end()) {
      throw DescriptionFault(path + L": the event " + quoted(eventName) + L" of the cue description " + quoted(name) +
                             L" is of the kind " + quoted(type) + L", which Events.xml does not describe");
    }
    // The copy takes the event's own name, not that of its kind, so one cue can hold several
    // differently named events of the same kind.
    cue->eventsImpl().add(*kind->second->event, kind->second->names, zelk::detail::SharedName(eventName));
  }
  readAttributes(element, cue->attributesToFill());
  // Applies to every cue description, not only "Cue". It must follow readAttributes, which creates
  // the array, and precede linkEventNumbers, which ties the send events to it.
  const zelk::Attribute* numbers = cue->getAttributes().lookup("MIDITXEventNumbers");
  if (numbers == nullptr || numbers->getType() != zelk::kTypeLongArray) {
    throw DescriptionFault(path + L": the cue description " + quoted(name) +
                           L" lacks the longarray attribute \"MIDITXEventNumbers\"");
  }
  cue->linkEventNumbers();
  return cue;
}

// Makes a defect in the description show when the files are read rather than at the first added
// cue. It also catches a Cues.xml whose reading ended before "Cue" was reached.
void CueListDescriptions::checkTheCue(const std::wstring& path) const {
  const CueDescription* description = cueDescription("Cue");
  if (description == nullptr) {
    throw DescriptionFault(path + L": there is no cue description \"Cue\"");
  }
  const CueImpl& cue = description->cue();
  const std::pair<const char*, zelk::AttributeType> required[] = {{"MIDITXEventNumbers", zelk::kTypeLongArray},
                                                                  {"Comment", zelk::kTypeString},
                                                                  {"Name", zelk::kTypeString},
                                                                  {"#", zelk::kTypeDouble},
                                                                  {"Enabled", zelk::kTypeLong}};
  for (const auto& [name, type] : required) {
    const zelk::Attribute* attribute = cue.getAttributes().lookup(name);
    // A wrong type counts as missing: "#" described as a long is reported as lacking the double
    // attribute "#".
    if (attribute == nullptr || attribute->getType() != type) {
      throw DescriptionFault(path + L": the cue description \"Cue\" lacks the " + plat::widenBytes(typeWord(type)) +
                             L" attribute " + quoted(name));
    }
  }
  // addCue stores the snapshot name in this event's attribute of the same name, so both levels are
  // tested, the attribute for its type too.
  const Event* snapshot = cue.events().lookup("Snapshot");
  if (snapshot == nullptr) {
    throw DescriptionFault(path + L": the cue description \"Cue\" lacks the event \"Snapshot\"");
  }
  const zelk::Attribute* name = snapshot->getAttributes().lookup("Snapshot");
  if (name == nullptr || name->getType() != zelk::kTypeString) {
    throw DescriptionFault(path +
                           L": the event \"Snapshot\" of the cue description \"Cue\" lacks the string "
                           L"attribute \"Snapshot\"");
  }
}

const EventImpl* CueListDescriptions::eventKind(const std::string& name) const {
  const auto found = kinds_.find(name);
  return found == kinds_.end() ? nullptr : found->second->event.get();
}

// Null for an unknown name. The description stays owned by cues_, so the pointer ends when a later
// read replaces that name or this object goes.
const CueDescription* CueListDescriptions::cueDescription(const std::string& name) const {
  const auto found = cues_.find(name);
  return found == cues_.end() ? nullptr : found->second.get();
}

}  // namespace cuelist
