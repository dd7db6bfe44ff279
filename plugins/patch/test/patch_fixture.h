#pragma once

// A patch tree of the test's own: a root with the types, the started flag,
// "Snapshot Being Recalled" and the tie-line outputs a point asks for, and
// stand-ins for the parameters and ports points bind (change policy 1, as in
// the mixer and I/O trees). Every point is added to its type, so removal and
// the end of the test go the way the plug-in's do.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PatchPointControls.h"
#include "PatchPointTypesImpl.h"
#include "PatchTreeRoot.h"
#include "SourcePatchPoint.h"
#include "TargetPatchPoint.h"
#include "zelk/AttributeImpl.h"
#include "zelk/CollectionImpl.h"

namespace patchtest {

inline std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class FixtureRoot : public patch::PatchTreeRoot {
 public:
  patch::PatchPointTypes& patchPointTypes() override { return types; }
  bool isStarted() const override { return started; }
  zelk::Attribute* snapshotBeingRecalled() const override { return recalling; }
  std::map<zelk::Attribute*, std::size_t> tielineOutputs() const override { return tielines; }

  bool started = true;
  zelk::Attribute* recalling = nullptr;
  std::map<zelk::Attribute*, std::size_t> tielines;
  patch::PatchPointTypesImpl types;
};

// The attributes of one mixer parameter or I/O port that a point binds.
struct Parameter {
  zelk::Attribute* autoMode;
  zelk::Attribute* value;
  zelk::Attribute* value61;
  zelk::Attribute* audioValue;
  zelk::Attribute* label;
  zelk::Attribute* typeName;
  zelk::Attribute* deviceName;
};

// Records every point it is told of.
struct PointWatcher : patch::PatchPointEventSink {
  void patchPointChanged(patch::PatchPoint& point) override { told.push_back(&point); }
  std::vector<patch::PatchPoint*> told;
};

// Counts every change of the attributes it watches.
struct ChangeCounter : zelk::AttributeEventSink {
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++count; }
  int count = 0;
};

class PatchFixture : public testing::Test {
 protected:
  ~PatchFixture() override { patch::ConnectTriggers::releaseInstance(); }

  // Every change of a bound attribute or a point's "Connect" is counted: a
  // scenario ends within kChangeBound changes, or its chains do not end.
  static constexpr int kChangeBound = 400;
  void TearDown() override { EXPECT_LE(changes_.count, kChangeBound) << "the notification chains did not settle"; }

  Parameter parameter(std::int32_t audioValue = -1) {
    Parameter made{&attributes_.add("AutoMode", std::int32_t{0}),
                   &attributes_.add("Value", zelk::ItemReference()),
                   &attributes_.add("Value61", zelk::ItemReference()),
                   &attributes_.add("AudioValue", audioValue),
                   &attributes_.add("Connected Label", std::wstring()),
                   &attributes_.add("Connected Type Name", std::wstring()),
                   &attributes_.add("Connected Device Name", std::wstring())};
    for (zelk::Attribute* each :
         {made.autoMode, made.value, made.value61, made.audioValue, made.label, made.typeName, made.deviceName})
      each->addEventSink(&changes_);
    return made;
  }
  zelk::Attribute& longAttribute(const std::string& name, std::int32_t value = 0) {
    return attributes_.add(name, value);
  }
  zelk::Attribute& doubleAttribute(const std::string& name, double value = 0.0) { return attributes_.add(name, value); }
  zelk::Attribute& textAttribute(const std::string& name, const std::wstring& value = {}) {
    return attributes_.add(name, value);
  }

  template <class Point>
  Point& add(std::unique_ptr<Point> point) {
    Point& added = *point;
    added.getAttributes().find("Connect").addEventSink(&changes_);
    patch::patchPointsOf(root_.types, added.typeName()).add(point.release());
    return added;
  }
  patch::SourcePatchPoint& source(const std::string& type, const std::string& name, const Parameter& p,
                                  const std::string& device = "Device") {
    auto& made = add(std::make_unique<patch::SourcePatchPoint>(type, name, device));
    made.bindSource(p.audioValue, p.label, p.typeName, p.deviceName);
    return made;
  }
  patch::SourcePatchPoint& unboundSource(const std::string& type, const std::string& name) {
    return add(std::make_unique<patch::SourcePatchPoint>(type, name, "Device"));
  }
  patch::TargetPatchPoint& target(const std::string& type, const std::string& name, const Parameter& p,
                                  const std::string& device = "Channel") {
    auto& made = add(std::make_unique<patch::TargetPatchPoint>(type, name, device));
    made.bindTarget(p.autoMode, p.value, p.audioValue, p.label, p.typeName, p.deviceName);
    return made;
  }
  patch::TargetPatchPoint& unboundTarget(const std::string& type, const std::string& name) {
    return add(std::make_unique<patch::TargetPatchPoint>(type, name, "Channel"));
  }
  void possible(const std::string& type, const std::wstring& other) {
    patch::patchPointsOf(root_.types, type).addPossibleConnection(other);
  }
  static zelk::ItemReference ref(patch::PatchPoint& point) {
    return static_cast<const zelk::GenericItem&>(point).getReference();
  }
  static const zelk::ItemReference& connectOf(patch::PatchPoint& point) {
    return point.getAttributes().find("Connect").getValueAsItemReference();
  }
  static std::wstring text(const zelk::Attribute* attribute) { return attribute->getValueAsString(); }

  // The attributes outlive the points, as the mixer and I/O trees outlive the patch tree.
  AttributesImpl<1> attributes_;
  ChangeCounter changes_;
  FixtureRoot root_;
};

}  // namespace patchtest
