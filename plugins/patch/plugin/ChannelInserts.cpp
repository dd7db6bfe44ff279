#include "ChannelInserts.h"

#include "PatchPointImpl.h"
#include "PatchPointTypesImpl.h"
#include "mixer/Mixer.h"
#include "zelk/ExceptionImpl.h"

namespace patch {

namespace channelinserts {

const std::wstring& ownContext() {
  static const std::wstring context = L"ChannelInsertConfig";
  return context;
}

constexpr std::int32_t kOwnLongContext = 100;

bool isOwnLong(const zelk::Attribute& context) {
  return context.getType() == zelk::kTypeLong && context.getValueAsLong() == kOwnLongContext;
}

zelk::Attribute& attributeOf(zelk::GenericItem& item, const char* name) { return item.getAttributes().find(name); }

zelk::GenericItem* referenced(const zelk::GenericItem& item, const char* name) {
  const zelk::Attribute* attribute = item.getAttributes().lookup(name);
  return attribute != nullptr ? attribute->getValueAsItemReference().getItem() : nullptr;
}

}  // namespace channelinserts

using channelinserts::attributeOf;

ChannelInsertConfig::ChannelInsertConfig(ChannelInsertConfigs& owner, mixer::Channel& channel,
                                         zelk::Attribute& sendConnect, zelk::Attribute& returnConnect,
                                         InsertPoolService& pool)
    : owner_(owner), channel_(channel), sendConnect_(sendConnect), returnConnect_(returnConnect), pool_(pool) {
  mixer::Parameters& insert = channel.functions().find("Insert").parameters();
  zelk::GenericItem& config = insert.find("Config");
  width_ = &attributeOf(channel, "Width");
  currentExtended_ = &attributeOf(config, "CurrentExtended");
  current_ = &attributeOf(config, "Current");
  currentLabel_ = &attributeOf(config, "Current Label");
  leg_ = &attributeOf(config, "Leg");
  type_ = &attributeOf(config, "Type");
  deviceName_ = &attributeOf(config, "DeviceName");
  onOff_ = &attributeOf(insert.find("On/Off"), "AudioValue");
  lastWidth_ = width_->getValueAsLong();
  current_->addEventSink(this);
  currentExtended_->addEventSink(this);
  width_->addEventSink(this);
}

ChannelInsertConfig::~ChannelInsertConfig() {
  current_->removeEventSink(this);
  currentExtended_->removeEventSink(this);
  width_->removeEventSink(this);
}

void ChannelInsertConfig::setCurrent(std::int32_t number) {
  current_->setValue(number < 33 ? number : 0, zelk::Attribute::Value(channelinserts::ownContext()));
}

void ChannelInsertConfig::describe(const std::string& type, const std::string& leg, const std::string& device) {
  type_->setValue(wideText(type));
  leg_->setValue(wideText(leg));
  deviceName_->setValue(wideText(device));
}

void ChannelInsertConfig::setCurrentLabel(const std::string& text) { currentLabel_->setValue(wideText(text)); }

void ChannelInsertConfig::takeInsert(std::int32_t number, const std::string& type, const std::string& leg,
                                     const std::string& device) {
  currentExtended_->removeEventSink(this);
  try {
    currentExtended_->setValue(number, zelk::Attribute::Value(channelinserts::kOwnLongContext));
    setCurrent(number);
    describe(type, leg, device);
    updateLabel(number);
    applySend(number);
    applyReturn(number);
    pool_.updateUsage(insertIndex_, number);
    insertIndex_ = number;
  } catch (...) {
    currentExtended_->addEventSink(this);
    throw;
  }
  currentExtended_->addEventSink(this);
}

void ChannelInsertConfig::clearInsert() {
  currentExtended_->setValue(std::int32_t{0});
  describe({}, {}, {});
  setCurrentLabel({});
  sendConnect_.setValue(zelk::ItemReference());
  returnConnect_.setValue(zelk::ItemReference());
}

void ChannelInsertConfig::updateLabel(std::int32_t number) {
  Insert* entry = number > 0 ? pool_.find(number) : nullptr;
  setCurrentLabel(entry != nullptr ? entry->label() : std::string());
}

void ChannelInsertConfig::applySend(std::int32_t number) {
  sendConnect_.setValue(zelk::ItemReference());
  Insert* entry = number > 0 ? pool_.find(number) : nullptr;
  if (entry == nullptr) {
    return;
  }
  sendConnect_.setValue(entry->isEffect() ? entry->inPoint(leg()) : entry->sendPoint());
}

void ChannelInsertConfig::applyReturn(std::int32_t number) {
  Insert* entry = number > 0 ? pool_.find(number) : nullptr;
  if (entry == nullptr) {
    returnConnect_.setValue(zelk::ItemReference());
    return;
  }
  if (entry->isExternal()) {
    returnConnect_.setValue(entry->returnPoint());
    return;
  }
  const zelk::ItemReference target = entry->isEffect() ? entry->outPoint(leg()) : entry->returnPoint();
  if (mixer::Function* input = channel_.functions().lookup("Input")) {
    bool patchedAsInput = false;
    for (const char* name : {"Input1", "Input2"}) {
      if (mixer::Parameter* parameter = input->parameters().lookup(name)) {
        const zelk::Attribute* value = parameter->getAttributes().lookup("Value");
        patchedAsInput = patchedAsInput || (value != nullptr && value->getValueAsItemReference() == target);
      }
    }
    if (patchedAsInput) {
      if (entry->isEffect()) {
        owner_.disconnectReverixOutput(entry->deviceName(), leg());
      } else {
        owner_.disconnectDynamicEQOutput(entry->deviceName());
      }
    }
  }
  returnConnect_.setValue(target);
}

void ChannelInsertConfig::refreshConnections(Insert& entry) {
  sendConnect_.setValue(zelk::ItemReference());
  if (entry.isEffect()) {
    sendConnect_.setValue(entry.inPoint(leg()));
    returnConnect_.setValue(entry.outPoint(leg()));
  } else {
    sendConnect_.setValue(entry.sendPoint());
    returnConnect_.setValue(entry.returnPoint());
  }
}

void ChannelInsertConfig::copyOnOff(ChannelInsertConfig& other) { onOff_->setValue(other.onOff_->getValueAsLong()); }

bool ChannelInsertConfig::isFirst() { return ChannelInsertConfigs::firstAttachedChannel(channel_) == &channel_; }

void ChannelInsertConfig::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  try {
    if (&attribute == current_) {
      if (context.getType() == zelk::kTypeString && context.getValueAsString() == channelinserts::ownContext()) {
        return;
      }
      currentExtended_->setValue(current_->getValueAsLong());
    } else if (&attribute == currentExtended_) {
      currentExtendedChanged(currentExtended_->getValueAsLong(), context);
    } else if (&attribute == width_) {
      widthChanged(width_->getValueAsLong());
    }
  } catch (...) {
    tracePatch(L"the insert of the channel '" + wideText(channel_.getName()) + L"' did not follow a change: " +
               currentFailureText());
  }
}

