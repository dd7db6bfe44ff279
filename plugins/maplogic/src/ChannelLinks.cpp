/*
 * Builds the logic behind each mixer channel and lets the control bay's VCA keys and the select
 * keys edit which channels belong to which VCA. Membership is a bit mask in a channel's "VCA
 * Assign", where bit n stands for the VCA of index n. Every writer here only sets that attribute;
 * ChannelLink hears the change, updates its slaves and lamps, and passes old and new mask to
 * ChannelLinks, which tells the VCAs concerned. The channels must be added before the map entries
 * and before start(), since entries reach only links that already exist.
 */
#include "ChannelLinks.h"

#include "mixer/Mixer.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/Plugins.h"

namespace maplogic {

namespace channellinks {

// The control bay's VCA keys, in the order pressed() knows them.
constexpr const char* kKeys[] = {"VCA Select All Input Channels",
                                 "VCA Deselect All Input Channels",
                                 "Set VCA Aux Master Values To 0dB",
                                 "Set VCA Master To 0dB",
                                 "Aux VCA Enabled None",
                                 "Aux VCA Enabled All",
                                 "Aux VCA Enabled",
                                 "VCA Label ISO",
                                 "VCA Fader ISO",
                                 "VCA Assign ISO"};
// Same order as the last three entries of kKeys: pressed() takes key 7, 8 or 9 and reads element
// key - 7 here, so both lists must change together.
constexpr const char* kIsoFlags[] = {"VCA Label ISO", "VCA Fader ISO", "VCA Assign ISO"};

// A channel without the attribute reads as 0, which the callers take as off.
std::int32_t flag(const mixer::Channel& vca, const char* name) {
  const zelk::Attribute* attribute = vca.getAttributes().lookup(name);
  return attribute != nullptr ? attribute->getValueAsLong() : 0;
}

// Does nothing on a channel without the attribute, so a toggle of a missing flag has no effect.
void setFlag(mixer::Channel& vca, const char* name, std::int32_t value) {
  if (zelk::Attribute* attribute = vca.getAttributes().lookup(name)) attribute->setValue(value);
}

// Every parameter of the function whose name holds the text: "Value" := 0.0.
void zeroLevels(mixer::Channel& vca, const char* function, const char* text) {
  mixer::Function* found = vca.functions().lookup(function);
  if (found == nullptr) return;
  for (std::size_t p = 0; p < found->parameters().getCount(); ++p) {
    mixer::Parameter& parameter = found->parameters().getAt(p);
    if (parameter.getName().find(text) == std::string::npos) continue;
    if (zelk::Attribute* value = parameter.getAttributes().lookup("Value")) value->setValue(0.0);
  }
}

}  // namespace channellinks

// Subscribes to "VCA Assign" as its last step, so a reaction finds the lamps and bus keys already
// made. The parts a channel lacks stay null or are left out.
ChannelLink::ChannelLink(virtualdesk::Strip& strip, mixer::Channel& channel, ChannelLinks& owner,
                         const Services& services)
    : channel_(channel), owner_(owner), slave_(channel) {
  try {
    mute_ = std::make_unique<InputMuteLink>(&strip, channel, services);
  } catch (const zelk::NotFoundException&) {
    // A channel without a mute parameter has no mute to keep.
  }
  if (channelType(channel) == L"Input") {
    gain_ = std::make_unique<InputGainLink>(channel, strip);
  }
  if (channel.functions().lookup("Pan") != nullptr) pan_ = std::make_unique<PanBalLink>(channel, strip);
  leds_ = std::make_unique<GroupLeds>(strip.leds(), "VCA Assign");
  if (mixer::Function* assign = channel.functions().lookup("Assign")) {
    for (std::size_t p = 0; p < assign->parameters().getCount(); ++p) {
      mixer::Parameter& parameter = assign->parameters().getAt(p);
      if (parameter.getName().find("Bus On/Off") == std::string::npos) continue;
      // BusOnOffLink throws when the parameter has no "Value" or "AudioValue"; such a parameter
      // gets no key and the loop goes on with the next.
      try {
        busKeys_.push_back(
            std::make_unique<BusOnOffLink>(channel, parameter.getName(), parameter.getAttributes(), services));
      } catch (const zelk::NotFoundException&) {
      }
    }
  }
  assign_ = channel.getAttributes().lookup("VCA Assign");
  if (assign_ != nullptr) assign_->addEventSink(this);
}

ChannelLink::~ChannelLink() {
  if (assign_ != nullptr) assign_->removeEventSink(this);
}

// Other link types than "Fader" and "Level" are ignored. A wildcard entry takes every parameter
// whose name contains entry.name, so one entry can make several slaves; otherwise the name must
// equal entry.parameter. A matching parameter that lacks something the slave needs is skipped
// without ending the loop.
void ChannelLink::addEntry(const MapEntry& entry, std::size_t vcaCount) {
  const bool fader = entry.linkType == "Fader";
  if (!fader && entry.linkType != "Level") return;
  mixer::Function* function = channel_.functions().lookup(entry.function);
  if (function == nullptr) return;
  for (std::size_t p = 0; p < function->parameters().getCount(); ++p) {
    mixer::Parameter& parameter = function->parameters().getAt(p);
    const bool matches = entry.wildcard ? parameter.getName().find(entry.name) != std::string::npos
                                        : parameter.getName() == entry.parameter;
    if (!matches) continue;
    try {
      if (fader) {
        slaves_.push_back(std::make_unique<VCASlaveFader>(parameter.getAttributes(), vcaCount));
      } else {
        slaves_.push_back(std::make_unique<VCASlaveLevel>(parameter.getAttributes(), vcaCount));
      }
    } catch (const zelk::NotFoundException&) {
    }
  }
}

// The mask is handled unsigned so that bit 31, which makes the long negative, is an ordinary bit.
void ChannelLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    const auto mask = static_cast<std::uint32_t>(attribute.getValueAsLong());
    for (const std::unique_ptr<VCASlaveControl>& slave : slaves_)
      slave->update(mask);
    if (leds_) leds_->show(mask);
    // applied_ moves on only after the slaves and lamps are done. If one of them throws, it keeps
    // the old mask, and the next change still reports the missed bits to the VCAs. It starts at 0,
    // so the first change reports every set bit as new: from 0b01 to 0b11, both VCA 0 and VCA 1
    // are told.
    const std::uint32_t old = applied_;
    applied_ = mask;
    owner_.membershipChanged(*this, old, mask);
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

MasterChannelLink::MasterChannelLink(virtualdesk::Strip& strip, mixer::Channel& channel, const Services& services) {
  try {
    mute_ = std::make_unique<MasterMuteLink>(&strip, channel, services);
  } catch (const zelk::NotFoundException&) {
  }
}

// Keeps a reference to the services, which must outlive this object: the destructor still reads
// services_.selection.
ChannelLinks::ChannelLinks(const Services& services, std::size_t bayCount) : services_(services), bayCount_(bayCount) {}

// First cuts the ways in, the selection mode and the key sinks, then takes the parts down. The VCA
// links go before the channel links because membershipChanged() has handed them the slave channels
// that live inside those.
ChannelLinks::~ChannelLinks() {
  if (registered_ && services_.selection != nullptr) services_.selection->unregisterMediator(kMode, *this);
  for (zelk::Attribute* key : keys10_) {
    if (key != nullptr) key->removeEventSink(this);
  }
  muteSafe_.reset();
  setup_.reset();
  masters_.clear();
  vcas_.clear();
  channels_.clear();
}

void ChannelLinks::addChannel(virtualdesk::Strip& strip, mixer::Channel& channel) {
  const std::wstring type = channelType(channel);
  if (type == L"VCA") {
    // The number of VCAs added so far becomes the index, so the order of the calls decides which
    // bit of "VCA Assign" a VCA owns: the first gets bit 0, the second bit 1.
    vcas_.push_back(std::make_unique<VCAChannelLink>(&strip, channel, static_cast<std::uint32_t>(vcas_.size()),
                                                     bayCount_, services_));
  } else if (type == L"Input" || type == L"Bus") {
    channels_.push_back(std::make_unique<ChannelLink>(strip, channel, *this, services_));
  } else if (type == L"Master") {
    masters_.push_back(std::make_unique<MasterChannelLink>(strip, channel, services_));
  }
}

// Slaves are made with the number of VCAs known at this moment, so all VCAs must have been added
// before the first entry arrives.
void ChannelLinks::addVcaMapEntry(const std::string& type, const MapEntry& entry) {
  if (type == "VCA") {
    for (const std::unique_ptr<VCAChannelLink>& vca : vcas_)
      vca->addEntry(entry, keys_);
    return;
  }
  const std::wstring wide = plat::fromUtf8(type);
  for (const std::unique_ptr<ChannelLink>& link : channels_) {
    if (channelType(link->channel()) == wide) link->addEntry(entry, vcas_.size());
  }
}

// Needs the status tree and so runs apart from the constructor. Until it has run there is no
// setup_, mask() gives 0 and the VCA keys are not listened to.
void ChannelLinks::start(virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer, status::Status& status) {
  inputs_.clear();
  for (std::size_t i = 0; i < mixer.channels().getCount(); ++i) {
    mixer::Channel& channel = mixer.channels().getAt(i);
    if (channelType(channel) == L"Input") inputs_.push_back(&channel);
  }
  if (virtualdesk::Bay* bay = desk.bays().lookup("Rovudivado 1")) {
    for (const char* name : channellinks::kKeys) {
      virtualdesk::Button* button = bay->buttons().lookup(name);
      zelk::Attribute* value = button != nullptr ? button->getAttributes().lookup("Value") : nullptr;
      // A missing key is stored as null to hold its place: pressed() goes by the position in
      // keys10_, and leaving one out would shift every later key to the wrong action.
      keys10_.push_back(value);
      if (value != nullptr) value->addEventSink(this);
    }
  }
  masterSelected_ = lookupStatusValue(status, "Setup", "VCA Setup Master Selected");
  setup_ = std::make_unique<VCAAssignSetup>(*this, desk, status, services_);
  muteSafe_ = std::make_unique<MuteSafeSetup>(mixer, status, services_.selection);
  if (services_.selection != nullptr) {
    services_.selection->registerMediator(kMode, *this);
    // Remembered so that the destructor unregisters only a mode that was registered.
    registered_ = true;
  }
}

// The exclusive or leaves just the bits that differ. From 0b0011 to 0b0110 it gives 0b0101: VCA 0
// is told the channel left, VCA 2 that it joined, and VCA 1, set in both, hears nothing.
void ChannelLinks::membershipChanged(ChannelLink& link, std::uint32_t old, std::uint32_t now) {
  const std::uint32_t changed = old ^ now;
  if (changed == 0) return;
  for (const std::unique_ptr<VCAChannelLink>& vca : vcas_) {
    const std::uint32_t bit = 1u << (vca->index() % 32);
    if (changed & bit) vca->membershipChanged(link.slaveChannel(), (now & bit) != 0);
  }
}

bool ChannelLinks::isVCA(const mixer::Channel& channel) const { return channelType(channel) == L"VCA"; }

// A channel without a VCA link also gives 0, the index of the first VCA, so ask isVCA() first.
std::uint32_t ChannelLinks::vcaIndex(const mixer::Channel& channel) const {
  for (const std::unique_ptr<VCAChannelLink>& vca : vcas_) {
    if (vca->isForChannel(channel)) return vca->index();
  }
  return 0;
}

// Recomputes before activating, so that selectedItems() is already up to date when the mode
// starts.
void ChannelLinks::refresh() {
  recomputeSelected();
  if (services_.selection != nullptr) services_.selection->activate(kMode);
}

void ChannelLinks::leave() {
  if (services_.selection != nullptr) services_.selection->deactivate();
}

// A channel counts as selected only when it belongs to all chosen VCAs. With VCAs 0 and 2 chosen,
// m is 0b101: a channel with 0b111 is in, one with 0b100 is not. The chosen VCAs themselves are
// added too; with none chosen the set is empty.
void ChannelLinks::recomputeSelected() {
  selected_.clear();
  const std::uint32_t m = mask();
  if (m == 0) return;
  for (const std::unique_ptr<ChannelLink>& link : channels_) {
    const zelk::Attribute* assign = link->vcaAssign();
    if (assign != nullptr && (static_cast<std::uint32_t>(assign->getValueAsLong()) & m) == m) {
      selected_.insert(&link->channel());
    }
  }
  for (const std::unique_ptr<VCAChannelLink>& vca : vcas_) {
    if ((m >> (vca->index() % 32)) & 1u) selected_.insert(&vca->channel());
  }
}

void ChannelLinks::updateDisplayMode() {
  if (setup_) setup_->updateDisplayMode();
}

// Takes the selected channels out of the chosen VCAs and leaves their other memberships: 0b1110
// with mask 0b0110 becomes 0b1000. A press on a VCA changes the choice of VCAs instead, so nothing
// is cleared then.
void ChannelLinks::clear(mixer::Channel* pressed) {
  if (pressed != nullptr && isVCA(*pressed)) return;
  const std::uint32_t m = mask();
  for (mixer::Channel* channel : selected_) {
    if (isVCA(*channel)) continue;
    if (zelk::Attribute* assign = channel->getAttributes().lookup("VCA Assign")) {
      assign->setValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(assign->getValueAsLong()) & ~m));
    }
  }
  selected_.clear();
  recomputeSelected();
}

