/*
 * Keeps patch points in a two-level collection, types by name and then each type's points, and
 * holds the pointer to the current tree root. Each points collection listens to its own events, so
 * that a point is detached before it is removed. Lookups of possible connections go from the
 * current root through the type to the list stored in its points collection.
 */
#include "PatchPointTypesImpl.h"

#include "PatchTreeRoot.h"
#include "TargetPatchPoint.h"

namespace patch {

PatchPointsImpl::PatchPointsImpl(const std::string& typeName) : typeName_(typeName) {
  addEventSink(static_cast<zelk::DynamicCollectionEventSink<PatchPoint>*>(this));
}

PatchPointsImpl::~PatchPointsImpl() {
  removeEventSink(static_cast<zelk::DynamicCollectionEventSink<PatchPoint>*>(this));
}

const std::string& PatchPointsImpl::name() const {
  static const std::string name = "PatchPoints";
  return name;
}

// Kind 4 yields a point, which is given this collection's type name; other kinds give null.
PatchPoint* PatchPointsImpl::createPatchPoint(std::int32_t kind, const std::string& name) {
  if (kind != 4) {
    return nullptr;
  }
  return new One2OneTargetPatchPoint(typeName_, name);
}

// Detaching here happens while the point is still complete, so the kind's own leave() runs, which
// the base destructor can no longer reach.
void PatchPointsImpl::removing(PatchPoint* point) {
  if (auto* impl = dynamic_cast<PatchPointImpl*>(point)) {
    impl->detach();
  }
}

PatchPointTypeImpl::PatchPointTypeImpl(const std::string& name) : GenericItemImpl(name), points_(name) {}

const zelk::GenericDynamicCollection& PatchPointTypeImpl::getDynamicCollection(std::size_t index) const {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return points_;
}

zelk::GenericDynamicCollection& PatchPointTypeImpl::getDynamicCollection(std::size_t index) {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return points_;
}

void PatchPointTypeImpl::searchCollections(zelk::ConstSearch& search) const { points_.search(points_.name(), search); }

void PatchPointTypeImpl::searchCollections(zelk::Search& search) { points_.search(points_.name(), search); }

PatchPointTypesImpl::PatchPointTypesImpl() {
  addEventSink(static_cast<zelk::DynamicCollectionEventSink<PatchPointType>*>(this));
}

PatchPointTypesImpl::~PatchPointTypesImpl() {
  removeEventSink(static_cast<zelk::DynamicCollectionEventSink<PatchPointType>*>(this));
}

const std::string& PatchPointTypesImpl::name() const {
  static const std::string name = "PatchPointTypes";
  return name;
}

PatchPointsImpl& patchPointsOf(PatchPointTypes& types, const std::string& typeName) {
  PatchPointType* type = types.contains(typeName) ? &types.get(typeName) : types.create(typeName);
  // The cast relies on each type being a PatchPointTypeImpl, whose points are held as
  // PatchPointsImpl.
  return static_cast<PatchPointsImpl&>(type->patchPoints());
}

namespace patchtreeroot {
PatchTreeRoot*& slot() {
  static PatchTreeRoot* root = nullptr;
  return root;
}
const std::vector<std::wstring>& possibleConnectionsOf(const std::string& typeName) {
  PatchTreeRoot* root = PatchTreeRoot::current();
  if (root == nullptr) {
    static const std::vector<std::wstring> none;
    return none;
  }
  return root->possibleConnections(typeName);
}

}  // namespace patchtreeroot

PatchTreeRoot* PatchTreeRoot::current() { return patchtreeroot::slot(); }

PatchTreeRoot::PatchTreeRoot() { patchtreeroot::slot() = this; }

PatchTreeRoot::~PatchTreeRoot() {
  // A newer root may have taken the slot, and destroying the older one must not withdraw it. After
  // A and then B register, destroying A leaves B current.
  if (patchtreeroot::slot() == this) {
    patchtreeroot::slot() = nullptr;
  }
}

// Uses get rather than patchPointsOf, so asking about an unknown type does not create it.
const std::vector<std::wstring>& PatchTreeRoot::possibleConnections(const std::string& typeName) {
  return static_cast<PatchPointsImpl&>(patchPointTypes().get(typeName).patchPoints()).possibleConnections();
}

const std::vector<std::wstring>& possibleConnectionsOf(const std::string& typeName) {
  PatchTreeRoot* root = PatchTreeRoot::current();
  if (root == nullptr) {
    static const std::vector<std::wstring> none;
    return none;
  }
  return root->possibleConnections(typeName);
}

}  // namespace patch