void ChannelInsertConfig::currentExtendedChanged(std::int32_t selected, const zelk::Attribute& context) {
  bool valid = true;
  if (selected != 0 && !pool_.contains(selected)) {
    selected = 0;
    valid = false;
  }
  if (!owner_.hasLinkedConfig(channel_)) {
    return;
  }
  if (selected != insertIndex_ && valid) {
    if (owner_.isRecallingSnapshot() && owner_.busFormatChanging() && selected != 0 && pool_.find(selected)->isUsed()) {
      current_->setValue(std::int32_t{0});
      return;
    }
    if (!updateDescription(selected)) {
      return;
    }
    updateLabel(selected);
    applySend(selected);
    applyReturn(selected);
    pool_.updateUsage(insertIndex_, selected);
    insertIndex_ = selected;
    setCurrent(selected);
  } else if (selected == 0 && channelinserts::isOwnLong(context)) {
    updateDescription(0);
    updateLabel(0);
    pool_.updateUsage(insertIndex_, 0);
    insertIndex_ = 0;
    setCurrent(0);
  } else {
    setCurrent(selected);
  }
}

void ChannelInsertConfig::widthChanged(std::int32_t width) {
  const std::int32_t last = lastWidth_;
  lastWidth_ = width;
  if (owner_.isRecallingSnapshot()) {
    return;
  }
  const std::string effectName = narrowText(attributeOf(channel_, "InsertedEffectName").getValueAsString());
  Insert* entry = insertIndex_ > 0 ? pool_.find(insertIndex_) : nullptr;
  if (last == 1 && width == 2) {
    const bool first = isFirst();
    const std::string ownLeg = first ? "Left" : "Right";
    const std::string partnerLeg = first ? "Right" : "Left";
    if (effectName.empty()) {
      if (entry == nullptr) {
        return;
      }
      if (!entry->isExternal()) {
        currentExtended_->setValue(std::int32_t{0});
      } else if (entry->isLinked()) {
        ChannelInsertConfig* partner = owner_.getLinkedChannelInsertConfig(channel_).first;
        partner->takeInsert(first ? insertIndex_ + 1 : insertIndex_ - 1, "Insert", {}, {});
      }
    } else if (effectName.find("DynamicEQ") == std::string::npos) {
      ChannelInsertConfig* partner = owner_.getLinkedChannelInsertConfig(channel_).first;
      if (insertIndex_ < 1) {
        takeInsert(partner->insertIndex(), "Effect", ownLeg, effectName);
        copyOnOff(*partner);
      } else if (entry != nullptr && entry->isEffect()) {
        if (effectName == entry->deviceName()) {
          partner->takeInsert(insertIndex_, "Effect", partnerLeg, entry->deviceName());
          partner->copyOnOff(*this);
        } else {
          takeInsert(partner->insertIndex(), "Effect", ownLeg, effectName);
          copyOnOff(*partner);
        }
      }
    } else {
      ChannelInsertConfig* partner = owner_.getLinkedChannelInsertConfig(channel_).first;
      if (entry != nullptr && entry->isDynamicEQ() && entry->isLinked()) {
        const std::int32_t pair = first ? insertIndex_ + 1 : insertIndex_ - 1;
        Insert* other = pool_.find(pair);
        const std::string device = other != nullptr ? other->deviceName() : std::string();
        if (effectName == entry->deviceName()) {
          partner->takeInsert(pair, "DynamicEQ", {}, device);
          partner->copyOnOff(*this);
        } else {
          takeInsert(pair, "DynamicEQ", {}, device);
          copyOnOff(*partner);
        }
      }
    }
  } else if (last == 1 && width == 0) {
    if (effectName.empty() && entry != nullptr && !entry->isExternal()) {
      currentExtended_->setValue(std::int32_t{0}, zelk::Attribute::Value(channelinserts::kOwnLongContext));
    }
  } else if ((last == 0 || last == 1) && width == 1) {
    if (entry != nullptr && (entry->isEffect() || entry->isLinked())) {
      currentExtended_->setValue(std::int32_t{0}, zelk::Attribute::Value(channelinserts::kOwnLongContext));
    }
  }
}

