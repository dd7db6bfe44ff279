/*
 * Guards the entry points of a control so that exceptions from its own code do not reach the
 * caller. Paint wraps Draw, and the typed SetAttribute overloads wrap their value in a
 * ControlValue and pass it through setChecked to the control's handler. The bulk calls go the same
 * way, one id at a time.
 */
#include "zelk/ControlImpl.h"

#include <algorithm>

namespace zelk {

ControlImpl::ControlImpl() = default;

ControlImpl::~ControlImpl() = default;

void ControlImpl::Paint(plat::draw::DrawContext& target, int width, int height, bool showStatistics) {
  try {
    if (showStatistics && !statistics_) {
      statistics_ = std::make_unique<PaintStatistics>();
    } else if (!showStatistics) {
      // Switching the display off discards the figures, so switching it on again starts with a
      // fresh object.
      statistics_.reset();
    }
    if (statistics_) statistics_->start();
    Draw(target, {width, height});
    if (statistics_) {
      // Timing stops before the figures are drawn, which keeps their own drawing out of the
      // measurement.
      statistics_->stop();
      statistics_->draw(target);
    }
  } catch (...) {
    // A control draws nothing more for this paint; the GUI thread goes on.
  }
}

// An exception and a refused id both come back as false, so the caller cannot tell them apart.
bool ControlImpl::setChecked(std::int16_t id, const ControlValue& value) {
  try {
    return SetAttribute(id, value);
  } catch (...) {
    return false;
  }
}

bool ControlImpl::SetAttribute(std::int16_t id, std::int32_t value) { return setChecked(id, ControlValue(value)); }
bool ControlImpl::SetAttribute(std::int16_t id, const double& value) { return setChecked(id, ControlValue(value)); }
bool ControlImpl::SetAttribute(std::int16_t id, const std::wstring& value) {
  return setChecked(id, ControlValue(value));
}
bool ControlImpl::SetAttribute(std::int16_t id, const std::vector<std::int32_t>& value) {
  return setChecked(id, ControlValue(value));
}
bool ControlImpl::SetAttribute(std::int16_t id, const std::vector<double>& value) {
  return setChecked(id, ControlValue(value));
}
bool ControlImpl::SetAttribute(std::int16_t id, const std::vector<std::wstring>& value) {
  return setChecked(id, ControlValue(value));
}
bool ControlImpl::SetAttribute(std::int16_t id, const std::list<std::int32_t>& value) {
  return setChecked(id, ControlValue(value));
}
bool ControlImpl::SetAttribute(std::int16_t id, const std::list<double>& value) {
  return setChecked(id, ControlValue(value));
}
bool ControlImpl::SetAttribute(std::int16_t id, const std::list<std::wstring>& value) {
  return setChecked(id, ControlValue(value));
}

template <class T>
bool ControlImpl::bulk(const std::vector<std::int16_t>& ids, const std::vector<T>& values) {
  // A short value list pairs only the ids it reaches; the call as a whole failed.
  bool all = !values.empty() && values.size() >= ids.size();
  const std::size_t paired = std::min(ids.size(), values.size());
  // setChecked stands left of the && so that it runs even after an earlier failure. Ids 10, 11, 12
  // with values 5, 6 set the first two and return false; nothing is rolled back. Surplus values
  // are ignored without failing the call.
  for (std::size_t i = 0; i < paired; ++i)
    all = setChecked(ids[i], ControlValue(values[i])) && all;
  return all;
}

bool ControlImpl::BulkSetAttributes(const std::vector<std::int16_t>& ids, const std::vector<std::int32_t>& values) {
  return bulk(ids, values);
}
bool ControlImpl::BulkSetAttributes(const std::vector<std::int16_t>& ids, const std::vector<double>& values) {
  return bulk(ids, values);
}
bool ControlImpl::BulkSetAttributes(const std::vector<std::int16_t>& ids, const std::vector<std::wstring>& values) {
  return bulk(ids, values);
}

// Suits only an object created with plain new and owned by nobody else; after this call no member
// may be touched.
void ControlImpl::Release() { delete this; }

}  // namespace zelk
