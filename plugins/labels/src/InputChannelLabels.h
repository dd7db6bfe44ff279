#pragma once

// The label object of an input channel: "Input <n>", short "CH-<n>", and the
// inherited label kept equal to what feeds the channel. Precedence: the
// oscillator ("OSC"), then a patched wireless receiver (its label), then the
// "Label" of the patch point connected to the selected input ("Input1" or
// "Input2" by "Input Select"), else empty. It watches the two connections
// ("AudioValue" of "Input1" and "Input2", -1 when nothing is connected),
// "Input Select", "Osc Select", "Corvel Label" and "Corvel Patched" of the
// channel's function "Input"; a change of a patch point's own label, or of a
// source reference without a change of its connection, is not followed.

#include <string>

#include "ChannelLabels.h"

namespace labels {

class InputChannelLabels final : public ChannelLabels {
 public:
  // A channel without the function "Input", or one that lacks one of its
  // parameters, keeps its defaults and watches nothing more.
  InputChannelLabels(mixer::Channel& channel, virtualdesk::Strip& strip);
  ~InputChannelLabels() override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void applyDefaultLabels(const std::string& name) override;

 private:
  void bindInputParameters();
  void initialInheritedLabel();
  void changed(zelk::Attribute& attribute);
  void inheritFromPatch(const zelk::Attribute& source, const zelk::Attribute& connection);
  // From input 1 (select 0) or input 2 (select 1); nothing for other values.
  void refreshFromSelected();
  // From input n, then the receiver's label where a receiver is patched and
  // input n has a source.
  void refreshWithReceiverCheck(const zelk::Attribute& source, const zelk::Attribute& connection);
  void inheritFromReceiverOrSelected();

  zelk::Attribute* input1Source_ = nullptr;
  zelk::Attribute* input2Source_ = nullptr;
  zelk::Attribute* input1Connection_ = nullptr;
  zelk::Attribute* input2Connection_ = nullptr;
  zelk::Attribute* inputSelect_ = nullptr;
  zelk::Attribute* oscillatorSelect_ = nullptr;
  zelk::Attribute* receiverLabel_ = nullptr;
  zelk::Attribute* receiverPatched_ = nullptr;
  bool watching_ = false;
};

}  // namespace labels
