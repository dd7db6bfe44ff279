#pragma once

// The channel-labels import from arbitrary bytes (line ends, lengths,
// separators, bytes outside UTF-8) over a small mixer tree of its own: an
// input, a bus, an internal bus, a solo bus and a channel without labels.
// Broken rules abort: a label of a channel the export leaves out that
// changes, a label taken that is empty or holds a separator or line end.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mixer/Mixer.h"
#include "mixer/MixerService.h"
#include "showmanagement/ChannelLabelsFile.h"

namespace labelsfuzz {

namespace sm = showmanagement;

inline void require(bool rule) {
  if (!rule) std::abort();
}

class ChannelLabelsHarness {
 public:
  ChannelLabelsHarness() : mixer_(mixer::createMixerTree()) {
    channel("1", L"Input", true, false);
    channel("2 Bus", L"Bus", true, false);
    channel("3 Bus", L"Bus", true, true);
    channel("Solo", L"Solo Bus", true, false);
    channel("Monitor", L"Monitor", false, false);
  }

  void run(const std::uint8_t* data, std::size_t size) {
    for (const char* name : {"1", "2 Bus", "3 Bus", "Solo"}) {
      text(name, "User").setValue(std::wstring(L"original"));
      text(name, "Short User").setValue(std::wstring(L"orig"));
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    sm::applyChannelLabels(bytes, mixer_->channels());
    for (const char* left : {"3 Bus", "Solo"}) {
      require(text(left, "User").getValueAsString() == L"original");
      require(text(left, "Short User").getValueAsString() == L"orig");
    }
    // A label taken from a line is one field: not empty, no separator, no line end.
    for (const char* taken : {"1", "2 Bus"}) {
      for (const char* parameter : {"User", "Short User"}) {
        const std::wstring& label = text(taken, parameter).getValueAsString();
        require(!label.empty() && label.find_first_of(L",;\r\n") == std::wstring::npos);
      }
    }
  }

 private:
  void channel(const char* name, const wchar_t* type, bool labels, bool internal) {
    mixer::Channel& made = mixer_->channels().add(name);
    made.getAttributes().add("Type", std::wstring(type));
    made.getAttributes().add("Internal", std::int32_t{internal ? 1 : 0});
    if (!labels) return;
    mixer::Function& function = made.functions().add("Labels");
    for (const char* parameter : {"User", "Short User"})
      function.parameters().add(parameter).getAttributes().add("Text", std::wstring());
  }
  zelk::Attribute& text(const char* channel, const char* parameter) {
    return mixer_->channels()
        .find(channel)
        .functions()
        .find("Labels")
        .parameters()
        .find(parameter)
        .getAttributes()
        .find("Text");
  }

  mixer::OwnedMixer mixer_;
};

}  // namespace labelsfuzz
