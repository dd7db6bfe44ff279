#pragma once

// Targets: at most one source each, recorded in "Connect". A target bound to
// a mixer parameter follows the parameter's "Value" (what shows and snapshots
// store) and copies its source's "AudioValue" into its own, -1 while it has
// no bound source. Selective targets take a tap of a selective source by
// their selection control; I/O targets follow the output port's "Value61";
// one-to-one targets share their source's controls and carry no audio value.
//
// Every reaction runs inside the attribute change that causes it and ends by
// change policy 1: writing "Connect" writes "Value", whose change releases
// the old source, connects the new one and writes "AudioValue", the connected
// info and the control links before the first write returns.

#include <cstdint>
#include <string>
#include <vector>

#include "PatchPointImpl.h"

namespace patch {

class SourcePatchPoint;

class TargetPatchPoint : public PatchPointImpl {
 public:
  TargetPatchPoint(const std::string& typeName, const std::string& name, const std::string& deviceName);
  ~TargetPatchPoint() override;

  void connect(const zelk::ItemReference& source) override;
  void disconnect() override;
  bool isBound() const override { return connectionAttribute() != nullptr; }
  bool hasGroupMembers(const std::string& typeName) const override;
  std::vector<PatchPoint*> groupMembers() const override { return group_; }
  void addGroupMember(PatchPoint* point) override { group_.push_back(point); }
  void clearGroupMembers() override { group_.clear(); }
  void setAutoMode(bool on) override;
  void accept(PatchPointConfigurationInterface& visitor) override;
  void unbind() override;
  bool isConnected() const override { return source_ != nullptr; }
  void labelChanged(const std::string& text) override;
  void removeGroupMember(PatchPoint* point) override;

  // A source calls it on each of its targets when it binds its "AudioValue":
  // a bound target whose connection attribute names the source takes it as
  // it stands, otherwise the attribute is set to the source.
  virtual void sourceChanged(SourcePatchPoint& source);
  // Forgets the source (telling it when tellSource) and unlinks the controls;
  // "AudioValue" stays.
  virtual void releaseSource(bool tellSource);
  virtual void sourceUnbound();
  virtual void setAudioValue(std::int32_t value);

  void bindTarget(zelk::Attribute* autoMode, zelk::Attribute* value, zelk::Attribute* audioValue,
                  zelk::Attribute* connectedLabel, zelk::Attribute* connectedTypeName,
                  zelk::Attribute* connectedDeviceName, zelk::Attribute* enable = nullptr);
  SourcePatchPoint* source() const { return source_; }
  // "AudioValue" := value when the point has one.
  void writeAudioValue(std::int32_t value);

 protected:
  // The attribute that holds the connection the target follows ("Value").
  virtual zelk::Attribute* connectionAttribute() const { return value_; }
  void react(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void leave() override;
  // A change of "Connect".
  void connectChanged();
  // The connection a "Value" (or port value) now names: the old source goes,
  // the new one comes, "AudioValue", the connected info and the control links
  // follow, then "Connect" and the watchers.
  void connectFromValue(const zelk::ItemReference& reference);
  // The source a reference names; a reference to an item that is no source
  // puts the connection back as it was (traced) and gives null.
  SourcePatchPoint* sourceNamed(const zelk::ItemReference& reference, bool& refused);
  // The source the reference names in next, the old source released; false
  // (nothing released, the connection put back) when it names no source.
  bool leaveForSource(const zelk::ItemReference& reference, SourcePatchPoint*& next);
  // Writes the current connection back where a refused reference was set.
  virtual void restoreConnection();
  void takeSourceInfo(SourcePatchPoint& source);
  // The source becomes this target's connection as it stands: its audio
  // value, its info, the control links (the source's controls take this
  // point's values first) and "Connect".
  void adoptSource(SourcePatchPoint& source);
  zelk::ItemReference sourceReference() const;
  void setSource(SourcePatchPoint* source) { source_ = source; }

  zelk::Attribute* autoMode_ = nullptr;
  zelk::Attribute* value_ = nullptr;
  zelk::Attribute* audioValue_ = nullptr;

 private:
  SourcePatchPoint* source_ = nullptr;
  std::vector<PatchPoint*> group_;
};

class SelectiveTargetPatchPoint : public TargetPatchPoint {
 public:
  using TargetPatchPoint::TargetPatchPoint;
  ~SelectiveTargetPatchPoint() override;

  void setAudioValue(std::int32_t value) override;
  void setSelectionControl(zelk::Attribute& control);
  // The selection control's value, or -1 without one.
  std::int32_t selection() const { return selection_ != nullptr ? selection_->getValueAsLong() : -1; }

 protected:
  void react(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void leave() override;

 private:
  zelk::Attribute* selection_ = nullptr;
};

class IOTargetPatchPoint : public TargetPatchPoint {
 public:
  // role: 1 plain I/O target, 2 default monitor target, 3 headphone target.
  IOTargetPatchPoint(const std::string& typeName, const std::string& name, const std::string& deviceName,
                     std::int32_t role);
  ~IOTargetPatchPoint() override;

  void unbind() override;
  virtual void setRole(std::int32_t role) { role_ = role; }
  std::int32_t role() const { return role_; }

  void bindIOTarget(zelk::Attribute* autoMode, zelk::Attribute* value, zelk::Attribute* portValue,
                    zelk::Attribute* audioValue, zelk::Attribute* connectedLabel, zelk::Attribute* connectedTypeName,
                    zelk::Attribute* connectedDeviceName);

  // The device names of I/O cards whose outputs a snapshot recall releases.
  static bool isCardDeviceName(const std::string& text);
  // The value context of the changes the point makes on its own behalf.
  static const std::wstring& ownContext();

 protected:
  // The output port's "Value61" plays the part of "Value".
  zelk::Attribute* connectionAttribute() const override { return portValue_; }
  void react(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void leave() override;
  void restoreConnection() override;

 private:
  void releaseForRecall();
  bool connectedToMonitor() const;
  void setValueOwn(const zelk::ItemReference& reference);

  zelk::Attribute* portValue_ = nullptr;
  std::int32_t role_;
};

class One2OneTargetPatchPoint : public TargetPatchPoint {
 public:
  One2OneTargetPatchPoint(const std::string& typeName, const std::string& name);
  ~One2OneTargetPatchPoint() override;

  bool isBound() const override { return false; }
  void refreshControls() override;
  void accept(PatchPointConfigurationInterface& visitor) override;
  void sourceChanged(SourcePatchPoint& source) override;
  void releaseSource(bool tellSource) override;
  void sourceUnbound() override;

 protected:
  void react(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void markPatched(std::int32_t on);
};

}  // namespace patch
