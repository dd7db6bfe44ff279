#pragma once

// What selections, selectors, conditions and links reach while they run: the
// host (to resolve attribute paths), the message log under the category
// "ModeSelection", the millisecond tick that times a mode change, and the
// name of the file being read, for configuration errors. Main thread only.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace zelk {
class Attribute;
class GenericItem;
class Plugins;
}  // namespace zelk

namespace modeselection {

// A 32-bit millisecond tick that wraps; differences are taken modulo 2^32.
using MillisecondTick = std::function<std::uint32_t()>;
// Posts (message type, text) under the category "ModeSelection".
using ModeSelectionPoster = std::function<void(std::int32_t, const std::wstring&)>;

struct ModeSelectionServices {
  zelk::Plugins& host;
  ModeSelectionPoster post;  // may be empty: nothing is posted
  MillisecondTick tick;
  std::wstring file;  // the configuration file, as messages name it
};

// A configuration element that cannot be used: the text names the element.
class ConfigurationFault : public std::runtime_error {
 public:
  explicit ConfigurationFault(const std::wstring& element);
  const std::wstring& element() const { return element_; }

 private:
  std::wstring element_;
};

// The developer trace, one line.
void traceModeSelection(const std::wstring& text);

// Posts a SYSERROR naming the file and the element and traces it.
void reportFault(const ModeSelectionServices& services, const std::wstring& element);

// The first attribute a search of the host finds for a full path (first
// segment a plug-in name); null when none.
zelk::Attribute* findFullPath(zelk::Plugins& host, const std::string& path);
// The same searched from an item: the item's own name, a backslash, the path.
zelk::Attribute* findBelow(zelk::GenericItem& item, const std::string& path);

// 8-bit names: each UTF-16 unit narrowed to one byte, and back.
std::string narrowName(const std::wstring& text);
std::wstring widenName(const std::string& text);

// The system's millisecond tick, 32 bits.
std::uint32_t systemMillisecondTick();

}  // namespace modeselection
