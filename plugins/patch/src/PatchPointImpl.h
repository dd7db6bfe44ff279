#pragma once

// The shared part of every patch point: the item with "TypeName", "Label"
// and "Connect", the flags, pairs and event sinks, the label that follows an
// outside attribute, the links to the connected-info attributes of the port
// or parameter the point stands for, and its named controls. The kinds
// (SourcePatchPoint.h, TargetPatchPoint.h, PatchPoolPatchPoint.h) derive
// from it.
//
// Texts cross between the narrow names and the wide attributes as UTF-8, so
// a label such as "Café" survives both ways.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "PatchPointControls.h"
#include "patch/PatchPoint.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelk/ListenerList.h"

namespace patch {

class One2OneTargetPatchPoint;
class PatchPoolPatchPointImpl;
class SourcePatchPoint;
class TargetPatchPoint;

// The patch page's side of accept: one operation per kind it tells apart.
class PatchPointConfigurationInterface {
 public:
  virtual void oneToOneTarget(One2OneTargetPatchPoint& point, const std::vector<std::wstring>& possible) = 0;
  virtual void poolPoint(PatchPoolPatchPointImpl& point, const std::vector<std::wstring>& possible) = 0;
  virtual void source(SourcePatchPoint& point, const std::vector<std::wstring>& possible) = 0;
  virtual void target(TargetPatchPoint& point, const std::vector<std::wstring>& possible) = 0;

 protected:
  ~PatchPointConfigurationInterface() = default;
};

class ConfigurablePatchPoint : public GenericItemImpl<DynamicItemImpl<PatchPoint, PatchPointReference, 1>, 0, 0> {
 public:
  using GenericItemImpl::GenericItemImpl;

  virtual void accept(PatchPointConfigurationInterface& visitor) = 0;
  // The possible-connection list of the point's type (the root's);
  // zelk::NotFoundException for a point whose type is not in the root.
  virtual const std::vector<std::wstring>& possibleConnections() = 0;
};

class LabelEventSink {
 public:
  virtual void labelChanged(const std::string& text) = 0;

 protected:
  ~LabelEventSink() = default;
};

// Follows one outside string attribute and tells the sink its value, narrowed.
class Labels : public zelk::AttributeEventSink {
 public:
  Labels() = default;
  Labels(const Labels&) = delete;
  Labels& operator=(const Labels&) = delete;
  virtual ~Labels() { stopFollowing(); }

  void follow(zelk::Attribute& attribute, LabelEventSink& sink);
  void stopFollowing();
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  zelk::Attribute* followed() const { return followed_; }