// A VCA joins the choice in the setup, which changes the mask, so the selected set is worked out
// anew and false is returned. Another channel gets the mask's bits added to its own; without "VCA
// Assign" it is left as it is, still with true.
bool ChannelLinks::select(mixer::Channel& channel) {
  if (isVCA(channel)) {
    if (setup_) setup_->select(channel);
    recomputeSelected();
    return false;
  }
  zelk::Attribute* assign = channel.getAttributes().lookup("VCA Assign");
  if (assign == nullptr) return true;
  assign->setValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(assign->getValueAsLong()) | mask()));
  selected_.insert(&channel);
  updateDisplayMode();
  return true;
}

bool ChannelLinks::deselect(mixer::Channel& channel) {
  if (isVCA(channel)) {
    if (setup_) setup_->deselectFromAssign(channel);
    return false;
  }
  zelk::Attribute* assign = channel.getAttributes().lookup("VCA Assign");
  if (assign == nullptr) return true;
  assign->setValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(assign->getValueAsLong()) & ~mask()));
  selected_.erase(&channel);
  updateDisplayMode();
  return true;
}

// Entering "Mute Group Assign" only empties the setup's choice, any other foreign mode cancels the
// setup, and a switch to "VCA Assign" itself leaves it alone.
void ChannelLinks::modeSwitched(const std::wstring& mode) {
  if (!setup_) return;
  if (mode == L"Mute Group Assign") {
    setup_->emptySelected();
  } else if (mode != kMode) {
    setup_->cancel();
  }
}

