// The paste operations of an entry: its values written onto the live mixer,
// each write told to the grouping service of the target so that link
// partners and ganged items follow.

#include <memory>
#include <string>

#include "ClipboardTree.h"
#include "HashLookupAccess.h"
#include "channelgrouping/ChannelGrouping.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/PathPlaceholders.h"

namespace clipboard {

class ClipboardEntryImpl::Paste {
 public:
  explicit Paste(const ClipboardEntryImpl& entry) : entry_(entry), services_(entry.services_) {}

  // Whether the entry's "Type" (when it has one) lets the channel half onto
  // the channel; zelk::NotFoundException when the channel lacks "Type".
  bool channelGuard(const mixer::Channel& channel) const { return guard("Type", channel.getAttributes()); }
  bool effectGuard(const mixer::Effect& effect) const { return guard("EffectType", effect.getAttributes()); }

  // The entry's values of functions and of the item itself onto the target.
  template <class Target>
  void functionValues(Target& target, channelgrouping::LinkGrouping<Target>* grouping) {
    forEachValue([&](const zelk::Attributes& value) {
      if (!value.contains("Channel")) write(target, grouping, value, utf8(value, "Parameter"));
    });
  }

  // The contributions onto the channels that made them, "%channel%" in the
  // parameter names becoming the pasted channel's name.
  void channelValues(const std::string& channelName, mixer::Channels& channels,
                     channelgrouping::ChannelGrouping* grouping) {
    forEachValue([&](const zelk::Attributes& value) {
      const zelk::Attribute* source = value.lookup("Channel");
      if (source == nullptr) return;
      mixer::Channel* channel = channels.lookup(plat::toUtf8(source->getValueAsString()));
      if (channel == nullptr) return;
      std::string parameter = utf8(value, "Parameter");
      zelk::replacePlaceholder(parameter, channelName, zelk::kPlaceholderChannel);
      write(*channel, grouping, value, parameter);
    });
  }

  channelgrouping::ChannelGrouping* channelGrouping() const {
    return services_ != nullptr && services_->grouping != nullptr ? services_->grouping->channelGrouping() : nullptr;
  }
  channelgrouping::EffectGrouping* effectGrouping() const {
    return services_ != nullptr && services_->grouping != nullptr ? services_->grouping->effectGrouping() : nullptr;
  }

 private:
  static std::string utf8(const zelk::Attributes& value, const char* name) {
    return plat::toUtf8(value.find(name).getValueAsString());
  }

  bool guard(const char* name, const zelk::Attributes& target) const {
    const zelk::Attribute* required = entry_.getAttributes().lookup(name);
    return required == nullptr || target.find("Type").getValueAsString() == required->getValueAsString();
  }

  template <class F>
  void forEachValue(F&& f) const {
    const std::unique_ptr<zelk::DynamicCollectionConstIterator<ClipboardValue>> it(entry_.values().iterator());
    for (; !it->atEnd(); it->next())
      f(it->current()->getAttributes());
  }

  // A value addresses a parameter's attribute by function, parameter and
  // attribute name, or the target's own attribute when its function is
  // empty; a level the target lacks skips the value.
  template <class Target>
  void write(Target& target, channelgrouping::LinkGrouping<Target>* grouping, const zelk::Attributes& value,
             const std::string& parameterName) {
    const std::string function = utf8(value, "Function");
    const std::string attributeName = utf8(value, "Attribute");
    zelk::Attribute* attribute = nullptr;
    if (function.empty()) {
      attribute = target.getAttributes().lookup(attributeName);
    } else if (mixer::Function* f = target.functions().lookup(function)) {
      if (mixer::Parameter* parameter = f->parameters().lookup(parameterName))
        attribute = parameter->getAttributes().lookup(attributeName);
    }
    if (attribute == nullptr || !assign(*attribute, value.find("Value"), function, parameterName, attributeName))
      return;
    if (grouping != nullptr) grouping->assignToLinked(target, *attribute, function, parameterName, attributeName);
  }

  // A stored text is converted for the attribute (an item reference through
  // the hash service); a value copied from the live tree is assigned as it
  // is. What the attribute cannot take is skipped, traced once a paste.
  bool assign(zelk::Attribute& attribute, const zelk::Attribute& value, const std::string& function,
              const std::string& parameter, const std::string& name) {
    try {
      if (value.getType() != zelk::kTypeString)
        attribute.assign(value);
      else if (attribute.getType() == zelk::kTypeItemReference)
        attribute.setValue(services_ != nullptr && services_->hashes != nullptr
                               ? services_->hashes->referenceOf(value.getValueAsString())
                               : zelk::ItemReference());
      else
        attribute.setValueFromText(value.getValueAsString());
      return true;
    } catch (const zelk::BadType&) {
      if (!traced_) {
        traced_ = true;
        plat::debugOutput(L"Clipboard: \"" + plat::fromUtf8(entry_.getName()) + L"\" pasted nothing into " +
                          plat::fromUtf8(function + "|" + parameter + "|" + name) +
                          L", which cannot take the value (further such values skipped too)\n");
      }
      return false;
    }
  }

  const ClipboardEntryImpl& entry_;
  const ClipboardServices* services_;
  bool traced_ = false;
};

// Every guard a paste needs is read before its first write, so a target
// without "Type" leaves nothing half pasted.

bool ClipboardEntryImpl::pasteAll(mixer::Channel& channel, mixer::Effect& effect, mixer::Channels& channels) {
  Paste paste(*this);
  const bool channelPasses = paste.channelGuard(channel);
  const bool effectPasses = paste.effectGuard(effect);
  if (channelPasses) {
    paste.functionValues(channel, paste.channelGrouping());
    paste.channelValues(channel.getName(), channels, paste.channelGrouping());
  }
  if (effectPasses) paste.functionValues(effect, paste.effectGrouping());
  return channelPasses && effectPasses;
}

bool ClipboardEntryImpl::pasteChannelAndSources(mixer::Channel& channel, mixer::Channels& channels) {
  Paste paste(*this);
  if (!paste.channelGuard(channel)) return false;
  paste.functionValues(channel, paste.channelGrouping());
  paste.channelValues(channel.getName(), channels, paste.channelGrouping());
  return true;
}

bool ClipboardEntryImpl::pasteChannelAndEffect(mixer::Channel& channel, mixer::Effect& effect) {
  Paste paste(*this);
  const bool channelPasses = paste.channelGuard(channel);
  const bool effectPasses = paste.effectGuard(effect);
  if (channelPasses) paste.functionValues(channel, paste.channelGrouping());
  if (effectPasses) paste.functionValues(effect, paste.effectGrouping());
  return channelPasses && effectPasses;
}

bool ClipboardEntryImpl::pasteEffect(mixer::Effect& effect) {
  Paste paste(*this);
  if (!paste.effectGuard(effect)) return false;
  paste.functionValues(effect, paste.effectGrouping());
  return true;
}

bool ClipboardEntryImpl::pasteChannel(mixer::Channel& channel) {
  Paste paste(*this);
  if (!paste.channelGuard(channel)) return false;
  paste.functionValues(channel, paste.channelGrouping());
  return true;
}

}  // namespace clipboard
