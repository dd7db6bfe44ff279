/*
 * Ties a core channel to a mixer channel and swaps assignments when the mixer's "Next Attached
 * Channel" changes. link makes the first assignment and registers the sinks; from then on
 * attributeChanged passes a change either to pair, which exchanges mixer channels between the
 * partner and the present holder through the shared registry, or to applyWidth. The attributes
 * belong to the mixer channels, so a switch to another channel and the destructor both have to
 * take the sink off again.
 */
#include "core/ChannelLink.h"

#include "platform/text.h"

namespace core {

namespace {

// Depth of the "Next Attached Channel" handlings under way: a handling may
// set another channel's link, which the mixer may answer at once.
int pairingDepth = 0;

// Counts a handling for as long as it is on the stack, so the early returns in pair lower the
// depth too. A nested handling goes from 1 to 2 and back, which keeps pairingInProgress true until
// the outermost one ends. A copy would lower the count without having raised it, hence the deleted
// copies.
class PairingScope {
 public:
  PairingScope() { ++pairingDepth; }
  ~PairingScope() { --pairingDepth; }
  PairingScope(const PairingScope&) = delete;
  PairingScope& operator=(const PairingScope&) = delete;
};

const char* const nextAttachedName = "Next Attached Channel";

}  // namespace

bool pairingInProgress() { return pairingDepth > 0; }

ChannelLink::ChannelLink(Channel& channel, ChannelRegistry& registry, ErrorLog logError)
    : channel_(channel), registry_(registry), logError_(std::move(logError)) {}

ChannelLink::~ChannelLink() {
  if (width_ != nullptr) width_->removeEventSink(this);
  if (nextAttached_ != nullptr) nextAttached_->removeEventSink(this);
}

void ChannelLink::link(mixer::Channel& mixerChannel, ChannelLink* partner) {
  if (mixerChannel.getAttributes().contains(nextAttachedName)) {
    takeMixerChannel(mixerChannel);
    partner_ = partner;
  }
  followWidth(mixerChannel);
}

void ChannelLink::takeMixerChannel(mixer::Channel& mixerChannel) {
  zelk::Attribute& nextAttached = mixerChannel.getAttributes().find(nextAttachedName);
  nextAttached.addEventSink(this);
  nextAttached_ = &nextAttached;
  assigned_ = &mixerChannel;
  registry_.record(mixerChannel, *this);
  channel_.showAssignedName(plat::widenBytes(mixerChannel.getName()));
}

void ChannelLink::followWidth(mixer::Channel& mixerChannel) {
  if (width_ != nullptr) width_->removeEventSink(this);
  // A null result stands for a channel without "Width"; applyWidth then leaves the right side as
  // it is.
  width_ = mixerChannel.getAttributes().lookup("Width");
  if (width_ != nullptr) width_->addEventSink(this);
}

void ChannelLink::applyWidth() {
  if (width_ == nullptr || right_ == nullptr) return;
  // The sense is inverted: a width of 0 writes 1, while a width of 25 writes 0.
  right_->setValue(std::int32_t{width_->getValueAsLong() == 0 ? 1 : 0});
}

void ChannelLink::assignMixerChannel(mixer::Channel& mixerChannel) {
  if (&mixerChannel == assigned_) return;
  followWidth(mixerChannel);
  if (nextAttached_ != nullptr) {
    nextAttached_->removeEventSink(this);
    nextAttached_ = nullptr;
  }
  if (mixerChannel.getAttributes().contains(nextAttachedName)) {
    zelk::Attribute& nextAttached = mixerChannel.getAttributes().find(nextAttachedName);
    nextAttached.addEventSink(this);
    nextAttached_ = &nextAttached;
    assigned_ = &mixerChannel;
    channel_.showAssignedName(plat::widenBytes(mixerChannel.getName()));
  }
  channel_.linkFunctions(mixerChannel);
  channel_.publishPatchSourceIds(mixerChannel);
  registry_.record(mixerChannel, *this);
  channel_.updateCoreValues();
}

void ChannelLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == nextAttached_) {
    pair(attribute);
  } else if (&attribute == width_) {
    applyWidth();
  }
}

void ChannelLink::pair(const zelk::Attribute& nextAttached) {
  PairingScope scope;
  zelk::GenericItem* item = nextAttached.getValueAsItemReference().getItem();
  if (item == nullptr) return;
  auto* attached = dynamic_cast<mixer::Channel*>(item);
  ChannelLink* holder = attached != nullptr ? registry_.find(*attached) : nullptr;
  if (holder == nullptr) {
    if (logError_)
      logError_(L"Trying to pair with channel '" + plat::widenBytes(item->getName()) + L"' which doesn't exist");
    return;
  }
  if (holder->assigned_ == nullptr) return;
  // The last channel of an odd count has nobody to pair with.
  if (partner_ == nullptr) return;
  // Read before the first assignment, which can overwrite partner_->assigned_. If the partner
  // holds B and the holder holds C, the partner takes C first and the holder then gets the
  // remembered B.
  mixer::Channel* partnerChannel = partner_->assigned_;
  if (attached == partnerChannel) return;
  partner_->assignMixerChannel(*attached);
  if (partnerChannel != nullptr) holder->assignMixerChannel(*partnerChannel);
}

}  // namespace core
