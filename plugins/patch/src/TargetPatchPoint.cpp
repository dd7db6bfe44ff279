/*
 * Keeps the target side of patch connections, where the connecting is actually done. Requests only
 * write "Connect"; the reactions carry the reference on to the attribute the target follows, and
 * connectFromValue then swaps the source and refreshes the audio value, connected info and control
 * links. Unbound targets merely record their source, and binding later completes the connection
 * through sourceChanged. The I/O variant puts a port value between "Value" and the connection and
 * marks its own writes with a context to stop them from echoing. The one-to-one variant works from
 * "Connect" alone and flags its source as patched.
 */
#include "TargetPatchPoint.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "PatchTrace.h"
#include "PatchTreeRoot.h"
#include "SourcePatchPoint.h"
#include "platform/debug_output.h"

namespace patch {

TargetPatchPoint::TargetPatchPoint(const std::string& typeName, const std::string& name, const std::string& deviceName)
    : PatchPointImpl(typeName, name, deviceName) {}

TargetPatchPoint::~TargetPatchPoint() { detach(); }

void TargetPatchPoint::connect(const zelk::ItemReference& source) { setConnect(source); }

void TargetPatchPoint::disconnect() { setConnect(zelk::ItemReference()); }

// The type asked for is that of the members' sources. True needs a group in which no member is fed
// by a source of that type: if one member's source has it, the answer is false, and an empty group
// gives false too.
bool TargetPatchPoint::hasGroupMembers(const std::string& typeName) const {
  if (group_.empty()) {
    return false;
  }
  for (PatchPoint* member : group_) {
    auto* target = dynamic_cast<TargetPatchPoint*>(member);
    if (target != nullptr && target->source_ != nullptr && target->source_->typeName() == typeName) {
      return false;
    }
  }
  return true;
}

void TargetPatchPoint::removeGroupMember(PatchPoint* point) { forgetGroupMember(group_, point); }

void TargetPatchPoint::setAutoMode(bool on) {
  if (autoMode_ != nullptr) {
    autoMode_->setValue(std::int32_t{on ? 1 : 0});
  }
}

void TargetPatchPoint::accept(PatchPointConfigurationInterface& visitor) {
  visitor.target(*this, possibleConnections());
}

void TargetPatchPoint::unbind() {
  if (value_ != nullptr) {
    value_->removeEventSink(this);
  }
  // Has to run while audioValue_ is still set, otherwise the attribute would keep the last level.
  // source_ is left alone so that bindTarget can take the connection up again.
  writeAudioValue(-1);
  autoMode_ = nullptr;
  value_ = nullptr;
  audioValue_ = nullptr;
  PatchPointImpl::unbind();
  clearControls();
}

void TargetPatchPoint::labelChanged(const std::string& text) {
  PatchPointImpl::labelChanged(text);
  if (source_ != nullptr && !isDetached()) {
    source_->setConnectedLabel(text);
  }
}

void TargetPatchPoint::sourceChanged(SourcePatchPoint& source) {
  // This also guards the dereference below, as being bound means that connectionAttribute is not
  // null.
  if (!isBound()) {
    return;
  }
  zelk::Attribute* connection = connectionAttribute();
  if (source.getReference() == connection->getValueAsItemReference()) {
    adoptSource(source);
  } else {
    // The reaction to this write does the connecting, by way of connectFromValue.
    connection->setValue(source.getReference());
  }
}

// Does not call addTarget: both ways here, a source walking its targets and a target binding with
// a known source, start from a connection that is already recorded.
void TargetPatchPoint::adoptSource(SourcePatchPoint& source) {
  setAudioValue(source.audioValue());
  takeSourceInfo(source);
  patchPointControls().setPeer(&source, true);
  setConnect(source.getReference());
}

void TargetPatchPoint::releaseSource(bool tellSource) {
  if (SourcePatchPoint* source = source_) {
    // Cleared before the source is told, so whatever removeTarget sets off finds this point
    // without a source. A second call then just releases the peer again.
    source_ = nullptr;
    if (tellSource) {
      source->removeTarget(*this);
    }
  }
  patchPointControls().releasePeer();
}

// The source is still remembered; when it binds again it calls sourceChanged on this target.
void TargetPatchPoint::sourceUnbound() {
  if (!isBound()) {
    return;
  }
  writeAudioValue(-1);
  clearConnectedInfo();
  patchPointControls().releasePeer();
}

void TargetPatchPoint::setAudioValue(std::int32_t value) { writeAudioValue(value); }

void TargetPatchPoint::writeAudioValue(std::int32_t value) {
  if (audioValue_ != nullptr) {
    audioValue_->setValue(value);
  }
}

void TargetPatchPoint::bindTarget(zelk::Attribute* autoMode, zelk::Attribute* value, zelk::Attribute* audioValue,
                                  zelk::Attribute* connectedLabel, zelk::Attribute* connectedTypeName,
                                  zelk::Attribute* connectedDeviceName, zelk::Attribute* enable) {
  bind(connectedLabel, connectedTypeName, connectedDeviceName, enable);
  if (value_ != nullptr) {
    value_->removeEventSink(this);
  }
  autoMode_ = autoMode;
  value_ = value;
  audioValue_ = audioValue;
  if (value_ != nullptr) {
    value_->addEventSink(this);
  }
  // A source may have been connected while the point was unbound. The fields are set above because
  // sourceChanged ignores a point that is not bound.
  if (source_ != nullptr) {
    sourceChanged(*source_);
  }
}

void TargetPatchPoint::react(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == connectAttribute()) {
    connectChanged();
  } else if (&attribute == value_) {
    connectFromValue(attribute.getValueAsItemReference());
  }
}