 private:
  zelk::Attribute* followed_ = nullptr;
  LabelEventSink* sink_ = nullptr;
};

class PatchPointImpl : public ConfigurablePatchPoint,
                       public IOControlsInterface,
                       public zelk::AttributeEventSink,
                       public LabelEventSink {
 public:
  PatchPointImpl(const std::string& typeName, const std::string& name, const std::string& deviceName);
  // A bare point with only its name (the collection's create): no
  // attributes, nothing watched.
  explicit PatchPointImpl(const std::string& name);
  ~PatchPointImpl() override;

  // PatchPoint
  void connect(const zelk::ItemReference& source) override;
  void disconnect() override;
  bool isBound() const override;
  void setHidden(bool hidden) override { hidden_ = hidden; }
  bool isHidden() const override { return hidden_; }
  bool isEnabled() const override;
  void setPaired(bool paired) override { paired_ = paired; }
  bool isPaired() const override { return paired_; }
  void setPairFirst(PatchPoint* point) override { pairFirst_ = point; }
  PatchPoint* pairFirst() const override { return pairFirst_; }
  void setPairSecond(PatchPoint* point) override { pairSecond_ = point; }
  PatchPoint* pairSecond() const override { return pairSecond_; }
  zelk::Attribute* audioValueAttribute() const override { return nullptr; }
  bool hasGroupMembers(const std::string& typeName) const override;
  std::vector<PatchPoint*> groupMembers() const override { return {}; }
  void addGroupMember(PatchPoint*) override {}
  void clearGroupMembers() override {}
  std::string typeName() override;
  // A sink added twice is told once.
  void addEventSink(PatchPointEventSink* sink) override {
    if (!sinks_.contains(sink)) {
      sinks_.add(sink);
    }
  }
  void removeEventSink(PatchPointEventSink* sink) override { sinks_.remove(sink); }
  void addControl(const std::string& name, zelk::Attribute& attribute) override;
  void clearControls() override;
  void refreshControls() override {}
  zelk::Attribute* control(const std::string& name) override;
  void refresh() override {}
  void setAutoMode(bool) override {}

  // ConfigurablePatchPoint
  void accept(PatchPointConfigurationInterface&) override {}
  const std::vector<std::wstring>& possibleConnections() override;

  // IOControlsInterface
  PatchPointControls& patchPointControls() override { return controls_; }

  // Forgets the connected-info links and stops following the label.
  virtual void unbind();
  virtual bool isConnected() const { return false; }
  // Takes a member out of the point's group (a member being removed).
  virtual void removeGroupMember(PatchPoint*) {}

  // The sink of the point's own and bound attributes. A kind reacts in
  // react(); what it throws is traced with the point's name and stays here.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) final;
  void labelChanged(const std::string& text) override;

  void bind(zelk::Attribute* connectedLabel, zelk::Attribute* connectedTypeName, zelk::Attribute* connectedDeviceName,
            zelk::Attribute* enable = nullptr);
  void setConnectedLabel(const std::string& text);
  void setConnectedInfo(const std::string& label, const std::string& typeName, const std::string& deviceName);
  void clearConnectedInfo() { setConnectedInfo({}, {}, {}); }
  void setLabel(const std::string& text);
  // Settles the point's and the outside label (an explicit label of the
  // point wins, else the point takes the outside text) and follows it.
  void bindLabel(zelk::Attribute& label);
  // "Label" without a leading "IP:"/"OP:" where either appears, else with
  // every "|" as a blank.
  std::string displayLabel() const;
  const std::string& deviceName() const { return deviceName_; }
  void notifyChanged();
  void dropConnect();
  // Ends every subscription and leaves the peers before the point is
  // removed from its collection (also called by the destructor). From then on
  // the point reacts to nothing.
  void detach();
  bool isDetached() const { return detached_; }

  zelk::Attribute* connectAttribute() const { return connect_; }
  zelk::Attribute* connectedDeviceNameLink() const { return connectedDeviceName_; }
  const zelk::ItemReference& connectReference() const;

 protected:
  // What the kind does for a change of one of its attributes.
  virtual void react(zelk::Attribute&, const zelk::Attribute&) {}
  // The kind's part of detach: its own subscriptions and its peers.
  virtual void leave() {}
  // Sets "Connect" (when the point has it).
  void setConnect(const zelk::ItemReference& reference);

 private:
  PatchPointControls controls_;
  Labels labels_;
  zelk::Attribute* connectedLabel_ = nullptr;
  zelk::Attribute* connectedTypeName_ = nullptr;
  zelk::Attribute* connectedDeviceName_ = nullptr;
  std::string deviceName_;
  std::string typeNameCache_;
  zelk::detail::ListenerList<PatchPointEventSink> sinks_;
  bool hidden_ = false;
  bool paired_ = false;
  PatchPoint* pairFirst_ = nullptr;
  PatchPoint* pairSecond_ = nullptr;
  zelk::Attribute* connect_ = nullptr;
  zelk::Attribute* enable_ = nullptr;
  bool detached_ = false;
};

// The point a reference names, when it is a patch point of this tree.
PatchPointImpl* patchPointOf(const zelk::ItemReference& reference);

// The members of two grouped points connected in step, from the first:
// target member i to source member i until either group ends; with
// disconnectRest the source members left over are disconnected.
void connectGroupMembers(PatchPoint& target, PatchPoint& source, bool disconnectRest);
// b's members disconnected in step with a's (all: b's remaining ones too).
void disconnectGroupMembers(PatchPoint& a, PatchPoint& b, bool all);
void disconnectAllGroupMembers(PatchPoint& point);

// Takes the point out of a group vector.
void forgetGroupMember(std::vector<PatchPoint*>& group, PatchPoint* point);
// Empties the group and takes self out of every member's group.
void leaveGroup(std::vector<PatchPoint*>& group, PatchPoint* self);

}  // namespace patch
