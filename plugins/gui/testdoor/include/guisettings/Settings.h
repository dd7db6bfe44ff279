#pragma once

// The GUI settings: twelve attributes of the status category "Gui", each
// named by its key, the parameter's name, a backslash and the attribute's
// name ("RefreshRate\Value"). The GUI model reads them and hears their
// changes through this interface; the Gui plug-in gives the implementation.
// Main thread only.

#include <array>
#include <string>

#include "zelk/Attribute.h"

namespace guisettings {

// The settings' keys in the order of their numbers (0 to 11), the numbers the
// GUI thread's setting messages carry.
inline constexpr std::array<const char*, 12> settingKeys = {
    "Transparency\\Value",
    "ShowDebugInfo\\Value",
    "ScreenResolution\\Value",
    "RefreshRate\\Value",
    "ShowTouchScreenTemplate\\Value",
    "CursorVisible\\Value",
    "DisplayMode\\Value",
    "DisplayMode\\EmulationEnabled",
    "DisplayMode\\EmulationBayIndex",
    "DisplayMode\\FadersEmulationVisible",
    "DisplayMode\\NavigationVisible",
    "DisplayMode\\RovudivadoEmulationVisible",
};

// Told of every change of a setting, with its key and its value attribute.
class GuiSettingsEventSink {
 public:
  virtual void guiSettingChanged(const std::string& key, zelk::Attribute& value) = 0;

 protected:
  ~GuiSettingsEventSink() = default;
};

class Settings {
 public:
  // The attribute of the setting; an unknown key throws a zelk::Exception
  // "Gui setting '<key>' not found".
  virtual zelk::Attribute& getSetting(const std::string& key) = 0;
  virtual void registerSink(GuiSettingsEventSink& sink) = 0;
  virtual void unregisterSink(GuiSettingsEventSink& sink) = 0;

 protected:
  ~Settings() = default;
};

}  // namespace guisettings