void TargetPatchPoint::connectChanged() {
  const zelk::ItemReference reference = connectReference();
  if (isBound()) {
    // Here value_ cannot be null: for a plain target being bound means having it, and the I/O
    // target calls this method only while unbound. The reaction to the write makes the connection.
    value_->setValue(reference);
    return;
  }
  bool refused = false;
  SourcePatchPoint* next = sourceNamed(reference, refused);
  if (refused) {
    restoreConnection();
    return;
  }
  // The old source is left before the new one is joined, so naming the same source again ends with
  // the target in its set rather than out of it.
  if (SourcePatchPoint* previous = source_) {
    source_ = nullptr;
    previous->removeTarget(*this);
  }
  if (next != nullptr) {
    source_ = next;
    next->addTarget(*this);
  }
}

// The reference is resolved before anything is released, so a refused one leaves the present
// connection whole.
bool TargetPatchPoint::leaveForSource(const zelk::ItemReference& reference, SourcePatchPoint*& next) {
  bool refused = false;
  next = sourceNamed(reference, refused);
  if (refused) {
    restoreConnection();
    return false;
  }
  releaseSource(true);
  return true;
}

void TargetPatchPoint::connectFromValue(const zelk::ItemReference& reference) {
  SourcePatchPoint* next = nullptr;
  if (!leaveForSource(reference, next)) {
    return;
  }
  zelk::ItemReference connection;
  if (next == nullptr) {
    writeAudioValue(-1);
    clearConnectedInfo();
  } else {
    // Must precede setAudioValue, because a selective target without a source ignores that call.
    source_ = next;
    next->addTarget(*this);
    if (next->isBound()) {
      setAudioValue(next->audioValue());
      takeSourceInfo(*next);
      patchPointControls().setPeer(next, false);
    } else {
      // Written directly: setAudioValue on a selective target would fetch a tap's value in place
      // of the -1.
      writeAudioValue(-1);
      clearConnectedInfo();
      patchPointControls().releasePeer();
    }
    connection = reference;
  }
  // "Connect" and the watchers come last, when source, audio value and info already agree.
  setConnect(connection);
  notifyChanged();
}

// Null is returned both for an empty reference and for a refused one, and the flag tells them
// apart: an empty reference is a valid wish to disconnect. A source that is already detached is
// refused like an item of another kind.
SourcePatchPoint* TargetPatchPoint::sourceNamed(const zelk::ItemReference& reference, bool& refused) {
  refused = false;
  if (reference.isNull()) {
    return nullptr;
  }
  auto* source = dynamic_cast<SourcePatchPoint*>(reference.getItem());
  if (source != nullptr && !source->isDetached()) {
    return source;
  }
  refused = true;
  tracePatch(L"the point '" + wideText(getName()) + L"' is not connected to '" +
             wideText(reference.getItem()->getName()) + L"': it is no source point");
  return nullptr;
}

// Without a source the reference is null, so a refused reference is replaced by an empty one.
void TargetPatchPoint::restoreConnection() {
  const zelk::ItemReference reference = sourceReference();
  if (value_ != nullptr) {
    value_->setValue(reference);
  }
  setConnect(reference);
}

