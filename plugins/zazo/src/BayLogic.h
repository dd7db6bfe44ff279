#pragma once

// The bays of the virtual desk as ZAZO follows them: each bay's touch-screen
// mode ("TactronixMode") and selected strip ("SelectedStripIndex"); a change
// of either hands the bay's mode text to the callback. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace zazo {

class BayLogic {
 public:
  using Callback = std::function<void(const std::wstring& mode, std::int32_t stripIndex)>;

  // Watches every bay the desk holds now; a bay lacking either attribute
  // throws zelk::NotFoundException.
  explicit BayLogic(virtualdesk::Bays& bays);
  ~BayLogic();
  BayLogic(const BayLogic&) = delete;
  BayLogic& operator=(const BayLogic&) = delete;

  void setCallback(Callback callback) { callback_ = std::move(callback); }

 private:
  class Bay;

  std::vector<std::unique_ptr<Bay>> bays_;
  Callback callback_;
};

}  // namespace zazo
