/*
 * Follows the attribute that names the current help text and posts the matching text to the target
 * window. The name is looked up among the help texts, and the entry found may in turn name a
 * keyboard shortcut to append.
 */
#include "guimodel/HelpTexts.h"

#include <memory>

#include "GuiTrace.h"
#include "guimessage/Messages.h"
#include "platform/text.h"
#include "zelk/HandlerGuard.h"

namespace guimodel {

namespace {

status::Parameter& editorParameter(status::Status& status, const char* name) {
  return status.categories().find("Offline Editor").parameters().find(name);
}

// The array of the named attribute, empty (traced) when there is none or it is no string array.
zelk::StringArray entry(const zelk::Attributes& attributes, const std::string& name, const char* what) {
  const zelk::Attribute* attribute = attributes.lookup(name);
  if (attribute == nullptr || attribute->getType() != zelk::kTypeStringArray) {
    traceGui(plat::fromUtf8(std::string(what) + " '" + name + "' names nothing"));
    return {};
  }
  return attribute->getValueAsStringArray();
}

}  // namespace

HelpTexts::HelpTexts(status::Status& status)
    : current_(editorParameter(status, "Help").getAttributes().find("Current Help Text")),
      helpTexts_(editorParameter(status, "Help Texts").getAttributes()),
      shortcuts_(editorParameter(status, "Keyboard Shortcuts").getAttributes()) {
  // Subscribed after all three lookups, so a constructor that throws in one of them leaves no
  // subscription behind.
  current_.addEventSink(this);
}

HelpTexts::~HelpTexts() { current_.removeEventSink(this); }

// Element 1 of a help entry is its text and element 2 the name of a shortcut, whose element 0 is
// shown. Text "Mute" with shortcut "Ctrl+M" gives both, parted by a blank line; a shortcut without
// text stands alone.
std::wstring HelpTexts::textOf(const std::string& name) const {
  if (name.empty()) return {};
  const zelk::StringArray help = entry(helpTexts_, name, "help text");
  std::wstring text = help.size() > 1 ? help[1] : std::wstring();
  if (help.size() > 2) {
    const zelk::StringArray shortcut = entry(shortcuts_, plat::toUtf8(help[2]), "keyboard shortcut");
    if (!shortcut.empty()) {
      if (!text.empty()) text += L"\n\n";
      text += shortcut[0];
    }
  }
  return text;
}

void HelpTexts::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Gui", L"a help text was not shown", [&] {
    // Without a target nothing is sent. With one, a name that finds nothing still posts an empty
    // text.
    if (target_ == 0) return;
    const std::wstring text = textOf(plat::toUtf8(attribute.getValueAsString()));
    guimessage::postOrQueue(std::make_unique<guimessage::ChangeHelpTextMessage>(target_, plat::toUtf8(text)));
  });
}

}  // namespace guimodel
