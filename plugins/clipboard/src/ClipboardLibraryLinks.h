#pragma once

// The surface buttons that paste a fixed entry (ClipboardLibraryLinks.xml in
// system\clipboard): each definition names a button, an entry, and
// the channel types ("Type" of the mixer channel) or effect types ("Type" of
// the virtual-desk effect) it is for. At the clipboard's start one link is
// made per definition and matching channel (its strip's button) or effect;
// a button's "Value" reaching the definition's compare value pastes the entry
// onto the strip's channel or the effect. Main thread only; the links live
// from the clipboard's start to its stop.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "clipboard/Clipboard.h"
#include "zelk/Attribute.h"

namespace xml {
class Node;
}
namespace zelk {
class Plugins;
}

namespace clipboard {

// What a link asks of the clipboard when its button reaches the value. An
// entry that is gone (removed or renamed after the start) is asked about
// first, so the link can say which button found none.
class ClipboardLibraryLinkEvent {
 public:
  virtual void applyEntryToEffect(const std::string& entry, mixer::Effect& effect) = 0;
  virtual void applyEntryToChannel(const std::string& entry, mixer::Channel& channel) = 0;
  virtual bool holdsEntry(const std::string& entry) const = 0;

 protected:
  ~ClipboardLibraryLinkEvent() = default;
};

// One definition read: the entry, the button, its compare value and the types.
struct LinkDefinition {
  std::string entry;
  std::string button;
  std::int32_t compareValue = 1;
  std::vector<std::wstring> types;
};

class ClipboardLibraryLink : public zelk::AttributeEventSink {
 public:
  ClipboardLibraryLink(const LinkDefinition& definition, ClipboardLibraryLinkEvent& event)
      : definition_(definition), event_(event) {}
  ~ClipboardLibraryLink();
  ClipboardLibraryLink(const ClipboardLibraryLink&) = delete;
  ClipboardLibraryLink& operator=(const ClipboardLibraryLink&) = delete;

  const LinkDefinition& definition() const { return definition_; }

 protected:
  // Whether the type source's "Type" is one of the link's types; then the
  // link follows the button of its name. zelk::NotFoundException for a
  // type source without "Type" or buttons without the button.
  bool attachTo(const zelk::Attributes& typeSource, zelk::GenericCollection& buttons);
  bool reached(const zelk::Attribute& value) const;
  // Pastes through the event, traced (never thrown) when the entry is gone
  // or the paste fails: the button's setter stands.
  template <class Paste>
  void paste(Paste&& paste);

  LinkDefinition definition_;
  ClipboardLibraryLinkEvent& event_;

 private:
  zelk::Attribute* button_ = nullptr;
};

class ClipboardLibraryChannelLink final : public ClipboardLibraryLink {
 public:
  using ClipboardLibraryLink::ClipboardLibraryLink;
  bool attach(mixer::Channel& channel, zelk::GenericCollection& buttons);
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  mixer::Channel* channel_ = nullptr;
};

class ClipboardLibraryEffectLink final : public ClipboardLibraryLink {
 public:
  using ClipboardLibraryLink::ClipboardLibraryLink;
  bool attach(mixer::Effect& effect, const zelk::Attributes& deskEffect, zelk::GenericCollection& buttons);
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  mixer::Effect* effect_ = nullptr;
};

class ClipboardLibraryLinks final : public ClipboardLibraryLinkEvent {
 public:
  explicit ClipboardLibraryLinks(ClipboardEntries& entries) : entries_(entries) {}
  ~ClipboardLibraryLinks();

  // Reads the link file and makes the links over the mixer's channels and
  // effects and the virtual desk's strips and effects (none without the
  // plug-ins Mixer, VirtualDesk or Xml). The XML service's exception for a
  // file it cannot read or a definition missing a part; the framework's
  // NotFoundException or InvalidIndexException for a channel or virtual
  // effect without "Type", a button a strip or effect lacks, or fewer strips
  // or virtual effects than the mixer has channels or effects.
  void build(zelk::Plugins& host, const std::wstring& mainDirectory);

  void applyEntryToEffect(const std::string& entry, mixer::Effect& effect) override;
  void applyEntryToChannel(const std::string& entry, mixer::Channel& channel) override;
  bool holdsEntry(const std::string& entry) const override { return entries_.contains(entry); }

  std::size_t channelLinks() const { return channelLinks_.size(); }
  std::size_t effectLinks() const { return effectLinks_.size(); }

 private:
  ClipboardEntries& entries_;
  std::vector<std::unique_ptr<ClipboardLibraryChannelLink>> channelLinks_;
  std::vector<std::unique_ptr<ClipboardLibraryEffectLink>> effectLinks_;
};

// One "ClipboardLibraryLink" element, its types from the child "StripTypes"
// or "EffectTypes".
LinkDefinition readLinkDefinition(const xml::Node& link, const wchar_t* typesElement);

}  // namespace clipboard
