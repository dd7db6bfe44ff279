#pragma once

// The text editor behind one bay's keyboard screen. The screens open it by
// writing the path of the text to edit into the bay attribute
// KeyboardInputLongLabel (and an optional second text into
// KeyboardInputShortLabel); the bay's buttons KeyboardInd_1.. and the external
// keys routed to it type at a cursor, with shift, caps lock, backspace, tab
// (between the two texts), cursor keys and enter. In "Automatic" update mode
// every change reaches the edited attribute at once (change context 1 when it
// comes from typing), in "Manual" mode only on enter. Without the screen
// "Keyboard" of the graphical UI the keyboard shows no labels and works in
// "Automatic" mode. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "AttributePathResolver.h"
#include "KeyLayout.h"
#include "KeyboardEventSink.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"

namespace virtualdesk {
class Bay;
}
namespace graphicalui {
class Bay;
}

namespace keyboard {

class Keyboard final : public zelk::AttributeEventSink {
 public:
  // screens may be null (no graphical UI). Subscribes to the bay's keyboard
  // buttons and attributes; the layout table and the resolver must outlive
  // the keyboard.
  Keyboard(KeyboardEventSink& sink, virtualdesk::Bay& bay, graphicalui::Bay* screens, std::size_t keyCount,
           std::size_t columnCount, const LayoutTable& layouts, const AttributePathResolver& resolver);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  // An external key (state 1 press, 0 release); only while open.
  void externalKey(std::int32_t scanCode, std::int32_t state);
  // The bay attribute KeyboardLayout: set it to apply a layout.
  zelk::Attribute& layoutName() { return *layoutName_; }
  bool isOpen() const { return leftTarget_ != nullptr && rightTarget_ != nullptr; }

 private:
  struct KeyButton {
    zelk::Attribute* button;
    std::int32_t scanCode = 0;
    std::vector<std::wstring> texts;
  };

  void dispatch(zelk::Attribute& attribute, const zelk::Attribute& context);
  void attach();
  void detach();
  void store(zelk::Attribute& target, const std::wstring& text, bool fromTyping);
  void followCursor(bool keep);
  bool moveCursor(bool forwards, std::int32_t count);
  void handleKey(const std::wstring& text, std::int32_t state, std::size_t position);
  void insert(const std::wstring& text);
  void clear();
  void deleteLeft();
  void switchToLeft();
  void switchToRight();
  void applyLayout(const std::wstring& name);
  void modifierAfterShift();
  std::wstring& editedText() { return editingRight_ ? rightText_ : leftText_; }
  zelk::Attribute* editedTarget() { return editingRight_ ? rightTarget_ : leftTarget_; }
  void setPressed(std::size_t position, std::int32_t value);
  // The key's text in the column of the current modifier.
  const std::wstring& textOf(const KeyButton& key) const;

  KeyboardEventSink& sink_;
  std::vector<KeyButton> keys_;
  zelk::Attribute* exitButton_;
  zelk::Attribute* capsActive_;
  zelk::Attribute* tabActive_;
  zelk::Attribute* currentModifier_;
  zelk::Attribute* leftTarget_ = nullptr;
  zelk::Attribute* rightTarget_ = nullptr;
  zelk::Attribute* longLabel_ = nullptr;   // null without the screen
  zelk::Attribute* shortLabel_ = nullptr;  // null without the screen
  zelk::Attribute* longLabelPath_;
  zelk::Attribute* shortLabelPath_;
  zelk::Attribute* colourPath_;
  zelk::Attribute* selectedStrip_;
  zelk::Attribute* selectedStripIndex_;
  zelk::Attribute* cursor_;
  zelk::Attribute* pressedButtons_;
  zelk::Attribute* updateMode_ = nullptr;  // null without the screen: "Automatic"
  zelk::Attribute* longLabelTouch_;
  zelk::Attribute* shortLabelTouch_;
  zelk::Attribute* leftSelected_;
  zelk::Attribute* rightSelected_;
  zelk::Attribute* layoutName_;
  zelk::Attributes& bayAttributes_;
  std::vector<zelk::Attribute*> colourButtons_;
  zelk::Attribute* colourTarget_ = nullptr;
  const LayoutTable& layouts_;
  const AttributePathResolver& resolver_;
  std::wstring leftText_;
  std::wstring rightText_;
  bool capsLock_ = false;
  bool shiftHeld_ = false;
  bool editingRight_ = false;
  std::int32_t modifier_ = 0;
  bool shiftUsed_ = false;
};

}  // namespace keyboard
