/*
 * Runs the setup mode in which the select keys of VCAs choose masters. A change of the bay's
 * screen attribute starts or ends the mode, while key presses arrive through select and deselect.
 * Both keep a bit mask and a set of channels in step, let the mediator react, and then publish the
 * shown master to status values. The label of the shown master is watched too, so an edit of its
 * text reaches the status value.
 */
#include "VCAAssignSetup.h"

#include "ChannelParameterLinks.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"

namespace maplogic {

namespace vcasetup {

// Each lookup guards the next, so a VCA that lacks "Labels", "User" or "Text" gives null, which
// follow takes as "watch nothing".
zelk::Attribute* labelOf(mixer::Channel& vca) {
  mixer::Function* labels = vca.functions().lookup("Labels");
  mixer::Parameter* user = labels != nullptr ? labels->parameters().lookup("User") : nullptr;
  return user != nullptr ? user->getAttributes().lookup("Text") : nullptr;
}

}  // namespace vcasetup

VCAAssignSetup::VCAAssignSetup(VCASetupMediator& mediator, virtualdesk::VirtualDesk& desk, status::Status& status,
                               const Services& services)
    : mediator_(mediator),
      services_(services),
      masterSelected_(lookupStatusValue(status, "Setup", "VCA Setup Master Selected")),
      selectedMaster_(lookupStatusValue(status, "Setup", "Selected VCA Mute Master")),
      displayMode_(lookupStatusValue(status, "Desk", "Current VCA Mute Display Mode")) {
  if (virtualdesk::Bay* bay = desk.bays().lookup("Rovudivado 1")) {
    setupScreen_ = bay->getAttributes().lookup("CurrentSetupScreen");
    baySelectedMaster_ = bay->getAttributes().lookup("Selected VCA Mute Master");
  }
  if (setupScreen_ != nullptr) setupScreen_->addEventSink(this);
  if (masterSelected_ != nullptr) masterSelected_->addEventSink(this);
  if (services_.selection != nullptr) services_.selection->registerMediator(kMode, *this);
}

VCAAssignSetup::~VCAAssignSetup() {
  if (services_.selection != nullptr) services_.selection->unregisterMediator(kMode, *this);
  // The label sink was added later by follow, not by the constructor, so it needs its own removal
  // here.
  follow(nullptr);
  if (masterSelected_ != nullptr) masterSelected_->removeEventSink(this);
  if (setupScreen_ != nullptr) setupScreen_->removeEventSink(this);
}

void VCAAssignSetup::activate(const wchar_t* mode) {
  if (services_.selection != nullptr) services_.selection->activate(mode);
}

void VCAAssignSetup::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    changed(attribute);
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

void VCAAssignSetup::changed(zelk::Attribute& attribute) {
  if (&attribute == label_) {
    setText(selectedMaster_, attribute.getValueAsString());
  } else if (&attribute == masterSelected_) {
    // Once the value is no longer "vca", later label edits must not overwrite the selected
    // master's text.
    if (attribute.getValueAsString() != L"vca") follow(nullptr);
  } else if (&attribute == setupScreen_) {
    if (attribute.getValueAsString() == L"VCA Mute Group") {
      if (active_) return;
      // Set before activate, so a repeated screen notification during the activation returns at
      // the check above.
      active_ = true;
      activate(kMode);
    } else if (active_) {
      end();
    }
  }
}

void VCAAssignSetup::follow(zelk::Attribute* label) {
  // Keeps the sink registered on at most one label, and only once.
  if (label == label_) return;
  if (label_ != nullptr) label_->removeEventSink(this);
  label_ = label;
  if (label_ != nullptr) label_->addEventSink(this);
}

void VCAAssignSetup::end() {
  // Cleared before the deactivations, so a modeSwitched call arriving during them does not enter
  // end again.
  active_ = false;
  mask_ = 0;
  selected_.clear();
  if (services_.selection != nullptr) {
    services_.selection->deactivate(kMode);
    services_.selection->deactivate(L"VCA Assign");
  }
  setText(masterSelected_, L"false");
}

void VCAAssignSetup::clear(mixer::Channel*) { selected_.clear(); }

bool VCAAssignSetup::select(mixer::Channel& channel) {
  if (!mediator_.isVCA(channel)) return false;
  // Without a held VCA a new press replaces the earlier choice; with one it adds to it. With mask
  // 0b0001, choosing index 2 gives 0b0100 in the first case and 0b0101 in the second.
  if (held_ == nullptr && mask_ != 0) {
    selected_.clear();
    mask_ = 0;
  }
  mask_ |= 1u << (mediator_.vcaIndex(channel) % 32);
  selected_.insert(&channel);
  mediator_.refresh();
  updateDisplayMode();
  publishShownMaster();
  return true;
}

bool VCAAssignSetup::deselect(mixer::Channel& channel) {
  if (!mediator_.isVCA(channel)) return false;
  mask_ &= ~(1u << (mediator_.vcaIndex(channel) % 32));
  // While bits remain the mediator recomputes. When the last one goes the mode is left instead,
  // and publishShownMaster then blanks the shown master because the mask is 0.
  if (mask_ != 0) {
    selected_.erase(&channel);
    mediator_.refresh();
    updateDisplayMode();
  } else {
    selected_.clear();
    mediator_.leave();
  }
  publishShownMaster();
  return true;
}

// Unlike deselect, an empty mask leads back to the setup mode. The channel must be a VCA: vcaIndex
// gives 0 for others, which would clear bit 0.
void VCAAssignSetup::deselectFromAssign(mixer::Channel& vca) {
  mask_ &= ~(1u << (mediator_.vcaIndex(vca) % 32));
  selected_.erase(&vca);
  if (mask_ != 0) {
    mediator_.refresh();
    updateDisplayMode();
  } else {
    selected_.clear();
    activate(kMode);
  }
  publishShownMaster();
}

void VCAAssignSetup::modeSwitched(const std::wstring& mode) {
  if (active_ && mode != kMode && mode != L"VCA Assign" && mode != L"Mute Group Assign") end();
}

void VCAAssignSetup::cancel() {
  selected_.clear();
  // Ending first clears active_, so a mode switch caused by leave does not end the setup twice.
  end();
  mediator_.leave();
}

// The lowest set bit decides: mask 0x0104 stops at bit 2 and shows "VCA 1-8", 0x0300 stops at bit
// 8 and shows "VCA 9-16". A zero mask leaves the old text.
void VCAAssignSetup::updateDisplayMode() {
  for (std::uint32_t i = 0; i < 32; ++i) {
    if ((mask_ >> i) & 1u) {
      setText(displayMode_, i > 7 ? L"VCA 9-16" : L"VCA 1-8");
      return;
    }
  }
}

void VCAAssignSetup::publishShownMaster() {
  if (mask_ == 0) {
    setText(selectedMaster_, L"");
    setText(baySelectedMaster_, L"");
    setText(masterSelected_, L"false");
    return;
  }
  std::string kept;
  bool first = true;
  // After emptySelected the mask can be non-zero with an empty set; the loop then writes nothing
  // and the status values stay.
  for (mixer::Channel* vca : selected_) {
    if (first || vca->getName() < kept) {
      zelk::Attribute* label = vcasetup::labelOf(*vca);
      follow(label);
      setText(selectedMaster_, label != nullptr ? label->getValueAsString() : std::wstring());
      setText(baySelectedMaster_, plat::fromUtf8(vca->getName()));
      setText(masterSelected_, L"vca");
    }
    first = false;
    kept = vca->getName();
  }
}

}  // namespace maplogic
