#pragma once

// The names of the attributes every core parameter and node reads or makes,
// made once: the item tree takes a name as a std::string, and the layout
// asks for these a million times on the largest consoles, so a literal
// would build and drop a string at every call.

#include <string>

#include "zelk/SharedName.h"

namespace core::names {

// The attributes the layout makes on every parameter and node, named from the
// process's name table once: an attribute made with one of these shares it,
// where a name given as text is looked up in the table for every attribute
// (about two hundred thousand on the largest consoles).
struct MadeNames {
  zelk::detail::SharedName audioValue{"AudioValue"};
  zelk::detail::SharedName coreValue{"CoreValue"};
  zelk::detail::SharedName offset{"Offset"};
  zelk::detail::SharedName resolution{"Resolution"};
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

inline const std::string kTable{"Table"};
inline const std::string kValid{"Valid"};
// The mixer attributes a stereo-matrix route reads of its source and of
// its matrix contribution.
inline const std::string kConnectedFormat{"Connected Format"};
inline const std::string kCoreAudioValue{"CoreAudioValue"};
inline const std::string kLevel{"Level"};
inline const std::string kMute{"Mute"};
inline const std::string kPan{"Pan"};

}  // namespace core::names
