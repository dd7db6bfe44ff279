#include "KeyboardShortcuts.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "EmulationParts.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "platform/virtual_keys.h"
#include "status/Status.h"
#include "util/StringUtility.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace tactronixemulation {

namespace {

std::wstring lowered(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text)
    out += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return out;
}

std::vector<std::wstring> split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> out(1);
  for (wchar_t c : text) {
    if (c == separator) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// One key: its code (0: none) and its modifiers.
ShortcutKeys parseKey(const std::wstring& key) {
  ShortcutKeys parsed;
  for (const std::wstring& token : split(key, L'+')) {
    if (token == L"ctrl") {
      parsed.ctrl = true;
    } else if (token == L"shift") {
      parsed.shift = true;
    } else if (token.size() == 1) {
      parsed.key = plat::keys::ofCharacter(token[0]) & 0xFFu;
    } else if (!token.empty()) {
      parsed.key = plat::keys::ofName(plat::toUtf8(token));
    }
  }
  return parsed;
}

bool hasSingleCharacter(const std::wstring& key) {
  const std::vector<std::wstring> tokens = split(key, L'+');
  return std::any_of(tokens.begin(), tokens.end(), [](const std::wstring& token) { return token.size() == 1; });
}

// Presses the attribute (1 then 0) on a key-down and answers the code.
class ToggleButtonAction final : public Action {
 public:
  ToggleButtonAction(zelk::Attribute& button, std::int32_t code) : button_(button), code_(code) {}
  std::int32_t perform(const BayInfo&, std::int32_t state) override {
    if (state != 1) return kNoAction;
    button_.setValue(std::int32_t{1});
    button_.setValue(std::int32_t{0});
    return code_;
  }

 private:
  zelk::Attribute& button_;
  std::int32_t code_;
};

// Holds the named button of the strip under the mouse from the key-down
// until the key goes up.
class StripButtonAction final : public Action {
 public:
  explicit StripButtonAction(std::string name) : name_(std::move(name)) {}
  std::int32_t perform(const BayInfo& under, std::int32_t state) override {
    if (state == 1) {
      if (under.strip == nullptr) return kNoAction;
      physicaldesk::Button* button = under.strip->buttons().lookup(name_);
      if (button == nullptr) return kNoAction;
      held_ = &button->getAttributes().find("Value");
      held_->setValue(std::int32_t{1});
      return kNoAction;
    }
    if (held_ != nullptr) {
      held_->setValue(state);
      if (state == 0 || state == -1) held_ = nullptr;
    }
    return kNoAction;
  }

 private:
  std::string name_;
  zelk::Attribute* held_ = nullptr;
};

// Shows a bay (-1: the one shown) with its faders (1), its screens (0) or
// the other view (-1).
class NavigateAction final : public Action {
 public:
  NavigateAction(const EmulationView& view, std::int32_t bay, std::int32_t faders)
      : view_(view), bay_(bay), faders_(faders) {}
  std::int32_t perform(const BayInfo&, std::int32_t state) override {
    if (state != 1) return kNoAction;
    if (bay_ != -1) view_.bayIndex.setValue(bay_);
    view_.fadersVisible.setValue(faders_ != -1 ? faders_ : std::int32_t{view_.fadersVisible.getValueAsLong() == 0});
    return kNoAction;
  }

 private:
  EmulationView view_;
  std::int32_t bay_;
  std::int32_t faders_;
};

std::int32_t starOrLong(const std::wstring& text) { return text == L"*" ? -1 : util::StringUtility::toLong(text); }

}  // namespace

void EmulationView::showControlBay(std::int32_t code, std::int32_t controlBay) const {
  if (code != kShowControlBayScreens && code != kShowControlBayFaders) return;
  bayIndex.setValue(controlBay);
  fadersVisible.setValue(std::int32_t{code == kShowControlBayFaders ? 1 : 0});
}

ShortcutKeys parseShortcutKeys(const std::wstring& text) {
  const std::vector<std::wstring> keys = split(lowered(text), L',');
  ShortcutKeys parsed = parseKey(keys.back());
  if (keys.size() == 2) {
    const ShortcutKeys first = parseKey(keys.front());
    if (first.ctrl && hasSingleCharacter(keys.front())) parsed.first = first.key;
  }
  return parsed;
}

KeyboardShortcut::KeyboardShortcut(zelk::Attribute& definition, zelk::Plugins& host, const EmulationView& view)
    : definition_(definition), host_(host), view_(view) {
  read();
  definition_.addEventSink(this);
}

KeyboardShortcut::~KeyboardShortcut() { definition_.removeEventSink(this); }

void KeyboardShortcut::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a keyboard shortcut was not read again", [&] { read(); });
}

