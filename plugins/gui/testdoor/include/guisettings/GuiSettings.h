#pragma once

// The GUI settings over the status tree: the twelve attributes of the
// category "Gui" bound once at construction (a missing one throws
// zelk::NotFoundException), and from attach on every value sent to the GUI
// thread as a setting message (1031) and told to the registered sinks, once
// at attach in the order of the table below and then at every change.
// Main thread only.

#include <array>
#include <cstdint>
#include <string>

#include "guisettings/Settings.h"
#include "platform/thread.h"
#include "status/Status.h"
#include "zelk/Attribute.h"
#include "zelk/ListenerList.h"

namespace guisettings {

class GuiSettings final : public Settings, private zelk::AttributeEventSink {
 public:
  explicit GuiSettings(status::Status& status);
  ~GuiSettings();
  GuiSettings(const GuiSettings&) = delete;
  GuiSettings& operator=(const GuiSettings&) = delete;

  // Subscribes to every setting and sends each current value once.
  void attach(plat::ThreadId guiThread);

  // The attribute of the first row named by the key ("RefreshRate\Value");
  // another key throws zelk::NotFoundException "Gui setting '<key>' not found".
  zelk::Attribute& getSetting(const std::string& key) override;
  // A sink registered twice is held once.
  void registerSink(GuiSettingsEventSink& sink) override;
  void unregisterSink(GuiSettingsEventSink& sink) override;

  struct Row {
    const char* key;      // "<parameter>\<attribute>"
    std::int32_t number;  // the setting's number on the GUI thread (settingKeys)
    zelk::Attribute* attribute;
  };
  // In the order of attach.
  const std::array<Row, 12>& rows() const { return rows_; }

 private:
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void send(const Row& row);

  plat::ThreadId thread_ = 0;
  zelk::detail::ListenerList<GuiSettingsEventSink> sinks_;
  std::array<Row, 12> rows_;
  bool attached_ = false;
};

}  // namespace guisettings