void TargetPatchPoint::takeSourceInfo(SourcePatchPoint& source) {
  setConnectedInfo(source.displayLabel(), source.typeName(), source.deviceName());
}

zelk::ItemReference TargetPatchPoint::sourceReference() const {
  return source_ != nullptr ? static_cast<const zelk::GenericItem*>(source_)->getReference() : zelk::ItemReference();
}

void TargetPatchPoint::leave() {
  // The attributes are let go before the source is told, so calls made from removeTarget find a
  // point that no longer writes to them.
  if (value_ != nullptr) {
    value_->removeEventSink(this);
    value_ = nullptr;
  }
  autoMode_ = nullptr;
  audioValue_ = nullptr;
  if (SourcePatchPoint* source = source_) {
    source_ = nullptr;
    source->removeTarget(*this);
  }
  patchPointControls().releasePeer();
  leaveGroup(group_, this);
}

SelectiveTargetPatchPoint::~SelectiveTargetPatchPoint() { detach(); }

// With a selective source the argument is ignored. If it is 7 and the tap under the current
// selection reads 40, 40 is written; if the selection has no tap, -1 is.
void SelectiveTargetPatchPoint::setAudioValue(std::int32_t value) {
  if (source() == nullptr || audioValue_ == nullptr) {
    return;
  }
  if (auto* selective = dynamic_cast<SelectiveSourcePatchPoint*>(source())) {
    writeAudioValue(selective->selectionAudioValue(selection()));
  } else {
    writeAudioValue(value);
  }
}

void SelectiveTargetPatchPoint::setSelectionControl(zelk::Attribute& control) {
  if (selection_ != nullptr) {
    selection_->removeEventSink(this);
  }
  selection_ = &control;
  selection_->addEventSink(this);
}

void SelectiveTargetPatchPoint::react(zelk::Attribute& attribute, const zelk::Attribute& context) {
  if (&attribute != selection_) {
    TargetPatchPoint::react(attribute, context);
    return;
  }
  auto* selective = dynamic_cast<SelectiveSourcePatchPoint*>(source());
  if (selective != nullptr) {
    // Under a source that is not selective a change of selection writes nothing, since such a
    // source has one value for all.
    writeAudioValue(selective->selectionAudioValue(attribute.getValueAsLong()));
  }
}

void SelectiveTargetPatchPoint::leave() {
  if (selection_ != nullptr) {
    selection_->removeEventSink(this);
    selection_ = nullptr;
  }
  TargetPatchPoint::leave();
}

IOTargetPatchPoint::IOTargetPatchPoint(const std::string& typeName, const std::string& name,
                                       const std::string& deviceName, std::int32_t role)
    : TargetPatchPoint(typeName, name, deviceName), role_(role) {}

IOTargetPatchPoint::~IOTargetPatchPoint() { detach(); }

const std::wstring& IOTargetPatchPoint::ownContext() {
  static const std::wstring context = L"IOTargetPatchPoint";
  return context;
}

// A case-sensitive search anywhere in the text: "USB 1" matches and "Usb 1" does not. Empty text
// counts as a card, so a point whose connected device name is empty also passes the test in
// releaseForRecall.
bool IOTargetPatchPoint::isCardDeviceName(const std::string& text) {
  static constexpr std::array<std::string_view, 16> kTokens{"DANTE", "MADI",  "USB",     "ADAT",  "TDIF",  "AVB",
                                                            "SDI",   "COBR",  "PLK",     "ANX",   "AVIOM", "ES",
                                                            "AV",    "DOLBY", "MICLINE", "LUMNET"};
  return text.empty() || std::any_of(kTokens.begin(), kTokens.end(),
                                     [&text](std::string_view token) { return text.find(token) != std::string::npos; });
}

// Reads the connected info, not the source itself, so the answer can change within one reaction
// once the port value has been written.
bool IOTargetPatchPoint::connectedToMonitor() const {
  const zelk::Attribute* device = connectedDeviceNameLink();
  return device != nullptr && device->getValueAsString() == L"Monitor";
}

// The context makes react return early, so this change of "Value" is not copied to the port value.
void IOTargetPatchPoint::setValueOwn(const zelk::ItemReference& reference) {
  if (value_ != nullptr) {
    value_->setValue(reference, zelk::Attribute::Value(ownContext()));
  }
}

