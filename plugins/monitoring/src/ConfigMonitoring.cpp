/*
 * Connects one bay's monitoring keys and its page mode to attributes of the status and screen
 * trees. build() finds the attributes, creates the studios and adds the keys last; a pressed key
 * comes back as an id in buttonPressed(), which writes the matching mode. attributeChanged()
 * separates the page mode, handled here, from other changes, which go to the touch-screen base.
 * The attribute pointers stay null where building ended early, so code reachable in that state has
 * to test them.
 */
#include "ConfigMonitoring.h"

#include "status/Status.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace monitoring {

namespace {

enum Key : std::int32_t { kInPfl = 1, kInAfl, kInAuto, kOutPfl, kOutAfl, kSetup };

// Ties each key name on the bay to the id that buttonPressed() switches on; a new key needs a row
// here, an enumerator and a case.
constexpr struct {
  const char* button;
  Key key;
} kKeys[] = {{"Monitoring IN Solo PFL", kInPfl},   {"Monitoring IN Solo AFL", kInAfl},
             {"Monitoring IN Solo AUTO", kInAuto}, {"Monitoring OUT Solo PFL", kOutPfl},
             {"Monitoring OUT Solo AFL", kOutAfl}, {"Monitoring Setup", kSetup}};

zelk::Attribute& statusValue(status::Status& status, const char* category, const char* parameter) {
  return status.categories().find(category).parameters().find(parameter).getAttributes().find("Value");
}

}  // namespace

// A missing item is swallowed here, so the object still counts as constructed and its destructor
// runs to take the sink off again.
ConfigMonitoring::ConfigMonitoring(zelk::Plugins& host, virtualdesk::Bay& bay, graphicalui::Bay& screens,
                                   const xml::Node& studios) {
  init(bay, false);
  try {
    build(host, bay, screens, studios);
  } catch (const zelk::NotFoundException&) {
  }
}

void ConfigMonitoring::build(zelk::Plugins& host, virtualdesk::Bay& bay, graphicalui::Bay& screens,
                             const xml::Node& studios) {
  tactronixMode_ = &bay.getAttributes().find("TactronixMode");
  // Listening starts before the remaining lookups, so a mode change can arrive with setupMode_ or
  // muteSafeAssign_ still null.
  tactronixMode_->addEventSink(this);
  setupMode_ = &screens.screens().find("Monitoring").getAttributes().find("Setup Mode");
  status::Status* status = status::findStatus(host);
  if (status == nullptr) return;
  inputMode_ = &statusValue(*status, "Solo", "Default Input Mode");
  outputMode_ = &statusValue(*status, "Solo", "Default Output Mode");
  muteSafeAssign_ = &statusValue(*status, "Setup", "Mute Safe Assign");
  studios_ = std::make_unique<Studios>(studios, host, bay, screens);
  // Keys come last: buttonPressed() uses inputMode_ and outputMode_ without a test, which holds
  // because no key exists until both are found.
  for (const auto& key : kKeys)
    addButton(key.button, key.key);
}

ConfigMonitoring::~ConfigMonitoring() {
  studios_.reset();
  if (tactronixMode_ != nullptr) tactronixMode_->removeEventSink(this);
}

void ConfigMonitoring::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  if (&attribute != tactronixMode_) {
    zelk::runGuarded(L"Monitoring", L"a monitoring key was not applied",
                     [&] { util::TouchScreen<0>::attributeChanged(attribute, context); });
    return;
  }
  zelk::runGuarded(L"Monitoring", L"leaving the monitoring pages was not applied", [&] {
    const std::wstring& mode = attribute.getValueAsString();
    // Moving between these two pages keeps the setup mode; another value, such as an empty string,
    // ends it.
    if (mode == L"MonitoringSetupTactronix" || mode == L"MonitoringTactronix") return;
    if (setupMode_ != nullptr) setupMode_->setValue(std::int32_t{0});
    // Written only when it is on, so leaving the pages causes no needless change of the status
    // value.
    if (muteSafeAssign_ != nullptr && muteSafeAssign_->getValueAsLong() != 0)
      muteSafeAssign_->setValue(std::int32_t{0});
  });
}

void ConfigMonitoring::buttonPressed(std::int32_t id) {
  switch (id) {
    case kInPfl:
      inputMode_->setValue(std::int32_t{1});
      break;
    case kInAfl:
      inputMode_->setValue(std::int32_t{2});
      break;
    case kInAuto:
      inputMode_->setValue(std::int32_t{4});
      break;
    case kOutPfl:
      outputMode_->setValue(std::int32_t{1});
      break;
    case kOutAfl:
      outputMode_->setValue(std::int32_t{2});
      break;
    case kSetup:
      // Toggles from the current attribute value rather than a stored copy: 0 becomes 1, and a
      // nonzero value becomes 0.
      if (setupMode_ != nullptr) setupMode_->setValue(std::int32_t{setupMode_->getValueAsLong() == 0 ? 1 : 0});
      break;
    default:
      break;
  }
}

}  // namespace monitoring
