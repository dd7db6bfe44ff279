/*
 * Runs one bay's text entry: key changes become edits of one or two target attributes, the left
 * (long) and the right (short) text. Writing the long label path opens or closes the keyboard
 * through attach() and detach(). Screen keys arrive through dispatch() and external ones through
 * externalKey(), and both end in handleKey(), which edits through insert(), clear() and
 * deleteLeft(). Every edit passes through store(), which keeps the buffered texts, the screen
 * labels and, in automatic mode, the target in step. Changes to a target made elsewhere come back
 * through dispatch() into the same store().
 */
#include "Keyboard.h"

#include <algorithm>

#include "AttributePathResolver.h"
#include "graphicalui/GraphicalUI.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Collection.h"
#include "zelk/HandlerGuard.h"

namespace keyboard {

namespace baykeys {

// Zero-based positions, so these are the buttons KeyboardInd_42 and KeyboardInd_53; handleKey()
// lights both while the shift column is in use.
constexpr std::size_t kShiftPositions[] = {41, 52};

zelk::Attribute& buttonValue(virtualdesk::Bay& bay, const std::string& name) {
  return bay.buttons().find(name).getAttributes().find("Value");
}

// Keeps only the low byte of each character: code 0x41 stays 'A', and 0x141 becomes 'A' as well.
std::string lowBytes(const std::wstring& text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (wchar_t c : text)
    narrow += static_cast<char>(static_cast<unsigned char>(c & 0xFF));
  return narrow;
}

// Folds A to Z only, so that handleKey() recognises "Shift", "SHIFT" and "shift" alike.
std::wstring lowerCase(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; });
  return text;
}

// Recognises the context 1 that store() passes with typed text, which tells an own edit from a
// change made elsewhere.
bool isTypingContext(const zelk::Attribute& context) {
  return context.getType() == zelk::kTypeLong && context.getValueAsLong() == 1;
}

}  // namespace baykeys

Keyboard::Keyboard(KeyboardEventSink& sink, virtualdesk::Bay& bay, graphicalui::Bay* screens, std::size_t keyCount,
                   std::size_t columnCount, const LayoutTable& layouts, const AttributePathResolver& resolver)
    : sink_(sink), bayAttributes_(bay.getAttributes()), layouts_(layouts), resolver_(resolver) {
  zelk::Attributes& a = bayAttributes_;
  capsActive_ = &a.find("KeyboardCapsActive");
  tabActive_ = &a.find("KeyboardTabActive");
  leftSelected_ = &a.find("KeyboardLeftStringSelected");
  rightSelected_ = &a.find("KeyboardRightStringSelected");
  currentModifier_ = &a.find("KeyboardCurrentModifier");
  longLabelPath_ = &a.find("KeyboardInputLongLabel");
  shortLabelPath_ = &a.find("KeyboardInputShortLabel");
  colourPath_ = &a.find("KeyboardInputLongLabelBackgroundColour");
  selectedStrip_ = &a.find("SelectedVirtualStrip");
  selectedStripIndex_ = &a.find("SelectedStripIndex");
  cursor_ = &a.find("KeyboardCursorIndex");
  pressedButtons_ = &a.find("KeyboardCurrentlyPressedButtons");
  // One zero per key; setPressed() later writes single elements and ignores positions beyond this
  // size.
  pressedButtons_->setValue(zelk::LongArray(keyCount, 0));

  // Without screens the label pointers and the update mode stay null; store() then skips the
  // labels and works as in automatic mode.
  if (screens != nullptr) {
    zelk::Attributes& screen = screens->screens().find("Keyboard").getAttributes();
    longLabel_ = &screen.find("Long Label");
    shortLabel_ = &screen.find("Short Label");
    updateMode_ = &screen.find("Keyboard Update Mode");
  }

  exitButton_ = &baykeys::buttonValue(bay, "Exit");
  longLabelTouch_ = &baykeys::buttonValue(bay, "LongLabelTouch");
  longLabelTouch_->addEventSink(this);
  shortLabelTouch_ = &baykeys::buttonValue(bay, "ShortLabelTouch");
  shortLabelTouch_->addEventSink(this);
  longLabelPath_->addEventSink(this);
  colourPath_->addEventSink(this);
  layoutName_ = &a.find("KeyboardLayout");
  layoutName_->addEventSink(this);

  for (std::size_t n = 1; n <= keyCount; ++n) {
    zelk::Attribute& button = baykeys::buttonValue(bay, "KeyboardInd_" + std::to_string(n));
    // The texts start empty and are filled by applyLayout(); their number, fixed here, decides how
    // many columns a layout can supply.
    keys_.push_back(KeyButton{&button, 0, std::vector<std::wstring>(columnCount)});
    button.addEventSink(this);
  }
  for (int k = 0; k <= 5; ++k) {
    zelk::Attribute& button = baykeys::buttonValue(bay, "LongLabelBackgroundColour" + std::to_string(k));
    colourButtons_.push_back(&button);
    button.addEventSink(this);
  }
}

