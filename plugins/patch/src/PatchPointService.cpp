/*
 * Builds a self-contained patch point tree that is both the interface handed to callers and the
 * current PatchTreeRoot that points consult for possible connections. Points are bound to the
 * caller's attributes first and then stored under their type, which patchPointsOf creates when
 * needed. This root never counts as started and offers no snapshot attribute or tie-line outputs.
 */
#include "patch/PatchPointService.h"

#include "PatchPointTypesImpl.h"
#include "PatchTreeRoot.h"
#include "SourcePatchPoint.h"
#include "TargetPatchPoint.h"

namespace patch {

namespace patchpointservice {

class Tree final : public PatchPointTree, public PatchTreeRoot {
 public:
  PatchPointTypes& types() override { return types_; }
  PatchPointTypes& patchPointTypes() override { return types_; }
  bool isStarted() const override { return false; }
  zelk::Attribute* snapshotBeingRecalled() const override { return nullptr; }
  std::map<zelk::Attribute*, std::size_t> tielineOutputs() const override { return {}; }

  // May be called before the type has any points, since the type is created on demand; the same
  // name added twice is listed twice.
  void addPossibleConnection(const std::string& typeName, const std::wstring& otherTypeName) override {
    patchPointsOf(types_, typeName).addPossibleConnection(otherTypeName);
  }
  PatchPoint& addSource(const std::string& typeName, const std::string& name, const std::string& deviceName,
                        const BoundAttributes& attributes) override {
    auto point = std::make_unique<SourcePatchPoint>(typeName, name, deviceName);
    point->bindSource(attributes.audioValue, attributes.connectedLabel, attributes.connectedTypeName,
                      attributes.connectedDeviceName);
    return add(typeName, std::move(point));
  }
  PatchPoint& addTarget(const std::string& typeName, const std::string& name, const std::string& deviceName,
                        const BoundAttributes& attributes) override {
    auto point = std::make_unique<TargetPatchPoint>(typeName, name, deviceName);
    point->bindTarget(attributes.autoMode, attributes.value, attributes.audioValue, attributes.connectedLabel,
                      attributes.connectedTypeName, attributes.connectedDeviceName);
    return add(typeName, std::move(point));
  }

 private:
  template <class Point>
  PatchPoint& add(const std::string& typeName, std::unique_ptr<Point> point) {
    // The reference is taken first, because release() leaves the unique_ptr empty when the
    // collection is given the raw pointer.
    PatchPoint& added = *point;
    patchPointsOf(types_, typeName).add(point.release());
    return added;
  }

  PatchPointTypesImpl types_;
};

}  // namespace patchpointservice

std::unique_ptr<PatchPointTree> createPatchPointTree() { return std::make_unique<patchpointservice::Tree>(); }

}  // namespace patch
