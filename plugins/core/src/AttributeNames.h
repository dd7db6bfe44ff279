#pragma once

// The names of the attributes every core parameter and node reads or makes,
// made once: the item tree takes a name as a std::string, and the layout
// asks for these a million times on the largest consoles, so a literal
// would build and drop a string at every call.

#include <string>

#include "HeldName.h"
#include "zelk/SharedName.h"

namespace core::names {

// The attributes the layout makes on every parameter and node, named from the
// process's name table once: an attribute made with one of these shares it,
// where a name given as text is looked up in the table for every attribute
// (about two hundred thousand on the largest consoles). The layout reads a
// configured parameter's "Table" by its name held here too.
struct MadeNames {
  zelk::detail::SharedName audioValue{"AudioValue"};
  zelk::detail::SharedName coreValue{"CoreValue"};
  zelk::detail::SharedName offset{"Offset"};
  zelk::detail::SharedName resolution{"Resolution"};
  zelk::detail::SharedName table{"Table"};
};
inline const MadeNames& made() {
  static const MadeNames names;
  return names;
}

// Their texts, for look-ups.
inline const std::string& kAudioValue = made().audioValue.str();
inline const std::string& kCoreValue = made().coreValue.str();
inline const std::string& kOffset = made().offset.str();
inline const std::string& kResolution = made().resolution.str();

// The mixer's names the bus nodes look up in every channel, held with the
// place each was found last (HeldName), one for each shape of collection
// they are looked up in: the attributes of a mixer parameter (of a send, of
// a matrix contribution), and the parameters of a channel's fader and pan.
struct MixerNames {
  HeldName audioValue{"AudioValue"};
  HeldName valid{"Valid"};
  HeldName level{"Level"};
  HeldName mute{"Mute"};
  HeldName pan{"Pan"};
  HeldName connectedFormat{"Connected Format"};
  HeldName coreAudioValue{"CoreAudioValue"};
  HeldName faderLevel{"Level"};
  HeldName faderMute{"Mute"};
  HeldName panMode{"PanMode"};
  HeldName panLR{"PanLR"};
  HeldName balance{"Balance"};
  HeldName onOff{"On/Off"};
  HeldName width{"Width"};
};
inline const MixerNames& mixer() {
  static const MixerNames held;
  return held;
}

}  // namespace core::names
