#pragma once

// The output solo group of one studio: the long array "OUT Solo Group" of the
// studio's function (named like the studio) in the mixer channel "Monitor",
// one element per bus, and the flag "OUT Solo From Group Active" beside it,
// 1 while the first active output solo ("First Active Output Solo" of the
// status category "Solo", a bus channel name such as "12 Bus") is a bus of
// the group. The array keeps the model's group size (24 on the Ke1, 64
// elsewhere); outside the Ke1 its second half repeats the first, one key of
// the group page standing for a bus of each half.
//
// Without "Mixer" or "Status", or without one of its attributes, it stays
// inert. Main thread only.

#include <cstddef>
#include <string>

#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace monitoring {

class OutputSoloGroup final : public zelk::AttributeEventSink {
 public:
  OutputSoloGroup(const std::string& studio, zelk::Plugins& host);
  ~OutputSoloGroup();
  OutputSoloGroup(const OutputSoloGroup&) = delete;
  OutputSoloGroup& operator=(const OutputSoloGroup&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void update();
  void unsubscribe();

  zelk::Attribute* firstActive_ = nullptr;
  zelk::Attribute* group_ = nullptr;
  zelk::Attribute* fromGroupActive_ = nullptr;
  std::size_t groupSize_ = 0;
  bool ke1_ = false;
};

}  // namespace monitoring