// A range must be all VCAs or all other channels. For two VCAs the held one is given to the setup,
// which keeps it until allReleased().
bool ChannelLinks::allowRange(mixer::Channel& pressed, mixer::Channel& held) {
  const bool pressedVca = isVCA(pressed);
  const bool heldVca = isVCA(held);
  if (pressedVca && heldVca) {
    if (setup_) setup_->setHeld(&held);
    return true;
  }
  return !pressedVca && !heldVca;
}

void ChannelLinks::allReleased() {
  if (setup_) setup_->setHeld(nullptr);
}

// Returns a copy, so the loops in pressed() keep a list of their own while the attributes they set
// cause reactions.
std::vector<mixer::Channel*> ChannelLinks::selectedVcas() const {
  if (!setup_) return {};
  return {setup_->selected().begin(), setup_->selected().end()};
}

void ChannelLinks::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    // Only the press, value 1, acts; the release is ignored.
    if (attribute.getValueAsLong() != 1) return;
    for (std::size_t key = 0; key < keys10_.size(); ++key) {
      if (keys10_[key] == &attribute) pressed(key);
    }
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

// The key is a position in kKeys. Keys 0 and 1 act on all inputs, 4 and 5 on all VCAs, the rest on
// the chosen VCAs.
void ChannelLinks::pressed(std::size_t key) {
  const std::uint32_t m = mask();
  // A missing status value counts as not chosen; any text other than "false" counts as chosen.
  const bool masterChosen = masterSelected_ != nullptr && masterSelected_->getValueAsString() != L"false";
  switch (key) {
    case 0:
    case 1:
      for (mixer::Channel* input : inputs_) {
        if (zelk::Attribute* assign = input->getAttributes().lookup("VCA Assign")) {
          const auto now = static_cast<std::uint32_t>(assign->getValueAsLong());
          assign->setValue(static_cast<std::int32_t>(key == 0 ? now | m : now & ~m));
        }
      }
      refresh();
      break;
    case 2:
      for (mixer::Channel* vca : selectedVcas())
        channellinks::zeroLevels(*vca, "Assign", "Bus Send Level");
      break;
    case 3:
      for (mixer::Channel* vca : selectedVcas())
        channellinks::zeroLevels(*vca, "Fader", "Level");
      break;
    case 4:
    case 5:
      if (!masterChosen) break;
      for (const std::unique_ptr<VCAChannelLink>& vca : vcas_)
        channellinks::setFlag(vca->channel(), "Aux VCA Enabled", key == 5 ? 1 : 0);
      break;
    case 6:
      for (mixer::Channel* vca : selectedVcas())
        channellinks::setFlag(*vca, "Aux VCA Enabled", channellinks::flag(*vca, "Aux VCA Enabled") == 1 ? 0 : 1);
      break;
    default: {
      const char* name = channellinks::kIsoFlags[key - 7];
      for (mixer::Channel* vca : selectedVcas()) {
        const bool on = channellinks::flag(*vca, name) == 1;
        bool othersOn = false;
        for (const char* other : channellinks::kIsoFlags) {
          // Comparing pointers is enough, as name was taken from this same array.
          if (other != name && channellinks::flag(*vca, other) == 1) othersOn = true;
        }
        // At least one of the three stays on once one is on.
        if (on && !othersOn) continue;
        channellinks::setFlag(*vca, name, on ? 0 : 1);
      }
      break;
    }
  }
}

// Skipped channels still use up their index: if channel 2 is a monitor, channel 3 keeps strip 3.
std::unique_ptr<ChannelLinks> buildChannelLinks(virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer,
                                                const Services& services) {
  auto links = std::make_unique<ChannelLinks>(services, desk.bays().getCount());
  const std::size_t count = mixer.channels().getCount();
  for (std::size_t i = 0; i < count; ++i) {
    mixer::Channel& channel = mixer.channels().getAt(i);
    const std::wstring type = channel.getAttributes().find("Type").getValueAsString();
    if (type == L"Solo Bus" || type == L"Monitor") continue;
    links->addChannel(desk.strips().getAt(i), channel);
  }
  status::Status* status = services.host != nullptr ? status::findStatus(*services.host) : nullptr;
  if (status != nullptr) links->start(desk, mixer, *status);
  return links;
}

}  // namespace maplogic