Keyboard::~Keyboard() {
  longLabelTouch_->removeEventSink(this);
  shortLabelTouch_->removeEventSink(this);
  for (KeyButton& key : keys_)
    key.button->removeEventSink(this);
  layoutName_->removeEventSink(this);
  longLabelPath_->removeEventSink(this);
  if (leftTarget_ != nullptr) leftTarget_->removeEventSink(this);
  // Both targets are the same attribute when no short label path was given; the sink was then
  // added once and is removed once.
  if (rightTarget_ != nullptr && rightTarget_ != leftTarget_) rightTarget_->removeEventSink(this);
  for (zelk::Attribute* button : colourButtons_)
    button->removeEventSink(this);
  colourPath_->removeEventSink(this);
}

void Keyboard::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(L"Keyboard", L"a change was not handled", [&] { dispatch(attribute, context); });
}

void Keyboard::dispatch(zelk::Attribute& attribute, const zelk::Attribute& context) {
  if (&attribute == longLabelPath_) {
    // Only the long path is listened to. The short path and the selected strip are read when it
    // changes, so they must be written before it.
    const bool closing = longLabelPath_->getValueAsString().empty();
    if (closing) {
      // Left as the selected side, so the first character typed after the next opening replaces
      // the whole left text.
      leftSelected_->setValue(1);
      rightSelected_->setValue(0);
      editingRight_ = false;
      tabActive_->setValue(0);
      detach();
    } else {
      attach();
    }
    // Tested after attach(), because paths that do not resolve leave the keyboard closed, and that
    // is reported as a deactivation.
    if (isOpen()) {
      sink_.keyboardActivated(*this);
    } else {
      sink_.keyboardDeactivated(*this);
    }
  } else if (&attribute == leftTarget_) {
    store(*leftTarget_, leftTarget_->getValueAsString(), false);
    // After a typed change the cursor stays for insert() or deleteLeft() to manage; any other
    // change moves it to the end of the edited text.
    followCursor(baykeys::isTypingContext(context));
  } else if (&attribute == rightTarget_) {
    store(*rightTarget_, rightTarget_->getValueAsString(), false);
    followCursor(true);
  } else if (&attribute == colourPath_) {
    const std::wstring path = colourPath_->getValueAsString();
    colourTarget_ = path.empty() ? nullptr : resolver_.resolve(baykeys::lowBytes(path), {}, {});
  } else if (&attribute == longLabelTouch_) {
    if (editingRight_) switchToLeft();
  } else if (&attribute == shortLabelTouch_) {
    if (!editingRight_ && rightTarget_ != leftTarget_) switchToRight();
  } else if (&attribute == layoutName_) {
    applyLayout(layoutName_->getValueAsString());
  } else {
    const auto colour = std::find(colourButtons_.begin(), colourButtons_.end(), &attribute);
    if (colour != colourButtons_.end()) {
      if (attribute.getValueAsLong() == 1 && colourTarget_ != nullptr) {
        // The button's index is the value written: LongLabelBackgroundColour3 writes "3".
        colourTarget_->setValue(std::to_wstring(colour - colourButtons_.begin()));
      }
      return;
    }
    for (std::size_t position = 0; position < keys_.size(); ++position) {
      if (keys_[position].button == &attribute) {
        if (isOpen()) {
          handleKey(textOf(keys_[position]), attribute.getValueAsLong(), position);
        }
        return;
      }
    }
  }
}

