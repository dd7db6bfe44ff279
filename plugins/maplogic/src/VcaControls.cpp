/*
 * Carries a master's value into the channels attached to it and turns the result into what the
 * audio uses. A master maps each entered channel to the slave attribute found for its key, and on
 * a change writes one bit of a mask or one element of an offsets array there. Slave levels listen
 * to their own value and to those offsets, and recompute from the member mask last passed to
 * update. Channels attached to one another are released and detached as a group.
 */
#include "VcaControls.h"

#include <algorithm>

#include "ChannelParameterLinks.h"
#include "mixer/Mixer.h"
#include "zelk/Exception.h"

namespace maplogic {

// The key object lives behind a unique_ptr, so the returned reference stays valid as the map
// grows. Masters store that reference, so this table must outlive them.
const SlaveKey& SlaveKeys::intern(const std::string& function, const std::string& parameter,
                                  const std::string& update) {
  std::unique_ptr<SlaveKey>& key = keys_[function + '\n' + parameter + '\n' + update];
  // The map slot already exists when the size is read: the first key sees size 1 and gets id 0,
  // the next gets id 1. Ids are therefore dense and can index the vectors in SlaveChannel.
  if (!key) key = std::make_unique<SlaveKey>(SlaveKey{function, parameter, update, keys_.size() - 1});
  return *key;
}

// The channel type is read once here, whereas the width is read again at each count, so a later
// width change is seen.
SlaveChannel::SlaveChannel(mixer::Channel& channel) : channel_(channel) {
  const zelk::Attributes& attributes = channel.getAttributes();
  const std::wstring type = channelType(channel);
  input_ = type == L"Input";
  bus_ = type == L"Bus";
  width_ = attributes.lookup("Width");
  last_ = attributes.lookup("Last Attached Channel");
  next_ = attributes.lookup("Next Attached Channel");
}

zelk::Attribute* SlaveChannel::slaveAttribute(const SlaveKey& key) {
  // Grows both vectors together to cover the id: id 5 on empty vectors makes six entries, of which
  // 0 to 4 still count as not looked up.
  if (key.id >= looked_.size()) {
    looked_.resize(key.id + 1, false);
    found_.resize(key.id + 1, nullptr);
  }
  if (!looked_[key.id]) {
    // Marked before the search, so a missing attribute is remembered as null and not searched for
    // again, even if it is added later.
    looked_[key.id] = true;
    if (mixer::Function* function = channel_.functions().lookup(key.function)) {
      if (mixer::Parameter* parameter = function->parameters().lookup(key.parameter)) {
        found_[key.id] = parameter->getAttributes().lookup(key.update);
      }
    }
  }
  return found_[key.id];
}

bool SlaveChannel::countsAsInput() const { return input_ && width_ != nullptr && width_->getValueAsLong() != 0; }

bool SlaveChannel::countsAsOutput() const { return bus_ && width_ != nullptr && width_->getValueAsLong() != 0; }

namespace vcacontrols {

mixer::Channel* referenced(const zelk::Attribute* reference) {
  // The type is checked before the value is read as an item reference; an item that is not a
  // channel becomes null through the cast.
  if (reference == nullptr || reference->getType() != zelk::kTypeItemReference) return nullptr;
  return dynamic_cast<mixer::Channel*>(reference->getValueAsItemReference().getItem());
}

// More steps than any attached group has: a broken chain of references ends
// the walk instead of looping.
constexpr int kMostAttached = 64;

}  // namespace vcacontrols

mixer::Channel* SlaveChannel::lastAttached() const { return vcacontrols::referenced(last_); }

mixer::Channel* SlaveChannel::nextAttached() const { return vcacontrols::referenced(next_); }

SlaveChannel& SlaveChannels::of(mixer::Channel& channel) {
  // Masters keep pointers to these objects, so each is allocated on its own and does not move when
  // other channels are added.
  std::unique_ptr<SlaveChannel>& found = channels_[&channel];
  if (!found) found = std::make_unique<SlaveChannel>(channel);
  return *found;
}

MasterControl::MasterControl(std::uint32_t bit, const SlaveKey& key, bool inverted)
    : bit_(bit % 32), key_(key), inverted_(inverted) {}

void MasterControl::attach(SlaveChannel& channel) {
  if (slaves_.contains(&channel.channel())) return;
  // A channel without the attribute is not entered, so later writes, releases and detaches pass
  // over it.
  if (zelk::Attribute* attribute = channel.slaveAttribute(key_))
    slaves_.emplace(&channel.channel(), Slave{&channel, attribute});
}

std::vector<mixer::Channel*> MasterControl::attachedGroup(mixer::Channel& channel) const {
  // A channel's partners through its references: an entered channel's are
  // found already, another's are looked up now.
  const auto partner = [this](mixer::Channel& of, bool last) {
    const auto found = slaves_.find(&of);
    if (found != slaves_.end())
      return last ? found->second.channel->lastAttached() : found->second.channel->nextAttached();
    const SlaveChannel looked(of);
    return last ? looked.lastAttached() : looked.nextAttached();
  };
  // From the first of the group (as far as "Last Attached Channel" leads)
  // along "Next Attached Channel"; a chain that comes back on itself ends.
  std::vector<mixer::Channel*> seen{&channel};
  // For a pair A, B where B's last is A and A's next is B, a start at B moves first to A, and the
  // second walk then gives {A, B}. A start at A gives the same group.
  mixer::Channel* first = &channel;
  for (int step = 0; step < vcacontrols::kMostAttached; ++step) {
    mixer::Channel* last = partner(*first, true);
    if (last == nullptr || std::find(seen.begin(), seen.end(), last) != seen.end()) break;
    seen.push_back(last);
    first = last;
  }
  std::vector<mixer::Channel*> group{first};
  for (int step = 0; step < vcacontrols::kMostAttached; ++step) {
    mixer::Channel* next = partner(*group.back(), false);
    if (next == nullptr || std::find(group.begin(), group.end(), next) != group.end()) break;
    group.push_back(next);
  }
  // If the forward chain does not lead back to the starting channel, it is added here, so detach
  // and release still cover the channel they were called for.
  if (std::find(group.begin(), group.end(), &channel) == group.end()) group.push_back(&channel);
  return group;
}

void MasterControl::detach(mixer::Channel& channel) {
  if (!slaves_.contains(&channel)) return;
  // The group is worked out in full before the first erase; partners that were not entered are
  // simply not found.
  for (mixer::Channel* member : attachedGroup(channel))
    slaves_.erase(member);
}

std::vector<SlaveChannel*> MasterControl::slaves() const {
  std::vector<SlaveChannel*> channels;
  channels.reserve(slaves_.size());
  for (const auto& [channel, slave] : slaves_)
    channels.push_back(slave.channel);
  return channels;
}

void MasterControl::applyToAll(const zelk::Attribute& master) {
  // A write may run reactions that attach or detach channels of this very
  // master: walk a copy of the keys and skip what has left meanwhile.
  std::vector<mixer::Channel*> channels;
  channels.reserve(slaves_.size());
  for (const auto& entry : slaves_)
    channels.push_back(entry.first);
  for (mixer::Channel* channel : channels) {
    const auto found = slaves_.find(channel);
    if (found == slaves_.end()) continue;
    // Copied because a reaction to the write may erase this map entry, which would leave a
    // reference into it dangling.
    Slave slave = found->second;
    write(slave, master);
  }
}

void MasterControl::applyToOne(mixer::Channel& channel, const zelk::Attribute& master) {
  const auto found = slaves_.find(&channel);
  if (found == slaves_.end()) return;
  Slave slave = found->second;
  write(slave, master);
}

// Undoes the values but keeps the entries, so it has to run before detach: afterwards the channel
// is no longer found and nothing would be taken back.
void MasterControl::release(mixer::Channel& channel) {
  if (!slaves_.contains(&channel)) return;
  for (mixer::Channel* member : attachedGroup(channel)) {
    const auto found = slaves_.find(member);
    if (found == slaves_.end()) continue;
    Slave slave = found->second;
    clear(slave);
  }
}

// Changes only this master's bit. With bit 2 and a = 0b0001, v = 1 gives 0b0101, or 0b0001 when
// inverted; v = 0 gives the opposite. The work is done unsigned so that bit 31 can be used as
// well.
std::int32_t MasterControl::maskFor(std::int32_t a, std::int32_t v) const {
  const std::uint32_t bit = 1u << bit_;
  const bool set = (v != 0) != inverted_;
  const std::uint32_t mask = static_cast<std::uint32_t>(a);
  return static_cast<std::int32_t>(set ? mask | bit : mask & ~bit);
}

void MasterControl::write(Slave& slave, const zelk::Attribute& master) {
  slave.attribute->setValue(maskFor(slave.attribute->getValueAsLong(), master.getValueAsLong()));
}

// Ignores the inversion: a released channel ends with the bit clear whichever way the master
// counts.
void MasterControl::clear(Slave& slave) {
  const std::uint32_t mask = static_cast<std::uint32_t>(slave.attribute->getValueAsLong()) & ~(1u << bit_);
  slave.attribute->setValue(static_cast<std::int32_t>(mask));
}

VCAMasterControl::VCAMasterControl(zelk::Attribute& master, std::uint32_t bit, const SlaveKey& key, bool inverted)
    : MasterControl(bit, key, inverted), master_(master) {
  // Registering does not push the current value; a newly attached channel gets it through
  // applyToOne. The master attribute must outlive this object, whose destructor uses it again.
  master_.addEventSink(this);
}

VCAMasterControl::~VCAMasterControl() { master_.removeEventSink(this); }

void VCAMasterControl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    applyToAll(attribute);
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

void VCAMasterLevel::write(Slave& slave, const zelk::Attribute& master) {
  // A bit beyond the array is skipped: bit 20 writes nothing into 16 offsets.
  if (bit() >= slave.attribute->getValueAsDoubleArray().size()) return;
  slave.attribute->setValueAt(bit(), master.getValueAsDouble());
}

VCASlaveLevel::VCASlaveLevel(zelk::Attributes& parameter, std::size_t vcaCount)
    : value_(parameter.find("Value")),
      audioValue_(parameter.find("AudioValue")),
      offsets_(parameter.contains("VCA Offsets") ? parameter.find("VCA Offsets")
                                                 : parameter.add("VCA Offsets", zelk::DoubleArray(vcaCount, 0.0))),
      vcaCount_(vcaCount) {
  // An existing array of another length is replaced by zeros, which add 0 dB. This happens before
  // the sinks are added, so the reset triggers no recompute here; "AudioValue" is first written by
  // update or by a later change.
  if (offsets_.getValueAsDoubleArray().size() != vcaCount) offsets_.setValue(zelk::DoubleArray(vcaCount, 0.0));
  value_.addEventSink(this);
  offsets_.addEventSink(this);
}

VCASlaveLevel::~VCASlaveLevel() {
  offsets_.removeEventSink(this);
  value_.removeEventSink(this);
}

void VCASlaveLevel::update(std::uint32_t mask) {
  std::uint32_t members = 0;
  // Drops bits that have no VCA: with 8 VCAs, mask 0x0103 becomes members 0x0003.
  for (std::size_t i = 0; i < vcaCount_ && i < 32; ++i) {
    if ((mask >> i) & 1u) members |= 1u << i;
  }
  members_ = members;
  recompute();
}

void VCASlaveLevel::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    recompute();
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

// Calls compute virtually, so a fader's external offset is included when the base class reacts to
// a change.
void VCASlaveLevel::recompute() { audioValue_.setValue(compute()); }

double VCASlaveLevel::compute() const {
  const zelk::DoubleArray& offsets = offsets_.getValueAsDoubleArray();
  double sum = 0.0;
  for (std::size_t i = 0; i < offsets.size() && i < 32; ++i) {
    if (((members_ >> i) & 1u) == 0) continue;
    // The floor has to win outright. Summing alone, an offset of -90 with a "Value" of 10 would
    // give -80 and stay above the floor.
    if (offsets[i] == kFloor) return kFloor;
    sum += offsets[i];
  }
  // Offsets of -5 and 3 with a "Value" of -10 give -12; an offset of 6 with a "Value" of 8 gives
  // 14, which is cut to 10.
  return std::clamp(sum + value_.getValueAsDouble(), kFloor, kCeiling);
}

VCASlaveFader::VCASlaveFader(zelk::Attributes& parameter, std::size_t vcaCount)
    : VCASlaveLevel(parameter, vcaCount), externalOffset_(ensureAttribute(parameter, "External Offset", 0.0)) {
  // The inherited attributeChanged recomputes for any attribute it is told of, so registering the
  // sink is enough.
  externalOffset_.addEventSink(this);
}

VCASlaveFader::~VCASlaveFader() { externalOffset_.removeEventSink(this); }

double VCASlaveFader::compute() const {
  // Clamping twice matters: a level of 14 is first cut to 10, and an external offset of -3 then
  // gives 7, where a single clamp at the end would give 10.
  return std::clamp(VCASlaveLevel::compute() + externalOffset_.getValueAsDouble(), kFloor, kCeiling);
}

VCABusOnOffLink::VCABusOnOffLink(zelk::Attributes& parameter)
    : value_(parameter.find("Value")),
      audioValue_(parameter.find("AudioValue")),
      ledState_(ensureAttribute(parameter, "Led State", std::int32_t{0})),
      externalValue_(ensureAttribute(parameter, "External Value", std::int32_t{0})) {
  // Brings the three derived attributes into line at once, since the sink reports only later
  // changes.
  update();
  value_.addEventSink(this);
}

VCABusOnOffLink::~VCABusOnOffLink() { value_.removeEventSink(this); }

void VCABusOnOffLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    update();
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

void VCABusOnOffLink::update() {
  const std::int32_t on = value_.getValueAsLong() != 0 ? 1 : 0;
  // The audio gets the raw value, while the other two get a clean 0 or 1: a "Value" of 5 gives 5,
  // led 1 and external 0; a "Value" of 0 gives 0, 0 and 1.
  audioValue_.setValue(value_.getValueAsLong());
  ledState_.setValue(on);
  externalValue_.setValue(std::int32_t{1 - on});
}

}  // namespace maplogic
