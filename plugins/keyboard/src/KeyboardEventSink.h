#pragma once

namespace keyboard {

class Keyboard;

// What a bay keyboard tells the plug-in: it opened (both texts to edit are
// set) or closed. Called on the main thread.
class KeyboardEventSink {
 public:
  virtual void keyboardActivated(Keyboard& keyboard) = 0;
  virtual void keyboardDeactivated(Keyboard& keyboard) = 0;

 protected:
  ~KeyboardEventSink() = default;
};

}  // namespace keyboard
