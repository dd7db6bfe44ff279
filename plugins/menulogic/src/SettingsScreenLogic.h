#pragma once

// The settings screen: "Value" of the status parameter "FontSmoothing" of the
// category "Gui" sets the font smoothing of the drawing (0 none, 2 subpixel,
// any other value grey). The option is the process's own: the system's
// setting is never changed. On an embedded system ("Embedded" of "OS
// Information" is 1) the stored value is applied at once.
//
// Main thread only.

#include "zelk/Attribute.h"

namespace status {
class Status;
}

namespace menulogic {

class SettingsScreenLogic final : public zelk::AttributeEventSink {
 public:
  // zelk::NotFoundException when the font-smoothing value is missing.
  explicit SettingsScreenLogic(status::Status& status);
  ~SettingsScreenLogic();
  SettingsScreenLogic(const SettingsScreenLogic&) = delete;
  SettingsScreenLogic& operator=(const SettingsScreenLogic&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void apply();

  zelk::Attribute& value_;
};

}  // namespace menulogic
