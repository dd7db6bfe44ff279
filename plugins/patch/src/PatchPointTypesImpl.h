#pragma once

// The root's "PatchPointTypes", each type's item and its "PatchPoints" with
// the type's possible connections and sorted flag, and patchPointsOf, the one
// way to reach the points of a type by name (the type is made when missing).

#include <cstdint>
#include <string>
#include <vector>

#include "PatchPointImpl.h"
#include "patch/PatchPoint.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace patch {

class PatchPointsImpl : public GenericDynamicCollectionImpl<PatchPoints, PatchPoint, PatchPointImpl,
                                                            DontSort<PatchPoint>, CompareCaseSensitive>,
                        public zelk::DynamicCollectionEventSink<PatchPoint> {
 public:
  explicit PatchPointsImpl(const std::string& typeName);
  ~PatchPointsImpl() override;

  const std::string& name() const override;
  PatchPoint* createPatchPoint(std::int32_t kind, const std::string& name) override;

  // A point about to be removed ends its subscriptions and leaves its peers.
  void added(PatchPoint*) override {}
  void removing(PatchPoint* point) override;
  void renamed(PatchPoint*) override {}

  const std::vector<std::wstring>& possibleConnections() const { return possibleConnections_; }
  void addPossibleConnection(const std::wstring& typeName) { possibleConnections_.push_back(typeName); }
  bool isSorted() const { return sorted_; }
  void setSorted(bool sorted) { sorted_ = sorted; }
  const std::string& typeName() const { return typeName_; }

 private:
  std::vector<std::wstring> possibleConnections_;
  bool sorted_ = false;
  std::string typeName_;
};

class PatchPointTypeImpl : public GenericItemImpl<DynamicItemImpl<PatchPointType, PatchPointTypeReference, 1>, 0, 1> {
 public:
  explicit PatchPointTypeImpl(const std::string& name);

  const PatchPoints& patchPoints() const override { return points_; }
  PatchPoints& patchPoints() override { return points_; }
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;
  using GenericItemImpl::searchCollections;

 private:
  PatchPointsImpl points_;
};

class PatchPointTypesImpl : public GenericDynamicCollectionImpl<PatchPointTypes, PatchPointType, PatchPointTypeImpl,
                                                                DontSort<PatchPointType>, CompareCaseSensitive>,
                            public zelk::DynamicCollectionEventSink<PatchPointType> {
 public:
  PatchPointTypesImpl();
  ~PatchPointTypesImpl() override;

  const std::string& name() const override;
  void added(PatchPointType*) override {}
  void removing(PatchPointType*) override {}
  void renamed(PatchPointType*) override {}
};

// The points of the type of that name; the type is added first when missing.
PatchPointsImpl& patchPointsOf(PatchPointTypes& types, const std::string& typeName);

}  // namespace patch
