/*
 * Keeps copies of watched attribute values in lists that match the order of adding, and tells
 * listeners when one changes. Each add call appends the value and the attribute together, so the
 * position WatchedAttributes finds for a changed attribute is also the index of its value. A
 * change updates the stored value first and then notifies, so a listener can read the whole list
 * at once. The recall-scope collector also updates the scope set it shares with others.
 */
#include "ChannelScopeCollectors.h"

#include <algorithm>

#include "zelk/HandlerGuard.h"

namespace channelscope {

// The attributes are held as plain pointers and must still exist here.
WatchedAttributes::~WatchedAttributes() {
  for (zelk::Attribute* attribute : attributes_)
    attribute->removeEventSink(&sink_);
}

void WatchedAttributes::watch(zelk::Attribute& attribute) {
  attributes_.push_back(&attribute);
  attribute.addEventSink(&sink_);
}

// Compares addresses, not values: two attributes with equal contents stay distinct.
std::ptrdiff_t WatchedAttributes::find(const zelk::Attribute& attribute) const {
  const auto found = std::find(attributes_.begin(), attributes_.end(), &attribute);
  return found == attributes_.end() ? -1 : found - attributes_.begin();
}

void NameAttributes::add(zelk::Attribute& attribute) {
  texts_.push_back(attribute.getValueAsString());
  watched_.watch(attribute);
}

void NameAttributes::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ChannelScope", L"a changed name was not shown", [&] {
    const std::ptrdiff_t at = watched_.find(attribute);
    // The check comes before the cast, since -1 would turn into a huge index.
    if (at >= 0) texts_[static_cast<std::size_t>(at)] = attribute.getValueAsString();
    // Calls whichever listener operation the collector was constructed with.
    if (listener_ != nullptr) (listener_->*notify_)();
  });
}

void BusTypeAttributes::add(zelk::Attribute& attribute) {
  values_.push_back(attribute.getValueAsLong());
  watched_.watch(attribute);
}

void BusTypeAttributes::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ChannelScope", L"a changed bus type was not shown", [&] {
    const std::ptrdiff_t at = watched_.find(attribute);
    if (at >= 0) values_[static_cast<std::size_t>(at)] = attribute.getValueAsLong();
    if (listener_ != nullptr) listener_->busTypesChanged();
    if (global_ != nullptr) global_->bayBusTypesChanged();
  });
}

// Link type 2 and unknown values give 0. For example, 1 becomes 2, while 3 and 4 keep their
// numbers.
std::int32_t ChannelLinkAttributes::code(std::int32_t linkType) {
  switch (linkType) {
    case 0:
      return 1;
    case 1:
      return 2;
    case 3:
      return 3;
    case 4:
      return 4;
    default:
      return 0;
  }
}

void ChannelLinkAttributes::addChannel(zelk::Attribute& attribute) {
  channelCodes_.push_back(code(attribute.getValueAsLong()));
  channels_.watch(attribute);
}

void ChannelLinkAttributes::addBus(zelk::Attribute& attribute) {
  busCodes_.push_back(code(attribute.getValueAsLong()));
  buses_.watch(attribute);
}

void ChannelLinkAttributes::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ChannelScope", L"a changed link was not shown", [&] {
    const std::ptrdiff_t channel = channels_.find(attribute);
    if (channel >= 0) channelCodes_[static_cast<std::size_t>(channel)] = code(attribute.getValueAsLong());
    const std::ptrdiff_t bus = buses_.find(attribute);
    if (bus >= 0) busCodes_[static_cast<std::size_t>(bus)] = code(attribute.getValueAsLong());
    // The codes are already stored by now, so they stay current even while no listener is set.
    if (listener_ == nullptr) return;
    if (channel >= 0) listener_->channelLinksChanged();
    if (bus >= 0) listener_->busLinksChanged();
  });
}

// Takes the starting value into the list but leaves the scope set alone; only a later change
// touches the set.
void ChannelScopeAttributes::addChannel(zelk::Attribute& attribute, mixer::Channel& channel) {
  channelValues_.push_back(attribute.getValueAsLong());
  pairs_.emplace_back(&attribute, &channel);
  channels_.watch(attribute);
}

void ChannelScopeAttributes::addBus(zelk::Attribute& attribute, mixer::Channel& channel) {
  busValues_.push_back(attribute.getValueAsLong());
  pairs_.emplace_back(&attribute, &channel);
  buses_.watch(attribute);
}

// Example: when the switch of the third bus goes to 0, its channel leaves the scope set,
// busValues_[2] becomes 0, and then busScopesChanged and bayBusScopesChanged are called.
void ChannelScopeAttributes::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ChannelScope", L"a changed recall scope was not shown", [&] {
    const std::int32_t value = attribute.getValueAsLong();
    // Channels and buses share this one list of pairs, so the lookup works for both kinds.
    const auto pair = std::find_if(pairs_.begin(), pairs_.end(),
                                   [&attribute](const auto& entry) { return entry.first == &attribute; });
    if (pair != pairs_.end()) {
      // The set ignores a repeated insert or erase, so several collectors may report the same
      // channel. A value other than 1 or 0 leaves the set unchanged but is still stored in the
      // lists below.
      if (value == 1) scopeSet_.insert(pair->second);
      if (value == 0) scopeSet_.erase(pair->second);
    }
    const std::ptrdiff_t channel = channels_.find(attribute);
    if (channel >= 0) channelValues_[static_cast<std::size_t>(channel)] = value;
    const std::ptrdiff_t bus = buses_.find(attribute);
    if (bus >= 0) busValues_[static_cast<std::size_t>(bus)] = value;
    // Notification waits until the set and both lists are updated, so no listener sees them
    // disagree over this change.
    if (channel >= 0) {
      if (listener_ != nullptr) listener_->channelScopesChanged();
      if (global_ != nullptr) global_->bayChannelScopesChanged();
    }
    if (bus >= 0) {
      if (listener_ != nullptr) listener_->busScopesChanged();
      if (global_ != nullptr) global_->bayBusScopesChanged();
    }
  });
}

}  // namespace channelscope