bool ChannelInsertConfig::updateDescription(std::int32_t number) {
  owner_.releaseOthers(number, channel_);
  Insert* entry = pool_.find(number != 0 ? number : insertIndex_);
  if (number == 0 && insertIndex_ == 0) {
    entry = nullptr;
  }
  const bool linkedChannel = ChannelInsertConfigs::isLinkedChannel(channel_);
  if (entry != nullptr && entry->isLinked()) {
    if (linkedChannel) {
      const auto [partner, second] = owner_.getLinkedChannelInsertConfig(channel_);
      leg_->setValue(std::wstring());
      deviceName_->setValue(std::wstring());
      if (number != 0) {
        if (!second && number % 2 == 0) {
          // The first channel of a pair takes the odd entry of a linked pair.
          currentExtended_->setValue(number - 1);
          return false;
        }
        const std::int32_t pair = second ? number - 1 : number + 1;
        if (entry->isDynamicEQ()) {
          type_->setValue(std::wstring(L"DynamicEQ"));
          deviceName_->setValue(wideText(entry->deviceName()));
          Insert* other = pool_.find(pair);
          partner->takeInsert(pair, "DynamicEQ", {}, other != nullptr ? other->deviceName() : std::string());
        } else {
          type_->setValue(std::wstring(L"Insert"));
          partner->takeInsert(pair, "Insert", {}, {});
        }
      } else {
        type_->setValue(std::wstring());
        partner->takeInsert(0, {}, {}, {});
      }
    } else if (entry->isDynamicEQ() && number != 0) {
      describe("DynamicEQ", {}, entry->deviceName());
    } else {
      describe(number != 0 ? "Insert" : "", {}, {});
    }
    return true;
  }
  Insert* old = insertIndex_ != 0 ? pool_.find(insertIndex_) : nullptr;
  if (old != nullptr && (old->isLinked() || old->isEffect()) && linkedChannel && number != 0 &&
      !(entry != nullptr && entry->isEffect())) {
    owner_.getLinkedChannelInsertConfig(channel_).first->takeInsert(0, {}, {}, {});
  }
  if (entry == nullptr) {
    describe(number != 0 ? "Insert" : "", {}, {});
  } else if (entry->isEffect() && linkedChannel) {
    const auto [partner, second] = owner_.getLinkedChannelInsertConfig(channel_);
    if (number != 0) {
      describe("Effect", second ? "Right" : "Left", entry->deviceName());
      partner->takeInsert(number, "Effect", second ? "Left" : "Right", entry->deviceName());
    } else {
      describe({}, {}, {});
      partner->takeInsert(0, {}, {}, {});
    }
  } else if (entry->isEffect()) {
    if (number == 0) {
      describe({}, {}, {});
    } else {
      entry->disconnectEffectPoints();
      describe("Effect", "Left", entry->deviceName());
    }
  } else if (entry->isDynamicEQ()) {
    describe(number == 0 ? "" : "DynamicEQ", {}, number == 0 ? std::string() : entry->deviceName());
  } else {
    describe(number != 0 ? "Insert" : "", {}, {});
  }
  return true;
}