void KeyboardShortcut::read() {
  action_.reset();
  const zelk::StringArray& entries = definition_.getValueAsStringArray();
  keys_ = entries.empty() ? ShortcutKeys{} : parseShortcutKeys(entries[0]);
  if (keys_.key == 0 || entries.size() < 2) return;
  try {
    if (zelk::Attribute* button = host_.getAttribute(plat::toUtf8(entries[1]))) {
      const std::int32_t code = entries.size() == 3 ? util::StringUtility::toLong(entries[2]) : 0;
      action_ = std::make_unique<ToggleButtonAction>(*button, code);
      return;
    }
    const std::vector<std::wstring> words = split(entries[1], L',');
    if (lowered(words[0]) == L"navigate" && words.size() >= 3) {
      action_ = std::make_unique<NavigateAction>(view_, starOrLong(words[1]), starOrLong(words[2]));
    } else if (lowered(words[0]) == L"physicalstripbutton" && words.size() >= 2) {
      action_ = std::make_unique<StripButtonAction>(plat::toUtf8(words[1]));
    }
  } catch (const util::StringUtility::ConversionException&) {
    plat::debugOutput(L"TactronixEmulation: the shortcut \"" + plat::widenBytes(definition_.getName()) +
                      L"\" has a number that does not read; it does nothing\n");
  }
}

KeyboardShortcuts::KeyboardShortcuts(zelk::Plugins& host, status::Status& status, BayInfoProvider& provider,
                                     KeyboardShortcutsEventSink& sink, std::int32_t controlBay, bool readDefinitions)
    : keyValues_(statusAttribute(status, "Keyboard", "ExternalKeyboard", "VirtualKeyValues")),
      shift_(statusAttribute(status, "Keyboard", "ExternalKeyboard", "Shift")),
      ctrl_(statusAttribute(status, "Keyboard", "ExternalKeyboard", "Ctrl")),
      position_(statusAttribute(status, "Gui", "MouseEvent", "Position")),
      activeKeyboards_(statusAttribute(status, "Keyboard", "ActiveKeyboards", "Value")),
      view_{statusAttribute(status, "Gui", "DisplayMode", "EmulationBayIndex"),
            statusAttribute(status, "Gui", "DisplayMode", "FadersEmulationVisible")},
      mainWindowActive_(statusAttribute(status, "Offline Editor", "Gui", "MainWindowActive")),
      controlBay_(controlBay),
      sink_(sink),
      provider_(provider) {
  if (readDefinitions) {
    zelk::Attributes& definitions =
        status.categories().find("Offline Editor").parameters().find("Keyboard Shortcuts").getAttributes();
    for (std::size_t i = 0; i < definitions.getCount(); ++i)
      shortcuts_.push_back(std::make_unique<KeyboardShortcut>(definitions.getAt(i), host, view_));
  }
  keyValues_.addEventSink(this);
}

KeyboardShortcuts::~KeyboardShortcuts() { keyValues_.removeEventSink(this); }

void KeyboardShortcuts::attributeChanged(zelk::Attribute&, const zelk::Attribute& context) {
  zelk::runGuarded(kModule, L"a key was not handled", [&] {
    if (context.getType() != zelk::kTypeLong) return;
    const std::int32_t key = context.getValueAsLong();
    const zelk::LongArray& states = keyValues_.getValueAsLongArray();
    if (key < 0 || static_cast<std::size_t>(key) >= states.size()) return;
    keyChanged(static_cast<std::uint32_t>(key), states[static_cast<std::size_t>(key)]);
  });
}

bool KeyboardShortcuts::startsSequence(std::uint32_t key) const {
  return std::any_of(shortcuts_.begin(), shortcuts_.end(),
                     [key](const auto& shortcut) { return shortcut->keys().first == key; });
}

void KeyboardShortcuts::keyChanged(std::uint32_t key, std::int32_t state) {
  if (mainWindowActive_.getValueAsLong() == 0 && state == 1) return;
  if (pendingFirst_ == 0) {
    if (ctrl_.getValueAsLong() == 0 || !startsSequence(key)) {
      dispatch(0, key, state);
    } else if (state == 1) {
      pendingFirst_ = key;
    }
    return;
  }
  if (state != 1) return;
  const std::uint32_t group = std::exchange(pendingFirst_, 0);
  dispatch(group, key, state);
}

void KeyboardShortcuts::dispatch(std::uint32_t group, std::uint32_t key, std::int32_t state) {
  const bool ctrl = ctrl_.getValueAsLong() != 0;
  const bool shift = shift_.getValueAsLong() != 0;
  if (!ctrl) {
    const zelk::LongArray& active = activeKeyboards_.getValueAsLongArray();
    const std::int32_t bay = view_.bayIndex.getValueAsLong();
    if (bay >= 0 && static_cast<std::size_t>(bay) < active.size() && active[static_cast<std::size_t>(bay)] != 0) return;
  }
  const auto found = std::find_if(shortcuts_.begin(), shortcuts_.end(), [&](const auto& shortcut) {
    const ShortcutKeys& keys = shortcut->keys();
    return keys.first == group && keys.ctrl == ctrl && keys.shift == shift && keys.key == key;
  });
  if (found == shortcuts_.end()) return;
  const zelk::LongArray& position = position_.getValueAsLongArray();
  if (position.size() != 2) return;
  const BayInfo under = provider_.bayInfoAt(position[0], position[1]);
  Action* action = (*found)->action();
  const std::int32_t code = action != nullptr ? action->perform(under, state) : kNoAction;
  sink_.shortcutPerformed();
  view_.showControlBay(code, controlBay_);
}

}  // namespace tactronixemulation
