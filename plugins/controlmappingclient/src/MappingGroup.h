#pragma once

// Mapping groups and their modes. A group of the control-mapping tree changes
// the meaning of its controls together; which of its modes is current
// follows attributes of the virtual bay (the mode control, such as
// "TouchMappingMode") and of the virtual strip the controls follow (the strip
// mode control). MappingMode, MappingGroup and MappingGroups watch those
// attributes and announce a new mode to their owner: a mapped bay (its own
// groups) or a mapped strip (through MappingGroups).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ClientContext.h"
#include "controlmapping/ControlMapping.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"
#include "zelk/ListenerList.h"

namespace controlmappingclient {

class MappingMode;
class MappingGroup;
class MappingGroups;

class MappingModeEvents {
 public:
  virtual void sourceDestinationChanged(MappingMode& mode, const std::wstring& text) = 0;

 protected:
  ~MappingModeEvents() = default;
};

class MappingGroupEvents {
 public:
  virtual void modeChanged(MappingGroup& group, MappingMode* mode) = 0;
  virtual void sourceDestinationChanged(MappingGroup& group, MappingMode& mode, const std::wstring& text) = 0;

 protected:
  ~MappingGroupEvents() = default;
};

class MappingGroupsEvents {
 public:
  virtual void newMappingMode(MappingGroups& groups, MappingGroup& group, MappingMode* mode) = 0;
  virtual void sourceDestinationChanged(MappingGroups& groups, MappingGroup& group, MappingMode& mode,
                                        const std::wstring& text) = 0;

 protected:
  ~MappingGroupsEvents() = default;
};

// One mode of one group: its mapping key per strip, the virtual-bay
// attribute whose text becomes the destination of dynamic controls.
class MappingMode final : public zelk::AttributeEventSink {
 public:
  MappingMode(controlmapping::MappingMode& mode, zelk::Attributes& virtualBay);
  ~MappingMode();
  MappingMode(const MappingMode&) = delete;
  MappingMode& operator=(const MappingMode&) = delete;

  const std::string& name() const { return mode_.getName(); }
  // The "ModesToSet" element at the strip index, else the mode's name.
  const std::string& mappingKey(std::int32_t stripIndex) const;
  // The current text of the source-destination attribute; empty without one.
  std::wstring sourceDestination() const;
  bool hasModesToSet() const { return !keys_.empty(); }
  bool coversStrip(std::int32_t stripIndex) const {
    return stripIndex >= 0 && static_cast<std::size_t>(stripIndex) < keys_.size();
  }
  bool isPerControl() const { return perControl_; }
  bool isValidWith(const MappingMode& other) const;
  bool controlAttributeIs(const wchar_t* text) const { return hasControlAttribute_ && controlAttribute_ == text; }
  void setOwner(MappingModeEvents* owner) { owner_ = owner; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  controlmapping::MappingMode& mode_;
  zelk::Attribute* sourceDestination_ = nullptr;
  std::vector<std::string> keys_;
  MappingModeEvents* owner_ = nullptr;
  std::vector<std::string> validWith_;
  bool hasControlAttribute_ = false;
  std::wstring controlAttribute_;
  bool perControl_ = false;
};

// The mode selection of one group.
class MappingGroup final : public zelk::AttributeEventSink, public MappingModeEvents {
 public:
  // zelk::NotFoundException when an attribute the group names is not on the
  // virtual bay; a configuration error when it has "StripModeControl"
  // without "ModeControl".
  MappingGroup(controlmapping::MappingGroup& group, zelk::Attributes& virtualBay);
  ~MappingGroup();
  MappingGroup(const MappingGroup&) = delete;
  MappingGroup& operator=(const MappingGroup&) = delete;

  const std::string& name() const { return group_.getName(); }
  MappingMode* currentMode() const { return current_; }
  controlmapping::MappingGroup& controlGroup() const { return group_; }
  // Follows the strip mode control of the strip (null: none); the current
  // mode is updated without announcement and returned.
  MappingMode* bindStrip(zelk::GenericItem* strip);
  void addSink(MappingGroupEvents* sink) {
    if (!sinks_.contains(sink)) sinks_.add(sink);
  }
  void removeSink(MappingGroupEvents* sink) { sinks_.remove(sink); }
  // The item the selection attribute names; util::InvalidItemReferenceException
  // when it names none (or the group has no such attribute).
  zelk::GenericItem& selectedBay() const { return selected(selectedBay_); }
  zelk::GenericItem& selectedStrip() const { return selected(selectedStrip_); }
  zelk::GenericItem& selectedEffect() const { return selected(selectedEffect_); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void sourceDestinationChanged(MappingMode& mode, const std::wstring& text) override;

 private:
  void lookupMode(const zelk::Attribute& attribute, MappingMode*& selection);
  MappingMode* computeMode() const;
  static zelk::GenericItem& selected(const zelk::Attribute* attribute);
  void changed(zelk::Attribute& attribute);

  std::map<std::string, std::unique_ptr<MappingMode>> modes_;
  zelk::detail::ListenerList<MappingGroupEvents> sinks_;
  MappingMode* initial_ = nullptr;
  MappingMode* current_ = nullptr;
  MappingMode* stripSelection_ = nullptr;
  MappingMode* controlSelection_ = nullptr;
  controlmapping::MappingGroup& group_;
  zelk::Attribute* modeControl_ = nullptr;
  zelk::Attribute* stripMode_ = nullptr;
  zelk::Attribute* selectedStrip_ = nullptr;
  zelk::Attribute* selectedBay_ = nullptr;
  zelk::Attribute* selectedEffect_ = nullptr;
  bool dirty_ = false;
  bool unknownClears_ = false;
  std::wstring lastModeControlText_;
  std::string stripModeControlName_;
};

// The groups of one control-mapping strip as one mapped strip sees them.
class MappingGroups final : public MappingGroupEvents {
 public:
  // A group whose configuration does not resolve is left out, reported at
  // the place (its strip and group filled in).
  MappingGroups(controlmapping::Strip& strip, zelk::Attributes& virtualBay, ClientContext& context, Place place);
  ~MappingGroups();
  MappingGroups(const MappingGroups&) = delete;
  MappingGroups& operator=(const MappingGroups&) = delete;

  void setSink(MappingGroupsEvents* sink) { sink_ = sink; }
  void clearSink() { sink_ = nullptr; }
  const std::wstring& stripType() const { return stripType_; }
  void bindStrip(zelk::GenericItem* strip);
  // Announces every group's current mode again.
  void reapply();
  const std::vector<std::unique_ptr<MappingGroup>>& groups() const { return groups_; }

  void modeChanged(MappingGroup& group, MappingMode* mode) override;
  void sourceDestinationChanged(MappingGroup& group, MappingMode& mode, const std::wstring& text) override;

 private:
  std::vector<std::unique_ptr<MappingGroup>> groups_;
  MappingGroupsEvents* sink_ = nullptr;
  std::wstring stripType_;
  ClientContext& context_;
  Place place_;
};

}  // namespace controlmappingclient