ChannelInsertConfigs::ChannelInsertConfigs(mixer::Channels& channels, PatchPointTypes& types, InsertPoolService& pool,
                                           zelk::Attribute& snapshotRecall, zelk::Attribute& busFormat,
                                           zelk::Attribute& originalBusFormat)
    : types_(types), snapshotRecall_(snapshotRecall), busFormat_(busFormat), originalBusFormat_(originalBusFormat) {
  PatchPointsImpl& sends = patchPointsOf(types_, "Insert Send");
  PatchPointsImpl& returns = patchPointsOf(types_, "Insert Return");
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    mixer::Channel& channel = channels.getAt(i);
    if (!channel.functions().contains("Insert")) {
      continue;
    }
    const std::string& name = channel.getName();
    if (!sends.contains(name) || !returns.contains(name)) {
      tracePatch(L"the channel '" + wideText(name) + L"' has no insert send or return point: no insert for it");
      continue;
    }
    try {
      configs_.push_back(std::make_unique<ChannelInsertConfig>(*this, channel, attributeOf(sends.get(name), "Connect"),
                                                               attributeOf(returns.get(name), "Connect"), pool));
    } catch (const zelk::NotFoundException&) {
      tracePatch(L"the channel '" + wideText(name) + L"' lacks an insert attribute: " + currentFailureText());
    }
  }
}