void IOTargetPatchPoint::releaseForRecall() {
  const PatchTreeRoot* root = PatchTreeRoot::current();
  if (root == nullptr || !root->isStarted()) {
    return;
  }
  const zelk::Attribute* recalling = root->snapshotBeingRecalled();
  const zelk::Attribute* device = connectedDeviceNameLink();
  if (recalling == nullptr || recalling->getValueAsLong() != 1 || device == nullptr ||
      !isCardDeviceName(narrowText(device->getValueAsString()))) {
    return;
  }
  // A point that a tieline output still refers to keeps its connection during the recall.
  for (const auto& [output, position] : root->tielineOutputs()) {
    const zelk::ItemReference reference = output->getValueAsItemReference();
    if (!reference.isNull() && dynamic_cast<TargetPatchPoint*>(reference.getItem()) == this) {
      return;
    }
  }
  releaseSource(true);
  disconnect();
  clearGroupMembers();
}

void IOTargetPatchPoint::react(zelk::Attribute& attribute, const zelk::Attribute& context) {
  // Runs before the context test, so the point's own writes can trigger the release as well.
  releaseForRecall();
  if (context.getType() == zelk::kTypeString && context.getValueAsString() == ownContext()) {
    return;
  }
  if (&attribute == value_) {
    if (portValue_ != nullptr) {
      // "Value" does not connect by itself; it sets the port value, whose own change leads to
      // connectFromValue.
      portValue_->setValue(value_->getValueAsItemReference());
    }
  } else if (&attribute == connectAttribute()) {
    if (!isBound()) {
      connectChanged();
      return;
    }
    const zelk::ItemReference reference = connectReference();
    // Tests the connection being left. The same test after the port write sees the new one,
    // because the nested reaction has renewed the connected device name by then.
    if (connectedToMonitor()) {
      setAutoMode(false);
    }
    portValue_->setValue(reference);
    if (!connectedToMonitor()) {
      if (value_ != nullptr) {
        value_->setValue(reference);
      }
    } else {
      setAutoMode(true);
      // A plain I/O target on the monitor shows an empty "Value" while the port keeps the
      // reference. Written without the own context, the null would travel on to the port and undo
      // the connection. Roles 2 and 3 keep the reference in "Value".
      if (role_ == 1) {
        setValueOwn(zelk::ItemReference());
      } else if (value_ != nullptr) {
        value_->setValue(reference);
      }
    }
  } else if (&attribute == portValue_) {
    const zelk::ItemReference reference = portValue_->getValueAsItemReference();
    // A headphone target does not take an empty port value as a disconnect: the reference held in
    // "Connect" is written back to both attributes.
    if (role_ == 3 && reference.isNull()) {
      const zelk::ItemReference current = connectReference();
      if (value_ != nullptr) {
        value_->setValue(current);
      }
      portValue_->setValue(current);
    } else {
      connectFromValue(reference);
    }
  }
}

void IOTargetPatchPoint::bindIOTarget(zelk::Attribute* autoMode, zelk::Attribute* value, zelk::Attribute* portValue,
                                      zelk::Attribute* audioValue, zelk::Attribute* connectedLabel,
                                      zelk::Attribute* connectedTypeName, zelk::Attribute* connectedDeviceName) {
  // On a first binding portValue_ is still null during this call, so the point counts as unbound
  // and the base leaves a known source alone. The connection is taken up below.
  bindTarget(autoMode, value, audioValue, connectedLabel, connectedTypeName, connectedDeviceName);
  if (portValue_ != nullptr) {
    portValue_->removeEventSink(this);
  }
  portValue_ = portValue;
  if (portValue_ == nullptr) {
    return;
  }
  portValue_->addEventSink(this);
  SourcePatchPoint* current = source();
  if (current == nullptr) {
    return;
  }
  // The sink is already added, so this write can run the reaction that fills in the connected
  // info, which connectedToMonitor reads next.
  portValue_->setValue(current->getReference());
  const bool monitor = connectedToMonitor();
  if (monitor) {
    setAutoMode(true);
  }
  // The same rule as in react: with a monitor source, role 1 gets an empty "Value" and role 2 the
  // source's reference, and auto mode is switched on for both.
  const bool emptied = monitor && role_ == 1;
  setValueOwn(emptied ? zelk::ItemReference() : current->getReference());
  std::wstring connectedLabelText;
  if (connectedLabel != nullptr) {
    connectedLabelText = connectedLabel->getValueAsString();
  }
  plat::debugOutput(L"IOTargetPatchPoint::initialize() re-attach patch reference " + wideText(getName()) + L"(" +
                    connectedLabelText + L") - defaultMonitor=" + (role_ == 2 ? L"true " : L"false ") +
                    (emptied ? L" case J624: Monitor patch to non default Monitor patch" : L" case: normal IO output") +
                    L"\n");
}

