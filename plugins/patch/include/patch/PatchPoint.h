#pragma once

// Patch points and their types: the items of the patch tree that other
// plug-ins and the pages walk. The root's dynamic collection
// "PatchPointTypes" holds one type per name ("Input Local", "Bus Out", ...),
// each type its dynamic collection "PatchPoints" of the points of that type;
// both keep insertion order and compare names case-sensitively.
//
// A connection joins one source point and one target point and is recorded
// on the target: its attribute "Connect" holds an item reference to the
// source (the empty reference when unpatched). Connecting and disconnecting
// are sets of "Connect", which every plug-in may watch. Every point has
// "TypeName", "Label" and "Connect" (change policy 1: a set of the value held
// tells nobody); its kind adds what it binds. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Attribute.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"

namespace patch {

class ZELK_EXPORT PatchPointReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  PatchPointReference() = default;
};

class ZELK_EXPORT PatchPointTypeReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  PatchPointTypeReference() = default;
};

class PatchPoint;

// Told when a point's connection state changes (a target gained or lost its
// source, a source a target). Called inside the change, on the main thread.
class ZELK_EXPORT PatchPointEventSink {
 public:
  virtual void patchPointChanged(PatchPoint& point) = 0;

 protected:
  ~PatchPointEventSink() = default;
};

class ZELK_EXPORT PatchPoint : public zelk::DynamicItemInterface<PatchPointReference> {
 public:
  // A target sets its "Connect" to the reference (the empty one disconnects);
  // a source sets the referenced target's "Connect" to itself, or with the
  // empty reference disconnects all its targets.
  virtual void connect(const zelk::ItemReference& source) = 0;
  // A target empties its "Connect"; a source releases the targets whose type
  // its type lists among its possible connections.
  virtual void disconnect() = 0;
  // Whether the point has the model attributes of its kind.
  virtual bool isBound() const = 0;
  virtual void setHidden(bool hidden) = 0;
  // Hidden points are not offered on the patch pages.
  virtual bool isHidden() const = 0;
  // True without an enable link, else while the linked attribute reads 1.
  virtual bool isEnabled() const = 0;
  // Set on the second half of a pair of points shown as one.
  virtual void setPaired(bool paired) = 0;
  virtual bool isPaired() const = 0;
  virtual void setPairFirst(PatchPoint* point) = 0;
  virtual PatchPoint* pairFirst() const = 0;
  virtual void setPairSecond(PatchPoint* point) = 0;
  virtual PatchPoint* pairSecond() const = 0;
  // A source's "AudioValue" attribute; null for every other kind.
  virtual zelk::Attribute* audioValueAttribute() const = 0;
  // Whether the point has group members that a connection with a point of
  // that type should follow.
  virtual bool hasGroupMembers(const std::string& typeName) const = 0;
  virtual std::vector<PatchPoint*> groupMembers() const = 0;
  virtual void addGroupMember(PatchPoint* point) = 0;
  virtual void clearGroupMembers() = 0;
  // "TypeName" as a narrow (UTF-8) string.
  virtual std::string typeName() = 0;
  // A sink is held once; removing one not held does nothing.
  virtual void addEventSink(PatchPointEventSink* sink) = 0;
  virtual void removeEventSink(PatchPointEventSink* sink) = 0;
  // The named controls that follow those of the connected point ("Gain",
  // "Port Type", ...); a name given again replaces the attribute.
  virtual void addControl(const std::string& name, zelk::Attribute& attribute) = 0;
  virtual void clearControls() = 0;
  virtual void refreshControls() = 0;
  // The control of that name, or null.
  virtual zelk::Attribute* control(const std::string& name) = 0;
  virtual void refresh() = 0;
  // A target's "AutoMode" := 1 or 0 when it has one.
  virtual void setAutoMode(bool on) = 0;
  // The attribute whose recall guards the patches to and from the point: a
  // snapshot leaves such a patch alone while that attribute's recall is
  // refused. None of the console's points names one.
  virtual zelk::Attribute* guardAttribute() const { return nullptr; }
};

// "PatchPoints" of a type.
class ZELK_EXPORT PatchPoints : public zelk::DynamicCollectionInterface<PatchPoint> {
 public:
  // For kind 4 a new one-to-one target of this collection's type with that
  // name, not yet added (the caller adds it); null for every other kind.
  virtual PatchPoint* createPatchPoint(std::int32_t kind, const std::string& name) = 0;

 protected:
  ~PatchPoints() = default;
};

class ZELK_EXPORT PatchPointType : public zelk::DynamicItemInterface<PatchPointTypeReference> {
 public:
  virtual const PatchPoints& patchPoints() const = 0;
  virtual PatchPoints& patchPoints() = 0;
};

// "PatchPointTypes" of the root.
class ZELK_EXPORT PatchPointTypes : public zelk::DynamicCollectionInterface<PatchPointType> {
 protected:
  ~PatchPointTypes() = default;
};

}  // namespace patch