zelk::GenericItem* ChannelInsertConfigs::firstAttachedChannel(zelk::GenericItem& channel) {
  zelk::GenericItem* first = &channel;
  // A chain never holds more channels than a mixer; the bound guards a loop.
  for (int steps = 0; steps < 1024; ++steps) {
    zelk::GenericItem* last = channelinserts::referenced(*first, "Last Attached Channel");
    if (last == nullptr || last == first) {
      break;
    }
    first = last;
  }
  return first;
}

bool ChannelInsertConfigs::isLinkedChannel(const zelk::GenericItem& channel) {
  const zelk::Attribute* linkType = channel.getAttributes().lookup("Link Type");
  return channel.getName() != "Mix C" && linkType != nullptr && linkType->getValueAsLong() != 0;
}

ChannelInsertConfig* ChannelInsertConfigs::configOf(const std::string& channelName) {
  for (const auto& config : configs_) {
    if (config->channel().getName() == channelName) {
      return config.get();
    }
  }
  return nullptr;
}

std::pair<ChannelInsertConfig*, bool> ChannelInsertConfigs::getLinkedChannelInsertConfig(mixer::Channel& channel) {
  zelk::GenericItem* first = firstAttachedChannel(channel);
  const bool second = first != &channel;
  zelk::GenericItem* partner = second ? first : channelinserts::referenced(channel, "Next Attached Channel");
  for (const auto& config : configs_) {
    if (partner != nullptr && &config->channel() == partner) {
      return {config.get(), second};
    }
  }
  zelk::detail::throwNotFound("getLinkedChannelInsertConfig found no matching channel for " + channel.getName() +
                              " - rootChannel: " + first->getName() +
                              ", linkedChannel: " + (partner != nullptr ? partner->getName() : "isNull!!"));
}

bool ChannelInsertConfigs::hasLinkedConfig(mixer::Channel& channel) {
  if (!isLinkedChannel(channel)) {
    return true;
  }
  try {
    getLinkedChannelInsertConfig(channel);
    return true;
  } catch (const zelk::NotFoundException&) {
    return false;
  }
}

void ChannelInsertConfigs::releaseOthers(std::int32_t number, mixer::Channel& channel) {
  if (number <= 0) {
    return;
  }
  for (const auto& config : configs_) {
    mixer::Channel& other = config->channel();
    if (&other == &channel || config->insertIndex() != number) {
      continue;
    }
    if (channelinserts::referenced(other, "Last Attached Channel") != &channel &&
        channelinserts::referenced(other, "Next Attached Channel") != &channel) {
      config->clearInsert();
    }
  }
}

void ChannelInsertConfigs::disconnectReverixOutput(const std::string& device, const std::string& leg) {
  std::string upper = leg;
  for (char& c : upper) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  PatchPointsImpl& points = patchPointsOf(types_, "Reverix Output");
  const std::string name = "RVX " + device + "|" + upper;
  if (points.contains(name)) {
    points.get(name).disconnect();
  }
}

void ChannelInsertConfigs::disconnectDynamicEQOutput(const std::string& device) {
  PatchPointsImpl& points = patchPointsOf(types_, "DynamicEQ Output");
  if (points.contains(device)) {
    points.get(device).disconnect();
  }
}

void ChannelInsertConfigs::clearAll() {
  for (const auto& config : configs_) {
    config->clearInsert();
  }
}

void ChannelInsertConfigs::insertLabelChanged(Insert& entry) {
  for (const auto& config : configs_) {
    if (config->insertIndex() == entry.number()) {
      config->setCurrentLabel(entry.label());
    }
  }
}

void ChannelInsertConfigs::insertPatchChanged(Insert& entry) {
  for (const auto& config : configs_) {
    if (config->insertIndex() == entry.number()) {
      config->refreshConnections(entry);
    }
  }
}

}  // namespace patch
