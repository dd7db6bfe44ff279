/*
 * Passes the GUI settings of the status tree on to the GUI thread as messages and to registered
 * sinks as calls. The constructor resolves every key to its attribute once; attach then subscribes
 * and sends all current values, and later changes take the same path through send.
 */
#include "guisettings/GuiSettings.h"

#include <algorithm>
#include <memory>

#include "GuiTrace.h"
#include "guimessage/Messages.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace guisettings {

namespace {

// The table of the settings in the order attach sends them.
constexpr std::array<const char*, 12> attachOrder = {
    "DisplayMode\\EmulationEnabled",
    "DisplayMode\\Value",
    "DisplayMode\\EmulationBayIndex",
    "DisplayMode\\FadersEmulationVisible",
    "DisplayMode\\NavigationVisible",
    "DisplayMode\\RovudivadoEmulationVisible",
    "Transparency\\Value",
    "ShowDebugInfo\\Value",
    "RefreshRate\\Value",
    "ScreenResolution\\Value",
    "ShowTouchScreenTemplate\\Value",
    "CursorVisible\\Value",
};

// The number is the position in settingKeys, not in attachOrder; a key missing there yields the
// size of settingKeys.
std::int32_t numberOf(const std::string& key) {
  const auto found = std::find_if(settingKeys.begin(), settingKeys.end(), [&](const char* k) { return key == k; });
  return std::int32_t(found - settingKeys.begin());
}

}  // namespace

GuiSettings::GuiSettings(status::Status& status) {
  status::Category& gui = status.categories().find("Gui");
  for (std::size_t i = 0; i < attachOrder.size(); ++i) {
    const std::string key = attachOrder[i];
    // The part before the backslash names the parameter and the rest its attribute: "RefreshRate"
    // and "Value".
    const std::size_t split = key.find('\\');
    zelk::Attribute& attribute =
        gui.parameters().find(key.substr(0, split)).getAttributes().find(key.substr(split + 1));
    // The row keeps the attribute's address, so the attribute must outlive this object.
    rows_[i] = Row{attachOrder[i], numberOf(key), &attribute};
  }
}

GuiSettings::~GuiSettings() {
  if (attached_)
    for (const Row& row : rows_)
      row.attribute->removeEventSink(this);
}

void GuiSettings::attach(plat::ThreadId guiThread) {
  thread_ = guiThread;
  for (const Row& row : rows_) {
    // A repeated attach sends everything to the new thread but does not subscribe twice.
    // Subscribing comes before sending, so a change in between is not missed.
    if (!attached_) row.attribute->addEventSink(this);
    send(row);
  }
  attached_ = true;
}

zelk::Attribute& GuiSettings::getSetting(const std::string& key) {
  for (const Row& row : rows_)
    if (key == row.key) return *row.attribute;
  throw NotFoundExceptionImpl("Gui setting '" + key + "' not found");
}

void GuiSettings::registerSink(GuiSettingsEventSink& sink) {
  // A sink registered twice is still called once per change. Registering sends no values; they
  // come with the next attach or change.
  if (!sinks_.contains(&sink)) sinks_.add(&sink);
}

void GuiSettings::unregisterSink(GuiSettingsEventSink& sink) { sinks_.remove(&sink); }

void GuiSettings::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Gui", L"a GUI setting was not passed on", [&] {
    for (const Row& row : rows_)
      if (row.attribute == &attribute) {
        send(row);
        return;
      }
  });
}

void GuiSettings::send(const Row& row) {
  zelk::Attribute& value = *row.attribute;
  // Only numbers and number arrays travel as messages; a value of another type reaches the sinks
  // alone.
  if (value.getType() == zelk::kTypeLong)
    guimessage::postOrQueue(std::make_unique<guimessage::GuiSettingChangedMessage<std::int32_t>>(
        thread_, row.number, value.getValueAsLong()));
  else if (value.getType() == zelk::kTypeLongArray)
    guimessage::postOrQueue(std::make_unique<guimessage::GuiSettingChangedMessage<zelk::LongArray>>(
        thread_, row.number, value.getValueAsLongArray()));
  const std::string key = row.key;
  sinks_.forEach([&](GuiSettingsEventSink* sink) { sink->guiSettingChanged(key, value); });
}

}  // namespace guisettings
