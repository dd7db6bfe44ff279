#pragma once

// The help box's text on the main thread: the status attribute "Offline
// Editor" / "Help" / "Current Help Text" names a help text of "Help Texts"
// (element 1 the text, element 2 the name of a "Keyboard Shortcuts" entry
// whose element 0 is the key combination shown after an empty line); the
// finished text goes to the help window as UTF-8 (message 1032), an empty
// name hiding the box. Nothing is posted until the help window is known. A
// name that names nothing shows what was found (or hides the box), traced.

#include <string>

#include "platform/messages.h"
#include "status/Status.h"
#include "zelk/Attribute.h"

namespace guimodel {

class HelpTexts final : private zelk::AttributeEventSink {
 public:
  // zelk::NotFoundException when a part of "Offline Editor" is missing.
  explicit HelpTexts(status::Status& status);
  ~HelpTexts();
  HelpTexts(const HelpTexts&) = delete;
  HelpTexts& operator=(const HelpTexts&) = delete;

  // The help window (GUI thread), set once it exists; 0 posts nothing.
  void setTargetWindow(plat::Hwnd window) { target_ = window; }
  // The text for a help text's name, as the box shows it.
  std::wstring textOf(const std::string& name) const;

 private:
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  zelk::Attribute& current_;
  zelk::Attributes& helpTexts_;
  zelk::Attributes& shortcuts_;
  plat::Hwnd target_ = 0;
};

}  // namespace guimodel