// Takes the first key whose scan code matches and handles it like the screen key at that position;
// unknown codes do nothing.
void Keyboard::externalKey(std::int32_t scanCode, std::int32_t state) {
  if (!isOpen()) {
    return;
  }
  for (std::size_t position = 0; position < keys_.size(); ++position) {
    if (keys_[position].scanCode == scanCode) {
      handleKey(textOf(keys_[position]), state, position);
      return;
    }
  }
}

void Keyboard::attach() {
  // Leaves the earlier targets first, so that their sinks are removed before the pointers are
  // overwritten.
  if (isOpen()) {
    detach();
  }
  const std::string longPath = baykeys::lowBytes(longLabelPath_->getValueAsString());
  const std::string shortPath = baykeys::lowBytes(shortLabelPath_->getValueAsString());
  const AttributePathResolver& resolver = resolver_;
  if (!shortPath.empty()) {
    const zelk::GenericItem* strip = selectedStrip_->getValueAsItemReference().getItem();
    const std::string channel = strip != nullptr ? strip->getName() : std::string();
    const std::string index = std::to_string(selectedStripIndex_->getValueAsLong());
    leftTarget_ = resolver.resolve(longPath, channel, index);
    rightTarget_ = resolver.resolve(shortPath, channel, index);
  } else {
    // Without a short path there is one text only, and the channel and strip placeholders are
    // replaced by nothing.
    leftTarget_ = resolver.resolve(longPath, std::string(), std::string());
    rightTarget_ = leftTarget_;
  }
  // No sink has been added yet, so dropping the pointers is enough.
  if (!isOpen()) {
    leftTarget_ = nullptr;
    rightTarget_ = nullptr;
    return;
  }
  leftTarget_->addEventSink(this);
  store(*leftTarget_, leftTarget_->getValueAsString(), false);
  if (rightTarget_ != leftTarget_) {
    rightTarget_->addEventSink(this);
    store(*rightTarget_, rightTarget_->getValueAsString(), false);
  }
  followCursor(false);
}

void Keyboard::detach() {
  cursor_->setValue(0);
  if (leftTarget_ != nullptr) leftTarget_->removeEventSink(this);
  if (rightTarget_ != nullptr && rightTarget_ != leftTarget_) rightTarget_->removeEventSink(this);
  leftTarget_ = nullptr;
  rightTarget_ = nullptr;
}

// Brings a target, its buffered text and its screen label to the given text. Outside automatic
// mode the target itself is left alone until "enter" writes the buffered text.
void Keyboard::store(zelk::Attribute& target, const std::wstring& text, bool fromTyping) {
  const bool automatic = updateMode_ == nullptr || updateMode_->getValueAsString() == L"Automatic";
  // The comparison also ends the loop: a written target reports its change to dispatch(), which
  // calls store() again with the text the target already has.
  if (automatic && target.getValueAsString() != text) {
    target.setValue(text, zelk::Attribute::Value(fromTyping ? 1 : 0));
  }
  if (&target == leftTarget_) {
    leftText_ = text;
    if (longLabel_ != nullptr) longLabel_->setValue(text);
    if (&target == rightTarget_) {
      rightText_ = text;
      if (shortLabel_ != nullptr) shortLabel_->setValue(text);
    }
  } else if (&target == rightTarget_) {
    rightText_ = text;
    if (shortLabel_ != nullptr) shortLabel_->setValue(text);
  }
}

// Without keep the cursor goes to the end. With keep it is only pulled back into the text: for a
// length of 3, cursor 5 becomes 3 and cursor 2 stays.
void Keyboard::followCursor(bool keep) {
  const auto length = static_cast<std::int32_t>(editedText().size());
  if (!keep || cursor_->getValueAsLong() > length) {
    cursor_->setValue(length);
  }
}

