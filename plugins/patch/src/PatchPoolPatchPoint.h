#pragma once

// A pool patch point: one named place of a pool entry ("Send", "Return",
// "L", "Input", ...) that stands for a real patch point of the tree through
// its item reference "PatchPoint", or for none. Connecting and disconnecting
// re-point "PatchPoint"; the point carries no audio value and binds nothing.

#include <cstdint>
#include <string>

#include "PatchPointImpl.h"

namespace patch {

class PatchPoolPatchPointImpl : public ConfigurablePatchPoint {
 public:
  explicit PatchPoolPatchPointImpl(const std::string& name);

  // "PatchPoint" from the initial value "type name\point name" (with
  // "%selecteditem%" in the point name replaced by the ordinal), absent when
  // that point does not exist; "TypeName" := patchType.
  void initialize(const std::string& patchType, std::int32_t outputFlag, const std::wstring& initialValue,
                  std::int32_t ordinal);
  // The point "PatchPoint" names, or null.
  PatchPoint* referencedPoint() const;
  std::int32_t outputFlag() const { return outputFlag_; }

  void connect(const zelk::ItemReference& point) override;
  void disconnect() override;
  bool isBound() const override { return true; }
  void setHidden(bool) override {}
  bool isHidden() const override { return false; }
  bool isEnabled() const override { return true; }
  void setPaired(bool) override {}
  bool isPaired() const override { return false; }
  void setPairFirst(PatchPoint*) override {}
  PatchPoint* pairFirst() const override { return nullptr; }
  void setPairSecond(PatchPoint*) override {}
  PatchPoint* pairSecond() const override { return nullptr; }
  zelk::Attribute* audioValueAttribute() const override { return nullptr; }
  bool hasGroupMembers(const std::string&) const override { return false; }
  std::vector<PatchPoint*> groupMembers() const override { return {}; }
  void addGroupMember(PatchPoint*) override {}
  void clearGroupMembers() override {}
  std::string typeName() override;
  void addEventSink(PatchPointEventSink*) override {}
  void removeEventSink(PatchPointEventSink*) override {}
  void addControl(const std::string&, zelk::Attribute&) override {}
  void clearControls() override {}
  void refreshControls() override {}
  // A pool point has no controls: asking for one is a fault of the caller.
  zelk::Attribute* control(const std::string& name) override;
  void refresh() override {}
  void setAutoMode(bool) override {}

  void accept(PatchPointConfigurationInterface& visitor) override;
  const std::vector<std::wstring>& possibleConnections() override;

 private:
  std::int32_t outputFlag_ = 0;
};

}  // namespace patch
