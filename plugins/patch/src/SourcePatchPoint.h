#pragma once

// Sources feed any number of targets with their "AudioValue"; a selective
// source offers one tap ("AudioValue" of another parameter) per selection
// value, chosen by each selective target's selection control.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PatchPointImpl.h"

namespace patch {

class SourcePatchPoint : public PatchPointImpl {
 public:
  SourcePatchPoint(const std::string& typeName, const std::string& name, const std::string& deviceName);
  ~SourcePatchPoint() override;

  void connect(const zelk::ItemReference& target) override;
  void disconnect() override;
  bool isBound() const override { return audioValue_ != nullptr; }
  zelk::Attribute* audioValueAttribute() const override { return audioValue_; }
  bool hasGroupMembers(const std::string&) const override { return !group_.empty(); }
  std::vector<PatchPoint*> groupMembers() const override { return group_; }
  void addGroupMember(PatchPoint* point) override { group_.push_back(point); }
  void clearGroupMembers() override { group_.clear(); }
  void accept(PatchPointConfigurationInterface& visitor) override;
  void unbind() override;
  bool isConnected() const override { return !targets_.empty(); }
  void labelChanged(const std::string& text) override;
  void removeGroupMember(PatchPoint* point) override;

  virtual void addTarget(TargetPatchPoint& target);
  virtual void removeTarget(TargetPatchPoint& target);
  virtual bool isSelective() const { return false; }

  void bindSource(zelk::Attribute* audioValue, zelk::Attribute* connectedLabel, zelk::Attribute* connectedTypeName,
                  zelk::Attribute* connectedDeviceName, zelk::Attribute* enable = nullptr);
  void setExclusiveConnections(const std::set<std::string>& typeNames) { exclusive_ = typeNames; }
  // Whether the point's type is among this source type's possible connections.
  bool canConnectTo(PatchPoint& point);
  TargetPatchPoint* targetOfType(const std::string& typeName);
  bool isExclusivelyConnected();
  bool isInsertReturnExclusive() const { return exclusive_.contains("Insert Return"); }
  // The source's "AudioValue", or -1 without one.
  std::int32_t audioValue() const { return audioValue_ != nullptr ? audioValue_->getValueAsLong() : -1; }
  const std::set<TargetPatchPoint*>& targets() const { return targets_; }

 protected:
  void react(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void leave() override;
  // The connected info of the first target this source can connect to, or none.
  void showFirstTarget();

 private:
  std::set<TargetPatchPoint*> targets_;
  zelk::Attribute* audioValue_ = nullptr;
  std::set<std::string> exclusive_;
  std::vector<PatchPoint*> group_;
};

class SelectiveSourcePatchPoint : public SourcePatchPoint {
 public:
  using SourcePatchPoint::SourcePatchPoint;
  ~SelectiveSourcePatchPoint() override;

  bool isSelective() const override { return true; }
  // One attribute may serve several values; it is watched once.
  void addSelection(std::int32_t value, zelk::Attribute& audioValue);
  // The first tap's value under that selection, or -1 without a tap.
  std::int32_t selectionAudioValue(std::int32_t value) const;

 protected:
  void react(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void leave() override;

 private:
  std::multimap<std::int32_t, zelk::Attribute*> taps_;
};

}  // namespace patch
