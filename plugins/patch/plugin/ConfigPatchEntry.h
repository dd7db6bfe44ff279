#pragma once

// The patch page's entry for one edited point: the point, its menu list (the
// point type's possible connections) and the shown type (the chosen menu,
// whose points the page lists). Each kind connects and tells connections its
// own way: a source has targets, a target one source, a pool point refers to
// one point.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PatchPoolPatchPoint.h"
#include "SourcePatchPoint.h"
#include "TargetPatchPoint.h"
#include "zelk/Attribute.h"

namespace patch {

namespace patchentry {
// The point's own item reference.
zelk::ItemReference referenceOf(const PatchPoint& point);
// The point's "Label", narrowed; empty without one.
std::string labelOf(const PatchPoint& point);
}  // namespace patchentry

class ConfigPatchPoint {
 public:
  ConfigPatchPoint(PatchPoint& point, std::vector<std::wstring> menus) : point_(point), menus_(std::move(menus)) {}
  ConfigPatchPoint(const ConfigPatchPoint&) = delete;
  ConfigPatchPoint& operator=(const ConfigPatchPoint&) = delete;
  virtual ~ConfigPatchPoint() = default;

  // Connects the entry's point with the pressed point, or disconnects them
  // when they are connected; true when a connection was made.
  virtual bool toggle(PatchPoint& pressed) = 0;
  virtual bool hasConnection() const = 0;
  virtual bool isConnectedTo(const PatchPoint& point) const = 0;
  virtual bool isConnectedToOrGroup(const PatchPoint&, const std::string&) const { return false; }
  // The slots (in index order) that show what the entry is connected to.
  virtual void selectedSlots(const std::map<std::int32_t, PatchPoint*>& slots, zelk::LongArray& list) const = 0;
  // The point the entry's target takes its signal from, for "Input Same as
  // Selected"; none for other kinds.
  virtual PatchPoint* sourceOfTarget() const { return nullptr; }

  bool isFor(const PatchPoint& point) const { return &point_ == &point; }
  std::string entryTypeName() const { return point_.typeName(); }
  PatchPoint& point() const { return point_; }
  const std::vector<std::wstring>& menus() const { return menus_; }
  const std::string& shownType() const { return shown_; }
  void setShownType(std::string shown) { shown_ = std::move(shown); }
  // The menu entry at the index, else the first; empty without menus.
  std::string menuOrFirst(std::int32_t index) const;

 protected:
  static void appendSlotOf(const PatchPoint* point, const std::map<std::int32_t, PatchPoint*>& slots,
                           zelk::LongArray& list);

 private:
  PatchPoint& point_;
  std::vector<std::wstring> menus_;
  std::string shown_;
};

class ConfigSourcePatchPoint final : public ConfigPatchPoint {
 public:
  ConfigSourcePatchPoint(SourcePatchPoint& point, std::vector<std::wstring> menus, std::int32_t menu);
  bool toggle(PatchPoint& pressed) override;
  bool hasConnection() const override { return !source_.targets().empty(); }
  bool isConnectedTo(const PatchPoint& point) const override;
  bool isConnectedToOrGroup(const PatchPoint& point, const std::string& typeName) const override;
  void selectedSlots(const std::map<std::int32_t, PatchPoint*>& slots, zelk::LongArray& list) const override;

 private:
  SourcePatchPoint& source_;
};

class ConfigTargetPatchPoint : public ConfigPatchPoint {
 public:
  ConfigTargetPatchPoint(TargetPatchPoint& point, std::vector<std::wstring> menus, std::int32_t menu);
  bool toggle(PatchPoint& pressed) override;
  bool hasConnection() const override { return target_.source() != nullptr; }
  bool isConnectedTo(const PatchPoint& point) const override;
  void selectedSlots(const std::map<std::int32_t, PatchPoint*>& slots, zelk::LongArray& list) const override;
  PatchPoint* sourceOfTarget() const override { return target_.source(); }

 protected:
  TargetPatchPoint& target_;
};

class ConfigOne2OneTargetPatchPoint final : public ConfigTargetPatchPoint {
 public:
  using ConfigTargetPatchPoint::ConfigTargetPatchPoint;
  bool toggle(PatchPoint& pressed) override;
};

class ConfigPatchPoolPatchPoint final : public ConfigPatchPoint {
 public:
  ConfigPatchPoolPatchPoint(PatchPoolPatchPointImpl& point, std::vector<std::wstring> menus);
  bool toggle(PatchPoint& pressed) override;
  bool hasConnection() const override { return pool_.referencedPoint() != nullptr; }
  bool isConnectedTo(const PatchPoint& point) const override { return pool_.referencedPoint() == &point; }
  bool isConnectedToOrGroup(const PatchPoint& point, const std::string&) const override { return isConnectedTo(point); }
  void selectedSlots(const std::map<std::int32_t, PatchPoint*>& slots, zelk::LongArray& list) const override {
    appendSlotOf(pool_.referencedPoint(), slots, list);
  }

 private:
  PatchPoolPatchPointImpl& pool_;
};

}  // namespace patch
