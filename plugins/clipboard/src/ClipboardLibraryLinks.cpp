/*
 * Turns definitions from an XML file into links that listen to surface buttons and paste a
 * clipboard entry when a button reaches its compare value. Building reads the definitions first,
 * then tries them against the mixer's channels and effects; a link whose type matches registers
 * itself as event sink on the button's value and is kept. From there a change runs through
 * attributeChanged, reached and paste back into ClipboardLibraryLinks, which passes it on to the
 * entries. A link takes its sink off the button when destroyed, so the buttons must outlive the
 * links.
 */
#include "ClipboardLibraryLinks.h"

#include <algorithm>

#include "ClipboardAttributeDefinitions.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"
#include "zelk/HandlerGuard.h"

namespace clipboard {
namespace {

std::unique_ptr<xml::Nodes> definitionsWith(const xml::Node& root, const wchar_t* typesElement) {
  return root.findNodes(std::wstring(L"ClipboardLibraryLink"), std::wstring(typesElement));
}

}  // namespace

LinkDefinition readLinkDefinition(const xml::Node& link, const wchar_t* typesElement) {
  LinkDefinition definition;
  definition.entry = plat::toUtf8(link.findNode(std::wstring(L"ClipboardEntry/Name"))->getValueAsString());
  const std::unique_ptr<xml::Node> button = link.findNode(std::wstring(L"Button"));
  definition.button = plat::toUtf8(button->findNode(std::wstring(L"Name"))->getValueAsString());
  // Optional: without this element compareValue keeps its initial 1, so the button pastes when its
  // value becomes 1.
  if (button->hasNode(std::wstring(L"ButtonCompareValue")))
    definition.compareValue = button->findNode(std::wstring(L"ButtonCompareValue"))->getValueAsLong();
  const std::unique_ptr<xml::Nodes> types = link.findNode(std::wstring(typesElement))->findNodes(std::wstring(L"Name"));
  for (std::int32_t i = 0; i < types->getCount(); ++i)
    definition.types.push_back(types->getAt(i)->getValueAsString());
  return definition;
}

ClipboardLibraryLink::~ClipboardLibraryLink() {
  // button_ stays null in a link whose type did not match; such a link was never registered, so
  // there is nothing to remove.
  if (button_ != nullptr) button_->removeEventSink(this);
}

bool ClipboardLibraryLink::attachTo(const zelk::Attributes& typeSource, zelk::GenericCollection& buttons) {
  const std::wstring& type = typeSource.find("Type").getValueAsString();
  // Checked before the button is looked up, so a strip or effect of another type need not have
  // that button.
  if (std::find(definition_.types.begin(), definition_.types.end(), type) == definition_.types.end()) return false;
  button_ = &buttons.find(definition_.button).getAttributes().find("Value");
  button_->addEventSink(this);
  return true;
}

bool ClipboardLibraryLink::reached(const zelk::Attribute& value) const {
  // The type test comes first, so a value that is not a long never counts as reached. With a
  // compare value of 1, a change to 1 pastes and the change back to 0 does nothing.
  return value.getType() == zelk::kTypeLong && value.getValueAsLong() == definition_.compareValue;
}

template <class Paste>
void ClipboardLibraryLink::paste(Paste&& paste) {
  const std::wstring entry = plat::fromUtf8(definition_.entry);
  const std::wstring button = plat::fromUtf8(definition_.button);
  // Asked on each press, because entries can come and go after the links are made; the link stays
  // registered and pastes again once an entry of that name exists.
  if (!event_.holdsEntry(definition_.entry)) {
    plat::debugOutput(L"Clipboard: no entry \"" + entry + L"\" for " + button + L"\n");
    return;
  }
  zelk::runGuarded(L"Clipboard", L"\"" + entry + L"\" was not pasted for " + button, paste);
}

bool ClipboardLibraryChannelLink::attach(mixer::Channel& channel, zelk::GenericCollection& buttons) {
  if (!attachTo(channel.getAttributes(), buttons)) return false;
  // Set only on a match. attributeChanged dereferences it without a check, relying on an unmatched
  // link listening to no button.
  channel_ = &channel;
  return true;
}

void ClipboardLibraryChannelLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (reached(attribute)) paste([this] { event_.applyEntryToChannel(definition_.entry, *channel_); });
}

