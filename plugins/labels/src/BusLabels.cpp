#include "BusLabels.h"

#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace labels {

namespace {

// The words of the bus types 0 to 2: long form, short form.
constexpr const char* kBusTypeWords[3][2] = {{"Aux ", "Aux "}, {"Group ", "Grp "}, {"Matrix ", "Mtx "}};

bool isWordedBusType(std::int32_t type) { return type >= 0 && type <= 2; }

}  // namespace

BusLabels::BusLabels(mixer::Channel& channel, virtualdesk::Strip& strip, bool linkedForm, zelk::Attribute* expandedMode,
                     std::size_t chainLimit)
    : ChannelLabels(channel, strip), linkedForm_(linkedForm), expandedMode_(expandedMode), chainLimit_(chainLimit) {
  try {
    zelk::Attribute& type =
        channel.functions().find("Bus").parameters().find("Type").getAttributes().find("AudioValue");
    zelk::Attribute& width = channel.getAttributes().find("Width");
    type_ = &type;
    type_->addEventSink(this);
    cachedType_ = type_->getValueAsLong();
    width_ = &width;
    width_->addEventSink(this);
    applyDefaultLabels(channel.getName());
    // A short label equal to the name the base wrote (a master's, a bus of
    // type 3) changed nothing, so nobody told the strip.
    updateStripDisplay();
  } catch (const zelk::NotFoundException&) {
    // The base defaults stay.
  }
}

BusLabels::~BusLabels() {
  if (type_ != nullptr) type_->removeEventSink(this);
  if (width_ != nullptr) width_->removeEventSink(this);
}

mixer::Channel& BusLabels::firstOfChain() const { return *firstAttachedChannel(&channel_, chainLimit_); }

std::string BusLabels::label(std::int32_t type, bool useFirst, bool longForm) const {
  const std::string& name = (useFirst ? firstOfChain() : channel_).getName();
  const std::size_t bus = name.find(" Bus");
  if (bus == std::string::npos) return name;
  const std::string number = name.substr(0, bus);
  if (isWordedBusType(type)) return kBusTypeWords[type][longForm ? 0 : 1] + number;
  if (type == 3) return channel_.getName();
  return number;
}

std::string BusLabels::expandedShortLabel(std::int32_t type, bool useFirst) const {
  const bool expanded = !isFirstOfChain() && expandedMode_ != nullptr && expandedMode_->getValueAsLong() == 1;
  const std::string& name = (useFirst && expanded ? firstOfChain() : channel_).getName();
  const std::size_t bus = name.find(" Bus");
  if (bus == std::string::npos) return name;
  const std::string number = name.substr(0, bus);
  const std::string suffix = expanded ? "R" : "";
  if (isWordedBusType(type)) return (expanded ? std::string("Bus ") : kBusTypeWords[type][1]) + number + suffix;
  if (type == 3) return channel_.getName();
  return number + suffix;
}

void BusLabels::applyDefaultLabels(const std::string&) {
  const std::wstring label = labelText(longLabel(cachedType_, linkedForm_));
  writeDefaults(label, label, labelText(shortLabel(cachedType_, linkedForm_)));
  updateLinkedShortLabel();
}

void BusLabels::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Labels", L"a bus's labels did not follow a change", [&] { changed(attribute); });
}

void BusLabels::changed(zelk::Attribute& attribute) {
  if (isShortUserLabel(attribute)) {
    updateStripDisplay();
    return;
  }
  if (type_ == nullptr || width_ == nullptr) return;
  const std::int32_t oldType = cachedType_;
  cachedType_ = type_->getValueAsLong();
  relabel(oldType);
}

void BusLabels::relabel(std::int32_t oldType) {
  const std::int32_t newType = cachedType_;
  const std::string oldFixed = plat::toUtf8(fixedLabel());
  write(fixed_, labelText(longLabel(newType, linkedForm_)));

  // A text that is none of the defaults it could have had counts as the
  // user's own and stays; each label is written once.
  const std::string oldUser = plat::toUtf8(userLabel());
  const std::string userDefault = longLabel(newType, false);
  const bool userEdited = oldUser != longLabel(oldType, false) && oldUser != userDefault && oldUser != oldFixed;
  write(user_, labelText(userEdited ? oldUser : userDefault));

  const std::string oldShort = plat::toUtf8(shortUserLabel());
  const std::string oldShortDefault = shortLabel(oldType, false);
  const std::string newShortDefault = shortLabel(newType, false);
  const std::string shown = expandedShortLabel(newType, linkedForm_);
  // The linked default the label may still hold counts as a default too: a
  // channel linked at start holds the first channel's short label.
  const std::string previousLinked = linkedShortLabel_;
  updateLinkedShortLabel();
  const bool shortEdited = oldShort != oldShortDefault && oldShort != newShortDefault &&
                           oldShort != linkedShortLabel_ && oldShort != previousLinked;
  write(shortUser_, labelText(shortEdited ? oldShort : shown));
}

void BusLabels::updateLinkedShortLabel() {
  if (!isFirstOfChain()) linkedShortLabel_ = shortLabel(cachedType_, linkedForm_);
}

}  // namespace labels