void IOTargetPatchPoint::unbind() {
  // The port is dropped before the base unbinds, so isBound is false from here on and the port no
  // longer causes reactions.
  if (portValue_ != nullptr) {
    portValue_->removeEventSink(this);
    portValue_ = nullptr;
  }
  TargetPatchPoint::unbind();
}

void IOTargetPatchPoint::leave() {
  if (portValue_ != nullptr) {
    portValue_->removeEventSink(this);
    portValue_ = nullptr;
  }
  TargetPatchPoint::leave();
}

void IOTargetPatchPoint::restoreConnection() {
  const zelk::ItemReference reference = sourceReference();
  // The refused reference may have come in through the port, so the port gets the old one back
  // too, before "Value" and "Connect".
  if (portValue_ != nullptr) {
    portValue_->setValue(reference);
  }
  TargetPatchPoint::restoreConnection();
}

One2OneTargetPatchPoint::One2OneTargetPatchPoint(const std::string& typeName, const std::string& name)
    : TargetPatchPoint(typeName, name, std::string()) {
  attributes().add("Available", std::int32_t{0});
  attributes().add("Locate", std::int32_t{0});
}

One2OneTargetPatchPoint::~One2OneTargetPatchPoint() { detach(); }

void One2OneTargetPatchPoint::accept(PatchPointConfigurationInterface& visitor) {
  visitor.oneToOneTarget(*this, possibleConnections());
}

// Acts on the current source, so it has to be called while source() still gives the one that is
// meant. A source without that control is skipped.
void One2OneTargetPatchPoint::markPatched(std::int32_t on) {
  if (source() != nullptr) {
    if (zelk::Attribute* patched = source()->control("Corvel Patched")) {
      patched->setValue(on);
    }
  }
}

// "Connect" is the only attribute that counts here, as this kind of target is never bound.
// leaveForSource takes the mark off the old source before the new one is marked, so choosing the
// same source again goes from 1 to 0 and back to 1.
void One2OneTargetPatchPoint::react(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute != connectAttribute()) {
    return;
  }
  const zelk::ItemReference reference = connectReference();
  SourcePatchPoint* next = nullptr;
  if (!leaveForSource(reference, next)) {
    return;
  }
  if (next == nullptr) {
    setConnect(zelk::ItemReference());
  } else {
    setSource(next);
    next->addTarget(*this);
    if (next->isBound()) {
      patchPointControls().setPeer(next, true);
      markPatched(1);
    } else {
      // An unbound source gets neither link nor mark yet; refreshControls can set both once it is
      // bound.
      patchPointControls().releasePeer();
    }
    setConnect(reference);
  }
  notifyChanged();
}

void One2OneTargetPatchPoint::releaseSource(bool tellSource) {
  if (SourcePatchPoint* current = source()) {
    // Has to come before setSource(nullptr), after which markPatched would find no source.
    markPatched(0);
    setSource(nullptr);
    if (tellSource) {
      current->removeTarget(*this);
    }
  }
  patchPointControls().releasePeer();
}

// There is no connection attribute to compare, unlike in the base, so the info and the control
// link are taken straight from the source.
void One2OneTargetPatchPoint::sourceChanged(SourcePatchPoint& source) {
  takeSourceInfo(source);
  patchPointControls().setPeer(&source, true);
}

void One2OneTargetPatchPoint::sourceUnbound() {
  clearConnectedInfo();
  patchPointControls().releasePeer();
}

// Makes the same choice as react for the source already held, but leaves the set of targets and
// "Connect" as they are.
void One2OneTargetPatchPoint::refreshControls() {
  SourcePatchPoint* current = source();
  if (current == nullptr) {
    return;
  }
  if (current->isBound()) {
    patchPointControls().setPeer(current, true);
    markPatched(1);
  } else {
    patchPointControls().releasePeer();
  }
}

}  // namespace patch
