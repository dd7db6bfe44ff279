// The paste operations of an entry: its values written onto the live mixer,
// each write told to the grouping service of the target so that link
// partners and ganged items follow.

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "ClipboardTree.h"
#include "HashLookupAccess.h"
#include "channelgrouping/ChannelGrouping.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/PathPlaceholders.h"

namespace clipboard {

namespace {

// Narrow forms of the wide names a paste meets, made once each while they
// recur: the values of a parameter follow each other, and their attributes'
// names repeat. A form handed out stays valid for the paste's life.
class Names {
 public:
  const std::string& of(const std::wstring& wide) {
    std::size_t looked = 0;
    for (auto it = names_.rbegin(); it != names_.rend() && looked < 8; ++it, ++looked)
      if (it->first == wide) return it->second;
    return names_.emplace_back(wide, plat::toUtf8(wide)).second;
  }

 private:
  std::deque<std::pair<std::wstring, std::string>> names_;
};

// The attribute of a target a value addresses, remembering the function and
// parameter of the value before (values of one parameter follow each other).
template <class Target>
class Resolver {
 public:
  explicit Resolver(Target& target) : target_(target) {}

  // The target's own attribute for an empty function; else the attribute of
  // the function's parameter; null when a level is missing. The names are
  // a paste's Names', valid while it runs.
  zelk::Attribute* find(const std::string& function, const std::string& parameter, const std::string& attribute) {
    if (function.empty()) return target_.getAttributes().lookup(attribute);
    if (function_ == nullptr || *function_ != function) {
      function_ = &function;
      functionItem_ = target_.functions().lookup(function);
      parameter_ = nullptr;
    }
    if (functionItem_ == nullptr) return nullptr;
    if (parameter_ == nullptr || *parameter_ != parameter) {
      parameter_ = &parameter;
      parameterItem_ = functionItem_->parameters().lookup(parameter);
    }
    return parameterItem_ != nullptr ? parameterItem_->getAttributes().lookup(attribute) : nullptr;
  }

  Target& target() { return target_; }

 private:
  Target& target_;
  // Names of the paste's Names.
  const std::string* function_ = nullptr;
  mixer::Function* functionItem_ = nullptr;
  const std::string* parameter_ = nullptr;
  mixer::Parameter* parameterItem_ = nullptr;
};

}  // namespace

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
    Resolver<Target> resolver(target);
    forEachValue([&](const ValueFields& value) {
      if (value.channel == nullptr) write(resolver, grouping, value, names_.of(value.parameter->getValueAsString()));
    });
  }

  // The contributions onto the channels that made them, "%channel%" in the
  // parameter names becoming the pasted channel's name.
  void channelValues(const std::string& channelName, mixer::Channels& channels,
                     channelgrouping::ChannelGrouping* grouping) {
    std::unique_ptr<Resolver<mixer::Channel>> resolver;
    Names parameters;  // the parameter texts with the placeholder replaced
    forEachValue([&](const ValueFields& value) {
      if (value.channel == nullptr) return;
      const std::string& source = names_.of(value.channel->getValueAsString());
      if (resolver == nullptr || resolver->target().getName() != source) {
        mixer::Channel* channel = channels.lookup(source);
        if (channel == nullptr) return;
        resolver = std::make_unique<Resolver<mixer::Channel>>(*channel);
      }
      std::wstring parameter = value.parameter->getValueAsString();
      std::string narrow = plat::toUtf8(parameter);
      zelk::replacePlaceholder(narrow, channelName, zelk::kPlaceholderChannel);
      write(*resolver, grouping, value, parameters.of(plat::fromUtf8(narrow)));
    });
  }

  channelgrouping::ChannelGrouping* channelGrouping() const {
    return services_ != nullptr && services_->grouping != nullptr ? services_->grouping->channelGrouping() : nullptr;
  }
  channelgrouping::EffectGrouping* effectGrouping() const {
    return services_ != nullptr && services_->grouping != nullptr ? services_->grouping->effectGrouping() : nullptr;
  }

 private:
  bool guard(const char* name, const zelk::Attributes& target) const {
    const zelk::Attribute* required = entry_.getAttributes().lookup(name);
    return required == nullptr || target.find("Type").getValueAsString() == required->getValueAsString();
  }

  // The fields of every value that has them all.
  template <class F>
  void forEachValue(F&& f) const {
    const std::unique_ptr<zelk::DynamicCollectionConstIterator<ClipboardValue>> it(entry_.values().iterator());
    for (; !it->atEnd(); it->next()) {
      const ValueFields fields = ClipboardValueImpl::fieldsOf(*it->current());
      if (fields.function != nullptr && fields.parameter != nullptr && fields.attribute != nullptr &&
          fields.value != nullptr)
        f(fields);
    }
  }

  // A value addresses a parameter's attribute by function, parameter and
  // attribute name, or the target's own attribute when its function is
  // empty; a level the target lacks skips the value.
  template <class Target>
  void write(Resolver<Target>& resolver, channelgrouping::LinkGrouping<Target>* grouping, const ValueFields& value,
             const std::string& parameterName) {
    const std::string& function = names_.of(value.function->getValueAsString());
    const std::string& attributeName = names_.of(value.attribute->getValueAsString());
    zelk::Attribute* attribute = resolver.find(function, parameterName, attributeName);
    if (attribute == nullptr || !assign(*attribute, *value.value, function, parameterName, attributeName)) return;
    if (grouping != nullptr)
      grouping->assignToLinked(resolver.target(), *attribute, function, parameterName, attributeName);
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
  Names names_;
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
