#pragma once

// The descriptions every cue and every cue event is copied from, read from
// system\cuelist\Events.xml (the event kinds) and Cues.xml (the cue
// descriptions) through the XML service, so every element is subject to its
// product filter. The plug-in's start fills them; they stay until the next
// start replaces them. Main thread only.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "CueEvents.h"
#include "CueListTree.h"

namespace xml {
class Node;
class Xml;
}  // namespace xml

namespace cuelist {

// A description the model cannot copy: the text names the file and what it
// lacks.
class DescriptionFault : public std::runtime_error {
 public:
  explicit DescriptionFault(const std::wstring& text);
  const std::wstring& text() const { return text_; }

 private:
  std::wstring text_;
};

// An event kind of Events.xml with the names its copies share.
struct EventKind {
  explicit EventKind(std::unique_ptr<EventImpl> made);
  std::unique_ptr<EventImpl> event;
  HeldNames names;
};

class CueListDescriptions {
 public:
  // Reads folder + "Events.xml", then folder + "Cues.xml" (folder ends in a
  // backslash). A missing root, "Name", "Type" or cue "Events" element ends
  // the reading of its file silently: what was read before stays, the
  // description being built is dropped. A file the service cannot load
  // leaves as xml::OpenFailedException (Cues.xml then unread); a cue event
  // whose Type no kind has, a cue description without the long array
  // "MIDITXEventNumbers", no description "Cue" or one lacking what the model
  // sets throw DescriptionFault. A later description of a name replaces the
  // earlier one.
  void read(xml::Xml& xml, const std::wstring& folder);

  const EventImpl* eventKind(const std::string& name) const;
  const CueDescription* cueDescription(const std::string& name) const;
  std::size_t eventKindCount() const { return kinds_.size(); }
  std::size_t cueDescriptionCount() const { return cues_.size(); }

 private:
  void readEvents(xml::Xml& xml, const std::wstring& path);
  void readCues(xml::Xml& xml, const std::wstring& path);
  std::unique_ptr<CueImpl> buildCue(const xml::Node& element, const std::string& name, const std::wstring& path);
  // The cue description "Cue" carries what the model sets on every cue.
  void checkTheCue(const std::wstring& path) const;

  std::map<std::string, std::unique_ptr<EventKind>> kinds_;
  std::map<std::string, std::unique_ptr<CueDescription>> cues_;
};

// The folder of the description files below the program folder.
std::wstring descriptionFolder(const std::wstring& mainDirectory);

}  // namespace cuelist
