#pragma once

// A test implementation of the GUI settings (guisettings::Settings) over the
// status tree the host holds: each key "<parameter>\<attribute>" is the
// attribute Status\Categories\Gui\Parameters\<parameter>\Attributes\<attribute>,
// and every registered sink hears each change of the twelve settings. The
// Gui plug-in brings the real one.
//
//   zelktest::GuiSettingsDouble settings(host);   // after "Status" started
//   bays.create(host, settings);
//
// Main thread only; it must outlive the sinks registered with it.

#include <string>
#include <vector>

#include "guisettings/Settings.h"
#include "zelk/Attribute.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Plugins.h"

namespace zelktest {

class GuiSettingsDouble final : public guisettings::Settings, private zelk::AttributeEventSink {
 public:
  explicit GuiSettingsDouble(zelk::Plugins& host) : host_(host) {
    for (const char* key : guisettings::settingKeys) {
      if (zelk::Attribute* attribute = find(key)) {
        attribute->addEventSink(this);
        watched_.push_back({key, attribute});
      }
    }
  }
  ~GuiSettingsDouble() {
    for (const Watched& watched : watched_)
      watched.attribute->removeEventSink(this);
  }
  GuiSettingsDouble(const GuiSettingsDouble&) = delete;
  GuiSettingsDouble& operator=(const GuiSettingsDouble&) = delete;

  zelk::Attribute& getSetting(const std::string& key) override {
    if (zelk::Attribute* attribute = find(key)) return *attribute;
    throw ExceptionImpl<zelk::Exception>(L"Gui setting '" + std::wstring(key.begin(), key.end()) + L"' not found");
  }
  void registerSink(guisettings::GuiSettingsEventSink& sink) override { sinks_.push_back(&sink); }
  void unregisterSink(guisettings::GuiSettingsEventSink& sink) override { std::erase(sinks_, &sink); }

 private:
  struct Watched {
    std::string key;
    zelk::Attribute* attribute;
  };

  zelk::Attribute* find(const std::string& key) const {
    const std::size_t split = key.find('\\');
    if (split == std::string::npos) return nullptr;
    return host_.getAttribute("Status\\Categories\\Gui\\Parameters\\" + key.substr(0, split) + "\\Attributes\\" +
                              key.substr(split + 1));
  }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    for (const Watched& watched : watched_) {
      if (watched.attribute != &attribute) continue;
      const std::vector<guisettings::GuiSettingsEventSink*> sinks = sinks_;
      for (guisettings::GuiSettingsEventSink* sink : sinks)
        sink->guiSettingChanged(watched.key, attribute);
    }
  }

  zelk::Plugins& host_;
  std::vector<Watched> watched_;
  std::vector<guisettings::GuiSettingsEventSink*> sinks_;
};

}  // namespace zelktest
