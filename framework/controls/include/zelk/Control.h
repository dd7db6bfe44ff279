#pragma once

// The contract between the GUI and a control object: one touch-screen field
// or screen, drawn by the one control class of a control library. A control
// keeps the values the GUI hands it and draws itself when asked; it has no
// threads, timers, files or subscriptions of its own, and every call comes
// from the GUI thread. No exception leaves any operation: a control answers
// false for a property id it does not know and changes nothing.
//
// A control library exports one unmangled function, CreateControl, that
// makes a new control for the controls library it is given (the control keeps
// the pointer for its colours, fonts and image lists). The GUI owns the
// object and ends it with Release; there is no public destructor.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/draw/context.h"

namespace zelk {

class ControlsLibrary;

class ZELK_EXPORT Control {
 public:
  // After creation and before the first Paint: the size of the placed
  // rectangle. The control picks its colours and image lists here.
  virtual void Initialize(int width, int height) = 0;
  // Draws the whole control into the context, whose origin is the control's
  // top-left corner, at the size given. With showStatistics the control
  // draws its paint-time overlay on top.
  virtual void Paint(plat::draw::DrawContext& target, int width, int height, bool showStatistics) = 0;

  // Stores one property value; true when the control knows the id (and took
  // the value). Storing never draws: the next Paint shows it.
  virtual bool SetAttribute(std::int16_t id, std::int32_t value) = 0;
  virtual bool SetAttribute(std::int16_t id, const double& value) = 0;
  virtual bool SetAttribute(std::int16_t id, const std::wstring& value) = 0;
  virtual bool SetAttribute(std::int16_t id, const std::vector<std::int32_t>& value) = 0;
  virtual bool SetAttribute(std::int16_t id, const std::vector<double>& value) = 0;
  virtual bool SetAttribute(std::int16_t id, const std::vector<std::wstring>& value) = 0;
  virtual bool SetAttribute(std::int16_t id, const std::list<std::int32_t>& value) = 0;
  virtual bool SetAttribute(std::int16_t id, const std::list<double>& value) = 0;
  virtual bool SetAttribute(std::int16_t id, const std::list<std::wstring>& value) = 0;

  // The i-th id takes the i-th value, in order, each tried even after one is
  // refused (values holds at least as many elements as ids). True only when
  // values is not empty and every id was taken. The GUI does not use these.
  virtual bool BulkSetAttributes(const std::vector<std::int16_t>& ids, const std::vector<std::int32_t>& values) = 0;
  virtual bool BulkSetAttributes(const std::vector<std::int16_t>& ids, const std::vector<double>& values) = 0;
  virtual bool BulkSetAttributes(const std::vector<std::int16_t>& ids, const std::vector<std::wstring>& values) = 0;

  // Destroys the control and everything it holds; the object is gone after.
  virtual void Release() = 0;

 protected:
  ~Control() = default;
};

}  // namespace zelk

// How a control library's exports are declared and defined.
#define ZELK_CONTROL_EXPORT extern "C" __attribute__((visibility("default")))

// The one export of every control library: a new control for the library,
// null when none can be made.
ZELK_CONTROL_EXPORT zelk::Control* CreateControl(zelk::ControlsLibrary* library);
extern "C" {
using CreateControlFunction = zelk::Control*(zelk::ControlsLibrary* library);
}
