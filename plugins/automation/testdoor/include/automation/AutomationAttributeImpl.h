#pragma once

// The automated attributes: one attribute of another plug-in's tree, the
// recall rules of its kind, its crossfade and its stored (undo) value.
//
// Kinds and when a recall may change the attribute (protection: the status
// switch "Protection Enabled"; isolated: the cascaded "AutoMode" is 1 and
// the attribute is isolatable, which "StaticNoIsolation" clears):
//   plain, dynamic update, target patch   protection off, or not isolated
//   level (an item with "Touch")          as plain, but never while "Touch" is 1
//   mute                                  protection off, or "Safe" is not 1
//                                         and not isolated
//   system patch                          only while protection is on
// A target patch decides a recalled reference by its own test (see
// AutomationAttributeTargetPatchImpl) and has no crossfade.
//
// Made by makeAutomatedAttribute; owned by the automation item that lists
// it. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "automation/Automation.h"
#include "automation/AutomationContext.h"
#include "util/AttributeValue.h"

namespace automation {

class CrossfadeBehaviour;

// Where one attribute table of its tree holds an automated attribute: kept in
// the attribute, so a table needs no map from attributes of its own. Written
// by the tables only; an attribute is held by at most one table of each key
// width (its tree's).
template <class Key>
struct TablePlace {
  static constexpr std::uint32_t kNotListed = 0xFFFFFFFFu;
  Key key{};
  std::uint32_t position = kNotListed;  // in the table's entries
  bool held = false;
};

class AutomationAttributeImpl : public AutomationAttribute {
 public:
  AutomationAttributeImpl(AutomationContext& context, zelk::Attribute& attribute);
  ~AutomationAttributeImpl() override;
  AutomationAttributeImpl(const AutomationAttributeImpl&) = delete;
  AutomationAttributeImpl& operator=(const AutomationAttributeImpl&) = delete;

  void setIsolationState(std::int32_t state) override { isolationState_ = state; }
  void setCrossfade(std::int32_t duration) override;
  void setSwitchPosition(std::int32_t position) override;
  void applyStringArray(const zelk::StringArray& value) override;
  void applyDoubleArray(const zelk::DoubleArray& value) override;
  void applyLongArray(const zelk::LongArray& value) override;
  void applyItemReference(const zelk::ItemReference& value) override;
  void applyString(const std::wstring& value) override;
  void applyDouble(double value) override;
  void applyLong(std::int32_t value) override;
  zelk::Attribute* attribute() const override { return attribute_; }
  void setState(std::int32_t state) override { state_ = state; }
  std::int32_t state() const override { return state_; }
  void swapStored() override;
  void storeCurrent() override;
  bool isDynamicUpdate() const override { return false; }
  bool isRecallable() const override { return recallable_; }
  bool isStored() const override { return stored_; }

  bool protectionEnabled() const { return context_->protectionEnabled(); }
  bool showLoading() const { return context_->showLoading(); }
  virtual bool isRecallAllowed() const { return baseRuleAllows(); }

  std::int32_t isolationState() const { return isolationState_; }
  bool isIsolatable() const { return isolatable_; }
  AutomationContext& context() const { return *context_; }
  CrossfadeBehaviour* crossfade() const { return crossfade_.get(); }

  // The factory's settings.
  void setFlags(bool stored, bool recallable) {
    stored_ = stored;
    recallable_ = recallable;
  }
  void clearIsolatable() { isolatable_ = false; }
  void setCrossfadeBehaviour(std::unique_ptr<CrossfadeBehaviour> behaviour);

  // The tables' places of the attribute, by key width.
  TablePlace<std::uint32_t>& tablePlace(std::uint32_t) { return shortPlace_; }
  TablePlace<std::uint64_t>& tablePlace(std::uint64_t) { return longPlace_; }

 protected:
  // The rule every kind falls back on.
  bool baseRuleAllows() const { return !protectionEnabled() || !(isolationState_ == 1 && isolatable_); }

 private:
  zelk::Attribute* attribute_;
  AutomationContext* context_;
  std::unique_ptr<util::AttributeValue> storedValue_;  // null for an attribute without a type
  std::unique_ptr<CrossfadeBehaviour> crossfade_;
  TablePlace<std::uint64_t> longPlace_;
  TablePlace<std::uint32_t> shortPlace_;
  std::int32_t isolationState_ = 0;
  std::int32_t state_ = 0;
  bool stored_ = true;
  bool recallable_ = true;
  bool isolatable_ = true;
};

// An item's level: never recalled while its fader is touched.
class AutomationAttributeLevelImpl final : public AutomationAttributeImpl {
 public:
  AutomationAttributeLevelImpl(AutomationContext& context, zelk::Attribute& attribute, zelk::Attribute& touch)
      : AutomationAttributeImpl(context, attribute), touch_(&touch) {}
  bool isRecallAllowed() const override;

 private:
  zelk::Attribute* touch_;
};

// A mute: left alone under protection while its "Safe" is on.
class AutomationAttributeMuteImpl final : public AutomationAttributeImpl {
 public:
  AutomationAttributeMuteImpl(AutomationContext& context, zelk::Attribute& attribute, zelk::Attribute& safe)
      : AutomationAttributeImpl(context, attribute), safe_(&safe) {}
  bool isRecallAllowed() const override;

 private:
  zelk::Attribute* safe_;
};

// A system patch: recalled only while protection is on.
class AutomationAttributeSystemPatchImpl final : public AutomationAttributeImpl {
 public:
  using AutomationAttributeImpl::AutomationAttributeImpl;
  bool isRecallAllowed() const override { return protectionEnabled(); }
};

// Applied by the snapshot engine as the values it depends on appear.
class AutomationAttributeDynamicUpdateImpl final : public AutomationAttributeImpl {
 public:
  using AutomationAttributeImpl::AutomationAttributeImpl;
  bool isDynamicUpdate() const override { return true; }
};

// A target patch point's connection (an item reference to its source). A
// recalled reference to a monitor point ("TypeName" holds "Monitor") is
// applied exactly while a show loads. Otherwise, under protection, the patch
// is left alone when the point it leaves or the point it joins names a guard
// attribute whose automated attribute (in the long table of any automation
// tree) refuses its recall; then the plain rule decides.
class AutomationAttributeTargetPatchImpl final : public AutomationAttributeImpl {
 public:
  using AutomationAttributeImpl::AutomationAttributeImpl;
  void setCrossfade(std::int32_t) override {}
  void setSwitchPosition(std::int32_t) override {}
  void applyItemReference(const zelk::ItemReference& value) override;
  bool isDynamicUpdate() const override { return true; }

 private:
  bool guardRefuses(const zelk::ItemReference& point) const;
};

// An automated attribute over the attribute `name` of the collection, by the
// description's `type` ("TargetPatch", "SystemPatch", "Mute",
// "DynamicUpdate"; anything else, "Static" and "StaticNoIsolation" among
// them, is a level over an item with "Touch" or else plain, and
// "StaticNoIsolation" is not isolatable) and `crossfade` ("Level", "Switch";
// anything else none). The flags: AutomatedAttribute 1, 1; ReadOnlyAttribute
// 0, 1; ImmutableAttribute 0, 0. The item tree's zelk::NotFoundException
// when the collection lacks `name` (or "Safe" for a mute).
std::unique_ptr<AutomationAttribute> makeAutomatedAttribute(AutomationContext& context, zelk::Attributes& attributes,
                                                            const std::string& name, const std::string& type,
                                                            const std::string& crossfade, bool stored, bool recallable);

}  // namespace automation