// Returns whether the cursor could move, which tells deleteLeft() whether a character precedes it.
// A forward step is limited only by the starting position, so the text must already hold the
// characters stepped over.
bool Keyboard::moveCursor(bool forwards, std::int32_t count) {
  const std::int32_t at = cursor_->getValueAsLong();
  if (!forwards) {
    if (at <= 0) return false;
    cursor_->setValue(std::max(0, at - count));
    return true;
  }
  if (at < static_cast<std::int32_t>(editedText().size())) {
    cursor_->setValue(at + count);
    return true;
  }
  return false;
}

// The modifier is the column index: 0 normal, 1 shift, 2 caps lock. A missing column gives an
// empty text, which handleKey() ignores.
const std::wstring& Keyboard::textOf(const KeyButton& key) const {
  static const std::wstring none;
  const auto column = static_cast<std::size_t>(modifier_);
  return column < key.texts.size() ? key.texts[column] : none;
}

void Keyboard::setPressed(std::size_t position, std::int32_t value) {
  if (position < pressedButtons_->getValueAsLongArray().size()) {
    pressedButtons_->setValueAt(position, value);
  }
}

void Keyboard::modifierAfterShift() { modifier_ = capsLock_ ? 2 : 0; }

// A text of one character is typed; a longer one is a command word. State 1 is a press, and 0 or
// less ends a held shift.
void Keyboard::handleKey(const std::wstring& text, std::int32_t state, std::size_t position) {
  if (!text.empty()) {
    setPressed(position, state >= 1 ? 1 : 0);
  }
  if (text.size() == 1) {
    if (state == 1) {
      insert(text);
      shiftUsed_ = true;
      // Shift tapped before a letter holds for that letter only: the tap leaves modifier 1, the
      // letter is inserted, and the modifier returns to 0, or to 2 under caps lock. While shift is
      // held the modifier stays.
      if (modifier_ == 1 && !shiftHeld_) {
        modifierAfterShift();
        currentModifier_->setValue(modifier_);
      }
    }
  } else {
    const std::wstring word = baykeys::lowerCase(text);
    if (word == L"shift") {
      if (state == 1) {
        shiftHeld_ = true;
        // A second press takes back a shift still waiting for its letter.
        if (modifier_ == 1) {
          modifierAfterShift();
        } else {
          shiftUsed_ = false;
          modifier_ = 1;
        }
      } else if (state <= 0) {
        shiftHeld_ = false;
        // Released after typing, shift ends at once; released unused, it stays on for the next
        // character.
        if (shiftUsed_) {
          modifierAfterShift();
          shiftUsed_ = false;
        }
      }
      currentModifier_->setValue(modifier_);
    } else if (word == L"caps" && state == 1) {
      capsLock_ = !capsLock_;
      modifier_ = capsLock_ ? 2 : 0;
      currentModifier_->setValue(modifier_);
      capsActive_->setValue(modifier_ == 2 ? 1 : 0);
    } else if (word == L"backspace") {
      if (state == 1) {
        // With a side selected, backspace removes the whole edited text instead of one character.
        if (leftSelected_->getValueAsLong() == 1 || rightSelected_->getValueAsLong() == 1) {
          clear();
          leftSelected_->setValue(0);
          rightSelected_->setValue(0);
        } else {
          deleteLeft();
        }
      } else if (state == 2) {
        clear();
      }
    } else if (word == L"tab" && state == 1) {
      if (editingRight_) {
        switchToLeft();
      } else if (rightTarget_ != leftTarget_) {
        switchToRight();
      }
    } else if ((word == L"left" || word == L"right") && state == 1) {
      // Dropping the selection makes the next character an insertion rather than a replacement.
      leftSelected_->setValue(0);
      rightSelected_->setValue(0);
      moveCursor(word == L"right", 1);
    } else if (word == L"enter" && state == 1) {
      pressedButtons_->setValue(zelk::LongArray(pressedButtons_->getValueAsLongArray().size(), 0));
      // Targets and texts are copied first, because the writes below call back into this object
      // and can change its members.
      zelk::Attribute* left = leftTarget_;
      zelk::Attribute* right = rightTarget_;
      const std::wstring leftText = leftText_;
      const std::wstring rightText = rightText_;
      left->setValue(leftText);
      if (right != nullptr && right != left) right->setValue(rightText);
      exitButton_->setValue(1);
      exitButton_->setValue(0);
    }
  }
  // Runs after every key and overrides the state set above for these positions, so the shift keys
  // stay lit while a tapped shift waits.
  for (std::size_t shift : baykeys::kShiftPositions) {
    setPressed(shift, modifier_ == 1 ? 1 : 0);
  }
}

