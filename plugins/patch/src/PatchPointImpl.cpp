/*
 * Carries the behaviour that patch point kinds share, keeping connection state in item attributes.
 * A change of "Connect" arrives in attributeChanged and goes on to the kind's react(), while a
 * change of the followed outside label passes through Labels to labelChanged and ends in the
 * point's own "Label". Outside attributes are held as plain pointers, so they must exist for as
 * long as they are bound or followed. The free functions at the end work on the members of grouped
 * points.
 */
#include "PatchPointImpl.h"

#include <algorithm>
#include <exception>

#include "PatchTrace.h"
#include "PatchTreeRoot.h"

namespace patch {

// Follows one attribute at a time, so an earlier subscription ends first. Both pointers are set
// before subscribing, so a notification arriving from then on passes the check in
// attributeChanged.
void Labels::follow(zelk::Attribute& attribute, LabelEventSink& sink) {
  stopFollowing();
  followed_ = &attribute;
  sink_ = &sink;
  attribute.addEventSink(this);
}

void Labels::stopFollowing() {
  if (followed_ != nullptr) {
    followed_->removeEventSink(this);
    followed_ = nullptr;
    sink_ = nullptr;
  }
}

void Labels::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute != followed_ || sink_ == nullptr) {
    return;
  }
  try {
    sink_->labelChanged(narrowText(attribute.getValueAsString()));
  } catch (...) {
    tracePatch(L"a label cannot follow '" + wideText(attribute.getName()) + L"': " + currentFailureText());
  }
}

PatchPointImpl::PatchPointImpl(const std::string& typeName, const std::string& name, const std::string& deviceName)
    : ConfigurablePatchPoint(name), deviceName_(deviceName) {
  attributes().add("TypeName", wideText(typeName));
  attributes().add("Label", wideText(name));
  connect_ = &attributes().add("Connect", zelk::ItemReference());
  connect_->addEventSink(this);
}

PatchPointImpl::PatchPointImpl(const std::string& name) : ConfigurablePatchPoint(name) {}

// Here leave() resolves to this class's empty version, because the kind's part is already
// destroyed. The kind's peers are left only when detach ran earlier, for instance through
// PatchPointsImpl::removing.
PatchPointImpl::~PatchPointImpl() { detach(); }

void PatchPointImpl::connect(const zelk::ItemReference&) {}
void PatchPointImpl::disconnect() {}
bool PatchPointImpl::isBound() const { return true; }

// Without an enable attribute the point counts as enabled; with one, 1 enables it, while 0 and 2
// both disable it.
bool PatchPointImpl::isEnabled() const { return enable_ == nullptr || enable_->getValueAsLong() == 1; }

bool PatchPointImpl::hasGroupMembers(const std::string&) const { return false; }

std::string PatchPointImpl::typeName() {
  const zelk::Attribute* type = getAttributes().lookup("TypeName");
  typeNameCache_ = type != nullptr ? narrowText(type->getValueAsString()) : std::string();
  return typeNameCache_;
}

void PatchPointImpl::addControl(const std::string& name, zelk::Attribute& attribute) {
  controls_.addControl(name, attribute);
}

void PatchPointImpl::clearControls() { controls_.clearControls(); }

zelk::Attribute* PatchPointImpl::control(const std::string& name) { return controls_.control(name); }

const std::vector<std::wstring>& PatchPointImpl::possibleConnections() { return possibleConnectionsOf(typeName()); }

void PatchPointImpl::unbind() {
  connectedLabel_ = nullptr;
  connectedTypeName_ = nullptr;
  connectedDeviceName_ = nullptr;
  labels_.stopFollowing();
}

void PatchPointImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  if (detached_) {
    return;
  }
  try {
    react(attribute, context);
  } catch (...) {
    tracePatch(L"the point '" + wideText(getName()) + L"' cannot follow its '" + wideText(attribute.getName()) +
               L"': " + currentFailureText());
  }
}

void PatchPointImpl::labelChanged(const std::string& text) {
  if (!detached_) {
    setLabel(text);
  }
}

void PatchPointImpl::bind(zelk::Attribute* connectedLabel, zelk::Attribute* connectedTypeName,
                          zelk::Attribute* connectedDeviceName, zelk::Attribute* enable) {
  connectedLabel_ = connectedLabel;
  connectedTypeName_ = connectedTypeName;
  connectedDeviceName_ = connectedDeviceName;
  // A null enable keeps the attribute from an earlier bind, while the three links above are
  // replaced even by null.
  if (enable != nullptr) {
    enable_ = enable;
  }
}

void PatchPointImpl::setConnectedLabel(const std::string& text) {
  if (connectedLabel_ != nullptr) {
    connectedLabel_->setValue(wideText(text));
  }
}

void PatchPointImpl::setConnectedInfo(const std::string& label, const std::string& typeName,
                                      const std::string& deviceName) {
  if (connectedLabel_ != nullptr) {
    connectedLabel_->setValue(wideText(label));
  }
  if (connectedDeviceName_ != nullptr) {
    connectedDeviceName_->setValue(wideText(deviceName));
  }
  if (connectedTypeName_ != nullptr) {
    connectedTypeName_->setValue(wideText(typeName));
  }
}

void PatchPointImpl::setLabel(const std::string& text) {
  if (zelk::Attribute* label = getAttributes().lookup("Label")) {
    label->setValue(wideText(text));
  }
}

