#pragma once

// The FX type selection screen of one bay: while the bay's touch mode is
// "Configure FX Type", each of the 42 keys "FX Type Selection K<n> 42" of the
// virtual bay sets the algorithm of the selected effect to the name the
// table of the screen's "Selected FX Category" ("Reverbs", "Delays", "Misc")
// gives key n; a key without a name does nothing. Opening the screen shows
// the category of the effect's current algorithm. Press and release both
// write (every value of a key counts).
//
// Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk/Attribute.h"

namespace graphicalui {
class Bay;
}
namespace mixer {
class Effects;
}
namespace virtualdesk {
class Bay;
}

namespace menulogic {

inline constexpr std::size_t kFxTypeKeys = 42;
inline constexpr char kFxTypeScreen[] = "FX - Configure FX Type";

// The button of key n (1 to 42).
std::string fxTypeKey(std::size_t n);
// The algorithm of key n (1 to 42) in the category; empty where the key has
// none (unlisted keys, keys beyond the table, unknown categories).
std::wstring fxAlgorithm(const std::wstring& category, std::size_t n);
// The category whose table holds the algorithm (an empty one too: every
// table holds empty names); empty when no table holds it.
std::wstring fxCategoryOf(const std::wstring& algorithm);

class FxTypeSelectionScreen final : public zelk::AttributeEventSink {
 public:
  // zelk::NotFoundException when the screen, a key or an attribute is
  // missing; nothing is subscribed then.
  FxTypeSelectionScreen(mixer::Effects& effects, virtualdesk::Bay& bay, graphicalui::Bay& screens);
  ~FxTypeSelectionScreen();
  FxTypeSelectionScreen(const FxTypeSelectionScreen&) = delete;
  FxTypeSelectionScreen& operator=(const FxTypeSelectionScreen&) = delete;

  // Whether the bay has every part the screen needs.
  static bool fits(virtualdesk::Bay& bay, graphicalui::Bay& screens);

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void changed(zelk::Attribute& attribute);
  void synchronise();
  void keyChanged(std::size_t n);
  // The "Algorithm" of the mixer effect named like the selected virtual
  // effect; null (traced) when no effect is selected.
  zelk::Attribute* selectedAlgorithm();

  bool active_ = false;
  mixer::Effects& effects_;
  zelk::Attribute& touchMode_;
  zelk::Attribute& category_;
  zelk::Attribute& selectedEffect_;
  std::vector<zelk::Attribute*> keys_;
};

}  // namespace menulogic
