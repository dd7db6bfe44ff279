#include "ZAZOImpl.h"

#include "mixer/Mixer.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"

namespace zazo {

namespace {

// The contexts of a refused group written back: the model does not allow
// the group (a change the system makes itself), or the group could not take
// the channel.
constexpr std::int32_t kNotAllowed = 100;
constexpr std::int32_t kNotTaken = 0;

zelk::Attribute& statusValue(status::Categories& categories, const char* category, const char* parameter,
                             const char* name) {
  return categories.find(category).parameters().find(parameter).getAttributes().find(name);
}

}  // namespace

std::unique_ptr<ZAZOImpl> ZAZOImpl::start(zelk::Plugins& host) {
  status::Status* status = status::findStatus(host);
  mixer::Mixer* mixer = mixer::findMixer(host);
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  if (status == nullptr || mixer == nullptr || desk == nullptr) return nullptr;
  status::Categories& categories = status->categories();
  auto bays = std::make_unique<BayLogic>(desk->bays());
  const std::wstring product =
      statusValue(categories, "System Information", "Product Information", "Name").getValueAsString();
  auto channels = std::make_unique<ChannelLogic>(product, &host);
  channels->addInputChannels(mixer->channels());
  const ShowAttributes show{statusValue(categories, "Show", "Current Show", "IsLoading"),
                            statusValue(categories, "Show", "Copy Show", "Value"),
                            statusValue(categories, "Snapshot", "Snapshot Scope", "Input MISC ZAZO")};
  auto started = std::make_unique<ZAZOImpl>(std::move(channels), std::move(bays), show);
  started->groups().addGroups(mixer->effects(), categories);
  return started;
}

ZAZOImpl::ZAZOImpl(std::unique_ptr<ChannelLogic> channels, std::unique_ptr<BayLogic> bays, const ShowAttributes& show)
    : channels_(std::move(channels)), bays_(std::move(bays)) {
  if (bays_ != nullptr)
    bays_->setCallback([this](const std::wstring& mode, std::int32_t) { channels_->modeChanged(mode); });
  channels_->setAssignedGroupHook([this](InputChannel& channel) { assignedGroupChanged(channel); });
  groups_ = std::make_unique<ZAZOGroupLogic>(show, *channels_);
}

void ZAZOImpl::assignedGroupChanged(InputChannel& channel) {
  // Our own write of group 0 for a refused group: the channel only leaves
  // the slot it held. Ending the refusal here, rather than by the attribute
  // ignoring an equal write, keeps it finite whatever the attribute's
  // change policy.
  if (refusing_ == &channel) {
    groups_->detachChannel(channel);
    return;
  }
  const std::int32_t group = channel.assignedGroup();
  std::int32_t context = kNotAllowed;
  if (channels_->isGroupAllowed(group)) {
    if (groups_->attachChannel(channel)) return;
    context = kNotTaken;
  }
  InputChannel* const outer = refusing_;
  refusing_ = &channel;
  try {
    channel.attributes().assignedGroup.setValue(std::int32_t{0}, zelk::Attribute::Value(context));
  } catch (...) {
    refusing_ = outer;
    throw;
  }
  refusing_ = outer;
  channels_->refreshAll();
}

}  // namespace zazo
