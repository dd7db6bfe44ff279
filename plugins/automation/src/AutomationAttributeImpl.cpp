/*
 * Passes recalled values on to a wrapped zelk attribute, at once or through a crossfade behaviour.
 * The apply methods ask isRecallAllowed first, except that a target patch decides by the patch
 * points involved. Numbers go to the behaviour if there is one; it may register the attribute with
 * the context's clock list, whose ticks call applyDouble or applyLong again until the fade ends.
 * The factory at the end chooses the class and the behaviour from type names.
 */
#include "automation/AutomationAttributeImpl.h"

#include "automation/AutomationContext.h"
#include "automation/CrossfadeBehaviour.h"
#include "patch/PatchPoint.h"
#include "zelk/Collection.h"
#include "zelk/Exception.h"
#include "zelk/Item.h"

namespace automation {

AutomationAttributeImpl::AutomationAttributeImpl(AutomationContext& context, zelk::Attribute& attribute)
    : attribute_(&attribute), context_(&context), storedValue_(util::createAttributeValue(attribute)) {}

// The clock list refers to its attributes by plain pointer, so this one must leave before its
// memory goes, or the next tick would call into a deleted object. The context is used here and has
// to outlive the attribute.
AutomationAttributeImpl::~AutomationAttributeImpl() {
  // A dynamic item removed in mid-fade: the clock list never keeps it.
  if (crossfade_ != nullptr) {
    if (CrossfadeAttributeList* list = context_->crossfades()) {
      list->remove(this);
    }
  }
}

void AutomationAttributeImpl::setCrossfadeBehaviour(std::unique_ptr<CrossfadeBehaviour> behaviour) {
  crossfade_ = std::move(behaviour);
}

void AutomationAttributeImpl::setCrossfade(std::int32_t duration) {
  if (crossfade_ != nullptr) {
    crossfade_->setCrossfade(context_->crossfades(), duration);
  }
}

void AutomationAttributeImpl::setSwitchPosition(std::int32_t position) {
  if (crossfade_ != nullptr) {
    crossfade_->setSwitchPosition(position);
  }
}

void AutomationAttributeImpl::applyStringArray(const zelk::StringArray& value) {
  if (isRecallAllowed()) attribute_->setValue(value);
}

void AutomationAttributeImpl::applyDoubleArray(const zelk::DoubleArray& value) {
  if (isRecallAllowed()) attribute_->setValue(value);
}

void AutomationAttributeImpl::applyLongArray(const zelk::LongArray& value) {
  if (isRecallAllowed()) attribute_->setValue(value);
}

void AutomationAttributeImpl::applyItemReference(const zelk::ItemReference& value) {
  if (isRecallAllowed()) attribute_->setValue(value);
}

void AutomationAttributeImpl::applyString(const std::wstring& value) {
  if (isRecallAllowed()) attribute_->setValue(value);
}

// A running fade comes back here on its ticks with the target value, so the rule is asked again
// each time. While it refuses, the value stands still but the registration stays; once it allows
// again, the next tick goes straight to where the fade should be by then.
void AutomationAttributeImpl::applyDouble(double value) {
  if (!isRecallAllowed()) return;
  if (crossfade_ != nullptr) {
    crossfade_->applyDouble(*this, *attribute_, value);
  } else {
    attribute_->setValue(value);
  }
}

void AutomationAttributeImpl::applyLong(std::int32_t value) {
  if (!isRecallAllowed()) return;
  if (crossfade_ != nullptr) {
    crossfade_->applyLong(*this, *attribute_, value);
  } else {
    attribute_->setValue(value);
  }
}

// Swapping writes to the wrapped attribute and so needs the same permission as a recall;
// storeCurrent only reads it and asks nothing.
void AutomationAttributeImpl::swapStored() {
  if (storedValue_ != nullptr && isRecallAllowed()) {
    storedValue_->swapWith(*attribute_);
  }
}

void AutomationAttributeImpl::storeCurrent() {
  if (storedValue_ != nullptr) {
    storedValue_->readFrom(*attribute_);
  }
}

// A Touch value of 1 refuses whatever the base rule says; other values leave the answer to the
// base rule.
bool AutomationAttributeLevelImpl::isRecallAllowed() const { return touch_->getValueAsLong() != 1 && baseRuleAllows(); }

// With protection off, neither Safe nor the base rule is asked and the recall goes through.
bool AutomationAttributeMuteImpl::isRecallAllowed() const {
  return !protectionEnabled() || (safe_->getValueAsLong() != 1 && baseRuleAllows());
}

namespace {

// The point's "TypeName" through the patch door; empty for an item that is
// no patch point.
std::string typeNameOf(const zelk::ItemReference& reference) {
  auto* point = dynamic_cast<patch::PatchPoint*>(reference.getItem());
  return point != nullptr ? point->typeName() : std::string();
}

}  // namespace

void AutomationAttributeTargetPatchImpl::applyItemReference(const zelk::ItemReference& value) {
  const bool apply = [&] {
    // For a Monitor point showLoading alone decides, so this test has to come before the
    // protection and guard rules. An item that is no patch point has an empty name and goes on to
    // them.
    if (typeNameOf(value).find("Monitor") != std::string::npos) {
      return showLoading();
    }
    if (!protectionEnabled()) {
      return true;
    }
    // Both ends count: the point patched now and the one to be patched. If either has a guard that
    // may not be recalled, the present patch stays.
    if (guardRefuses(attribute()->getValueAsItemReference()) || guardRefuses(value)) {
      return false;
    }
    return baseRuleAllows();
  }();
  if (apply) {
    attribute()->setValue(value);
  }
}

// Refuses only if the point has a guard attribute, that guard is itself automated, and its own
// rule forbids recall. If one link of that chain is absent, the guard has no say.
bool AutomationAttributeTargetPatchImpl::guardRefuses(const zelk::ItemReference& reference) const {
  auto* point = dynamic_cast<patch::PatchPoint*>(reference.getItem());
  zelk::Attribute* guard = point != nullptr ? point->guardAttribute() : nullptr;
  if (guard == nullptr) {
    return false;
  }
  auto* automated = dynamic_cast<AutomationAttributeImpl*>(context().automatedAttributeOf(*guard));
  return automated != nullptr && !automated->isRecallAllowed();
}

std::unique_ptr<AutomationAttribute> makeAutomatedAttribute(AutomationContext& context, zelk::Attributes& attributes,
                                                            const std::string& name, const std::string& type,
                                                            const std::string& crossfade, bool stored,
                                                            bool recallable) {
  zelk::Attribute* touch = attributes.lookup("Touch");
  std::unique_ptr<AutomationAttributeImpl> made;
  zelk::Attribute& wrapped = attributes.find(name);
  if (type == "TargetPatch") {
    made = std::make_unique<AutomationAttributeTargetPatchImpl>(context, wrapped);
  } else if (type == "SystemPatch") {
    made = std::make_unique<AutomationAttributeSystemPatchImpl>(context, wrapped);
  } else if (type == "Mute") {
    made = std::make_unique<AutomationAttributeMuteImpl>(context, wrapped, attributes.find("Safe"));
  } else if (type == "DynamicUpdate") {
    made = std::make_unique<AutomationAttributeDynamicUpdateImpl>(context, wrapped);
  } else {
    // Only the types without a branch of their own heed Touch: an item that has the attribute gets
    // the touch rule, others the plain class.
    if (touch != nullptr) {
      made = std::make_unique<AutomationAttributeLevelImpl>(context, wrapped, *touch);
    } else {
      made = std::make_unique<AutomationAttributeImpl>(context, wrapped);
    }
    if (type == "StaticNoIsolation") {
      made->clearIsolatable();
    }
  }
  // Other crossfade names, the empty one included, leave the attribute without a behaviour, and
  // its numbers are then set at once.
  if (crossfade == "Level") {
    made->setCrossfadeBehaviour(std::make_unique<CrossfadeLevelBehaviour>());
  } else if (crossfade == "Switch") {
    made->setCrossfadeBehaviour(std::make_unique<CrossfadeSwitchBehaviour>());
  }
  made->setFlags(stored, recallable);
  return made;
}

}  // namespace automation