void PatchPointImpl::bindLabel(zelk::Attribute& outside) {
  // Following stops first, so writing to an outside attribute that was already followed does not
  // come back as labelChanged.
  labels_.stopFollowing();
  zelk::Attribute& label = getAttributes().find("Label");
  // The constructor uses the name as the first label, so a differing label counts as explicit. For
  // a point "In 1", the label "Vox" is written outside, while a label still reading "In 1" takes
  // the outside text.
  if (narrowText(label.getValueAsString()) != getName()) {
    outside.setValue(label.getValueAsString());
  } else {
    label.setValue(outside.getValueAsString());
  }
  labels_.follow(outside, *this);
}

std::string PatchPointImpl::displayLabel() const {
  const zelk::Attribute* label = getAttributes().lookup("Label");
  std::string text = label != nullptr ? narrowText(label->getValueAsString()) : getName();
  // "IP:Mic 1" gives "Mic 1", and a bare "IP:" gives an empty text. Without either prefix, "A|B"
  // becomes "A B".
  if (text.find("IP:") != std::string::npos || text.find("OP:") != std::string::npos) {
    return text.size() > 3 ? text.substr(3) : std::string();
  }
  for (char& c : text) {
    if (c == '|') {
      c = ' ';
    }
  }
  return text;
}

void PatchPointImpl::notifyChanged() {
  sinks_.forEach([this](PatchPointEventSink* sink) {
    try {
      sink->patchPointChanged(*this);
    } catch (...) {
      tracePatch(L"a watcher of the point '" + wideText(getName()) + L"' failed: " + currentFailureText());
    }
  });
}

void PatchPointImpl::dropConnect() {
  if (connect_ != nullptr) {
    connect_->removeEventSink(this);
    connect_ = nullptr;
  }
}

void PatchPointImpl::detach() {
  if (detached_) {
    return;
  }
  try {
    // The flag is still false while the kind leaves, so changes that leave() causes can reach
    // react(). A failure is only traced, because the subscriptions below have to end in any case.
    leave();
  } catch (...) {
    tracePatch(L"the point '" + wideText(getName()) + L"' cannot leave its peers: " + currentFailureText());
  }
  detached_ = true;
  dropConnect();
  labels_.stopFollowing();
  controls_.clearControls();
  sinks_.clear();
}

const zelk::ItemReference& PatchPointImpl::connectReference() const {
  static const zelk::ItemReference none;
  return connect_ != nullptr ? connect_->getValueAsItemReference() : none;
}

void PatchPointImpl::setConnect(const zelk::ItemReference& reference) {
  if (connect_ != nullptr) {
    connect_->setValue(reference);
  }
}

// Gives null when the item is null or of another class; pool points are among those, as they do
// not derive from PatchPointImpl.
PatchPointImpl* patchPointOf(const zelk::ItemReference& reference) {
  return dynamic_cast<PatchPointImpl*>(reference.getItem());
}

namespace groupmembers {
bool followsGroup(PatchPoint& a, PatchPoint& b) {
  return a.hasGroupMembers(b.typeName()) || b.hasGroupMembers(a.typeName());
}
}  // namespace groupmembers

void connectGroupMembers(PatchPoint& target, PatchPoint& source, bool disconnectRest) {
  if (!groupmembers::followsGroup(target, source)) {
    return;
  }
  const std::vector<PatchPoint*> targets = target.groupMembers();
  const std::vector<PatchPoint*> sources = source.groupMembers();
  std::size_t i = 0;
  // With two targets and four sources, pairs 0 and 1 are connected and i stops at 2;
  // disconnectRest then disconnects sources 2 and 3. When targets outnumber sources, the extra
  // targets are left as they are.
  for (; i < targets.size() && i < sources.size(); ++i) {
    targets[i]->connect(static_cast<const zelk::GenericItem*>(sources[i])->getReference());
  }
  if (disconnectRest) {
    for (std::size_t rest = i; rest < sources.size(); ++rest) {
      sources[rest]->disconnect();
    }
  }
}

void disconnectGroupMembers(PatchPoint& a, PatchPoint& b, bool all) {
  if (!groupmembers::followsGroup(a, b)) {
    return;
  }
  const std::vector<PatchPoint*> as = a.groupMembers();
  const std::vector<PatchPoint*> bs = b.groupMembers();
  std::size_t i = 0;
  // The first group only sets the number of pairs. With two members in it and three in the second,
  // member 2 of the second is disconnected only when all is set.
  for (; i < as.size() && i < bs.size(); ++i) {
    bs[i]->disconnect();
  }
  if (all) {
    for (; i < bs.size(); ++i) {
      bs[i]->disconnect();
    }
  }
}

void disconnectAllGroupMembers(PatchPoint& point) {
  if (!point.hasGroupMembers(std::string())) {
    return;
  }
  for (PatchPoint* member : point.groupMembers()) {
    member->disconnect();
  }
}

void forgetGroupMember(std::vector<PatchPoint*>& group, PatchPoint* point) {
  group.erase(std::remove(group.begin(), group.end(), point), group.end());
}

void leaveGroup(std::vector<PatchPoint*>& group, PatchPoint* self) {
  // The loop runs over a copy, because the group is emptied first and removeGroupMember may change
  // group vectors while the members are told.
  const std::vector<PatchPoint*> members = group;
  group.clear();
  for (PatchPoint* member : members) {
    if (auto* impl = dynamic_cast<PatchPointImpl*>(member)) {
      impl->removeGroupMember(self);
    }
  }
}

}  // namespace patch
