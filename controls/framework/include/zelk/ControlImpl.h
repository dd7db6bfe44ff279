#pragma once

// The base class of every control class: it implements the control contract
// (zelk/Control.h) on top of two operations each control class gives, its
// drawing routine Draw and its attribute switch SetAttribute, and keeps the
// paint-time overlay while the GUI asks for it. A control class derives
// first from ControlImpl, then from the drawing helpers it uses, and its
// library defines its one export with ZELK_CONTROL_CLASS:
//
//   class ZelkBlankControl final : public zelk::ControlImpl { ... };
//   ZELK_CONTROL_CLASS(ZelkBlankControl)
//
// GUI thread only, like every control.

#include <cstdint>
#include <list>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/types.h"
#include "zelk/Control.h"
#include "zelk/ControlValue.h"
#include "zelk/ControlsLibrary.h"
#include "zelk/PaintStatistics.h"

namespace zelk {

class ZELK_EXPORT ControlImpl : public Control {
 public:
  // Draws the control at the size; with showStatistics the overlay after it
  // (made when first asked, forgotten with its figures when not asked).
  void Paint(plat::draw::DrawContext& target, int width, int height, bool showStatistics) final;

  // Each hands its value to the attribute switch.
  bool SetAttribute(std::int16_t id, std::int32_t value) final;
  bool SetAttribute(std::int16_t id, const double& value) final;
  bool SetAttribute(std::int16_t id, const std::wstring& value) final;
  bool SetAttribute(std::int16_t id, const std::vector<std::int32_t>& value) final;
  bool SetAttribute(std::int16_t id, const std::vector<double>& value) final;
  bool SetAttribute(std::int16_t id, const std::vector<std::wstring>& value) final;
  bool SetAttribute(std::int16_t id, const std::list<std::int32_t>& value) final;
  bool SetAttribute(std::int16_t id, const std::list<double>& value) final;
  bool SetAttribute(std::int16_t id, const std::list<std::wstring>& value) final;

  // The i-th id takes the i-th value, each tried after one was refused.
  // False when values is empty, when it holds fewer values than there are
  // ids (the ids past the values are not tried), or when an id was refused.
  bool BulkSetAttributes(const std::vector<std::int16_t>& ids, const std::vector<std::int32_t>& values) final;
  bool BulkSetAttributes(const std::vector<std::int16_t>& ids, const std::vector<double>& values) final;
  bool BulkSetAttributes(const std::vector<std::int16_t>& ids, const std::vector<std::wstring>& values) final;

  void Release() final;

  // The overlay's figures while it is on; null while it is off.
  const PaintStatistics* statistics() const { return statistics_.get(); }

 protected:
  ControlImpl();
  virtual ~ControlImpl();
  ControlImpl(const ControlImpl&) = delete;
  ControlImpl& operator=(const ControlImpl&) = delete;

  // The control's drawing routine: the whole control into the context, whose
  // origin is the control's top-left corner (usually through a
  // plat::draw::MemoryDC over (0, 0, size)).
  virtual void Draw(plat::draw::DrawContext& target, const plat::draw::Size& size) = 0;
  // The attribute switch: true when the control knows the id and the value is
  // of the type the id takes (ControlValue::store), which it then keeps; false,
  // and nothing changed, otherwise. Never throws.
  virtual bool SetAttribute(std::int16_t id, const ControlValue& value) = 0;

 private:
  bool setChecked(std::int16_t id, const ControlValue& value);
  template <class T>
  bool bulk(const std::vector<std::int16_t>& ids, const std::vector<T>& values);

  std::unique_ptr<PaintStatistics> statistics_;
};

// A new control of the class for the library; null for a null library or
// when the control cannot be made.
template <class ControlClass>
Control* createControl(ControlsLibrary* library) noexcept {
  if (library == nullptr) return nullptr;
  try {
    return new ControlClass(library);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace zelk

// The one export of a control library: CreateControl, making the library's
// control class, whose constructor takes the zelk::ControlsLibrary*.
#define ZELK_CONTROL_CLASS(ControlClass)                                             \
  ZELK_CONTROL_EXPORT zelk::Control* CreateControl(zelk::ControlsLibrary* library) { \
    return zelk::createControl<ControlClass>(library);                               \
  }