void Keyboard::insert(const std::wstring& text) {
  std::wstring edited = editedText();
  zelk::Attribute* target = editedTarget();
  // A selected text is replaced: it is emptied here and the character goes in at position 0.
  if (leftSelected_->getValueAsLong() == 1) {
    leftSelected_->setValue(0);
    cursor_->setValue(0);
    edited.clear();
  }
  if (rightSelected_->getValueAsLong() == 1) {
    rightSelected_->setValue(0);
    cursor_->setValue(0);
    edited.clear();
  }
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(0, cursor_->getValueAsLong())), edited.size());
  edited.insert(at, text.size(), text.front());
  // The text is stored before the cursor moves, as moveCursor() needs the new length. Typing "x"
  // into "abc" at cursor 1 stores "axbc" and moves the cursor to 2.
  store(*target, edited, true);
  moveCursor(true, static_cast<std::int32_t>(text.size()));
}

void Keyboard::clear() {
  // Measured before the text is emptied, so the cursor can step back over all of it.
  const auto length = static_cast<std::int32_t>(editedText().size());
  store(*editedTarget(), std::wstring(), true);
  moveCursor(false, length);
}

void Keyboard::deleteLeft() {
  if (editingRight_) {
    // The cursor moves first and then points at the character to erase: in "abc" it goes from 3 to
    // 2, and index 2 is removed, leaving "ab".
    if (moveCursor(false, 1)) {
      std::wstring text = rightText_;
      const auto at = static_cast<std::size_t>(cursor_->getValueAsLong());
      if (at < text.size()) text.erase(at, 1);
      store(*rightTarget_, text, true);
    } else if (!selectedStrip_->getValueAsItemReference().isNull()) {
      const std::wstring left = leftText_;
      store(*rightTarget_, left, true);
      moveCursor(true, static_cast<std::int32_t>(left.size()));
    }
  } else if (moveCursor(false, 1)) {
    std::wstring text = leftText_;
    const auto at = static_cast<std::size_t>(cursor_->getValueAsLong());
    if (at < text.size()) text.erase(at, 1);
    store(*leftTarget_, text, true);
  }
}

// The side changes before followCursor() runs, so the cursor lands at the end of the text now
// edited. That text is selected, so the next character replaces it.
void Keyboard::switchToLeft() {
  editingRight_ = false;
  tabActive_->setValue(0);
  rightSelected_->setValue(0);
  leftSelected_->setValue(1);
  followCursor(false);
}

void Keyboard::switchToRight() {
  editingRight_ = true;
  tabActive_->setValue(1);
  rightSelected_->setValue(1);
  leftSelected_->setValue(0);
  followCursor(false);
}

void Keyboard::applyLayout(const std::wstring& name) {
  const auto found = layouts_.find(name);
  // An unknown name keeps the current texts and scan codes.
  if (found == layouts_.end()) {
    return;
  }
  const KeyLayout& layout = found->second;
  const std::size_t columns = keys_.empty() ? 0 : keys_.front().texts.size();
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    keys_[i].scanCode = layout.scanCode(i);
    // A column the layout lacks becomes empty texts, which also clears what the previous layout
    // left there.
    for (std::size_t j = 0; j < columns; ++j)
      keys_[i].texts[j] = layout.text(j, i);
  }
  // Publishes each column as one array in key order: KeyCollection0 holds the normal texts,
  // KeyCollection1 those under shift.
  for (std::size_t j = 0; j < columns; ++j) {
    zelk::StringArray column;
    column.reserve(keys_.size());
    for (const KeyButton& key : keys_)
      column.push_back(key.texts[j]);
    bayAttributes_.find("KeyCollection" + std::to_string(j)).setValue(column);
  }
}

}  // namespace keyboard