// Type and button come from the desk's effect while the paste goes to the mixer's effect, so the
// caller must pass two that belong together.
bool ClipboardLibraryEffectLink::attach(mixer::Effect& effect, const zelk::Attributes& deskEffect,
                                        zelk::GenericCollection& buttons) {
  if (!attachTo(deskEffect, buttons)) return false;
  effect_ = &effect;
  return true;
}

void ClipboardLibraryEffectLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (reached(attribute)) paste([this] { event_.applyEntryToEffect(definition_.entry, *effect_); });
}

ClipboardLibraryLinks::~ClipboardLibraryLinks() = default;

void ClipboardLibraryLinks::build(zelk::Plugins& host, const std::wstring& mainDirectory) {
  mixer::Mixer* mixer = mixer::findMixer(host);
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  xml::Xml* xml = xml::findXml(host);
  // Leaves before the file is touched, with both link lists empty.
  if (mixer == nullptr || desk == nullptr || xml == nullptr) return;
  const std::unique_ptr<xml::Document> document = xml->createDocument();
  document->load(clipboardConfigurationPath(mainDirectory, L"ClipboardLibraryLinks.xml"));
  const std::unique_ptr<xml::Node> root = document->findNode(std::wstring(L"ClipboardLibraryLinks"));

  std::vector<LinkDefinition> channelDefinitions, effectDefinitions;
  const std::unique_ptr<xml::Nodes> forChannels = definitionsWith(*root, L"StripTypes");
  for (std::int32_t i = 0; i < forChannels->getCount(); ++i)
    channelDefinitions.push_back(readLinkDefinition(*forChannels->getAt(i), L"StripTypes"));
  const std::unique_ptr<xml::Nodes> forEffects = definitionsWith(*root, L"EffectTypes");
  for (std::int32_t i = 0; i < forEffects->getCount(); ++i)
    effectDefinitions.push_back(readLinkDefinition(*forEffects->getAt(i), L"EffectTypes"));

  mixer::Channels& channels = mixer->channels();
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    // Channel and strip are paired by index alone, so both collections must be in the same order.
    virtualdesk::Strip& strip = desk->strips().getAt(i);
    for (const LinkDefinition& definition : channelDefinitions) {
      // On the heap because the button keeps the link's address: when the vector grows, only the
      // pointers move. A link that does not attach is destroyed at the end of this pass.
      auto link = std::make_unique<ClipboardLibraryChannelLink>(definition, *this);
      if (link->attach(channels.getAt(i), strip.buttons())) channelLinks_.push_back(std::move(link));
    }
  }
  mixer::Effects& effects = mixer->effects();
  for (std::size_t i = 0; i < effects.getCount(); ++i) {
    virtualdesk::Effect& deskEffect = desk->effects().getAt(i);
    for (const LinkDefinition& definition : effectDefinitions) {
      auto link = std::make_unique<ClipboardLibraryEffectLink>(definition, *this);
      if (link->attach(effects.getAt(i), deskEffect.getAttributes(), deskEffect.buttons()))
        effectLinks_.push_back(std::move(link));
    }
  }
}

void ClipboardLibraryLinks::applyEntryToEffect(const std::string& entry, mixer::Effect& effect) {
  entries_.pasteEffect(effect, entry);
}

void ClipboardLibraryLinks::applyEntryToChannel(const std::string& entry, mixer::Channel& channel) {
  entries_.pasteChannel(channel, entry);
}

}  // namespace clipboard
