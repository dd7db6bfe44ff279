#pragma once

// The named controls of a patch point and the links between the controls of
// two connected points; the connect triggers that let only one of several
// points registered on a selector attribute have its controls linked.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zelk/Attribute.h"
#include "zelk/BidirectionalAttributeLink.h"

namespace patch {

class PatchPointControls;

// What a point offers the controls of the point it is linked with.
class IOControlsInterface {
 public:
  virtual PatchPointControls& patchPointControls() = 0;

 protected:
  ~IOControlsInterface() = default;
};

// One per patch point. The controls are attributes of other plug-ins' trees
// (an I/O port control's "AudioValue", a mixer parameter's "AudioValue"); the
// links are owned here and end before the point loses those attributes.
class PatchPointControls {
 public:
  // The value context of the changes the gain links must not echo.
  static constexpr std::int32_t kGainMarker = 100;

  PatchPointControls() = default;
  PatchPointControls(const PatchPointControls&) = delete;
  PatchPointControls& operator=(const PatchPointControls&) = delete;
  // Ends the links and withdraws the trigger registration, so the triggers
  // keep no pointer to a point that is gone.
  ~PatchPointControls();

  void addControl(const std::string& name, zelk::Attribute& attribute);
  // The lock (a long, "AutoMode") makes the peer's control win while it reads 1.
  void addControl(const std::string& name, zelk::Attribute& attribute, zelk::Attribute& lock);
  // Registers this object on the trigger attribute for that value.
  void addTrigger(zelk::Attribute& trigger, std::int32_t value);
  // Keeps the peer and links with it when the triggers allow; with
  // peerTakesMine the peer's controls take this point's values first.
  void setPeer(IOControlsInterface* peer, bool peerTakesMine);
  // Builds the links to the peer's controls of the same names (once: a link
  // set already there is replaced).
  void connectControls(bool peerTakesMine);
  void disconnectControls();
  void releasePeer();
  // The links, the peer and the controls go; the locks stay.
  void clearControls();
  zelk::Attribute* control(const std::string& name) const;

  IOControlsInterface* peer() const { return peer_; }
  std::size_t linkCount() const { return links_.size(); }

 private:
  static void setToZero(zelk::Attribute& attribute);

  std::map<std::string, zelk::Attribute*> controls_;
  std::map<std::string, zelk::Attribute*> locks_;
  std::vector<std::unique_ptr<zelk::BidirectionalAttributeLink>> links_;
  IOControlsInterface* peer_ = nullptr;
};

// The one registry of connect triggers: per trigger attribute, which controls
// object is linked for which value. The first registration of a value on an
// attribute, and the first attribute of a controls object, are kept.
class ConnectTriggers final : public zelk::AttributeEventSink {
 public:
  // Made on first use.
  static ConnectTriggers& instance();
  // The registry if one was made, else null.
  static ConnectTriggers* existing();
  // Destroys the registry (the plug-in's stop); a later instance is new.
  static void releaseInstance();

  ConnectTriggers(const ConnectTriggers&) = delete;
  ConnectTriggers& operator=(const ConnectTriggers&) = delete;
  ~ConnectTriggers();

  void add(zelk::Attribute& trigger, std::int32_t value, PatchPointControls& controls);
  // False only while the trigger reads a value registered for other controls.
  bool allows(const PatchPointControls& controls) const;
  // Withdraws every registration of the controls object.
  void forget(const PatchPointControls& controls);
  void attributeChanged(zelk::Attribute& trigger, const zelk::Attribute& context) override;

 private:
  ConnectTriggers() = default;
  void changeLinks(zelk::Attribute& trigger);

  std::map<zelk::Attribute*, std::map<std::int32_t, PatchPointControls*>> triggers_;
  std::map<const PatchPointControls*, zelk::Attribute*> owners_;
};

}  // namespace patch
