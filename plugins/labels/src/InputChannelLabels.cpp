/*
 * Writes an input's default labels and keeps its inherited label in step with the signal source.
 * Construction writes the defaults, looks up the input's parameters, sets the first inherited
 * label and only then starts watching. Each later change runs through changed, which passes the
 * short label on to the strip, lets the oscillator overrule the rest, and otherwise picks the
 * receiver's or the patch point's label. The inherited label is not itself watched, so writing it
 * does not lead back here.
 */
#include "InputChannelLabels.h"

#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"
#include "zelk/ItemReference.h"

namespace labels {

InputChannelLabels::InputChannelLabels(mixer::Channel& channel, virtualdesk::Strip& strip)
    : ChannelLabels(channel, strip) {
  // Only this body is covered: a NotFoundException from the base constructor still leaves this
  // one. The defaults must come first, because they empty the inherited label that
  // bindInputParameters then fills.
  try {
    applyDefaultLabels(channel.getName());
    bindInputParameters();
  } catch (const zelk::NotFoundException&) {
    // The defaults stay; the inherited label is not followed.
  }
}

InputChannelLabels::~InputChannelLabels() {
  if (!watching_) return;
  for (zelk::Attribute* watched :
       {input1Connection_, input2Connection_, inputSelect_, oscillatorSelect_, receiverLabel_, receiverPatched_})
    watched->removeEventSink(this);
}

void InputChannelLabels::applyDefaultLabels(const std::string& name) {
  const std::wstring number = labelText(name);
  writeDefaults(L"Input " + number, L"Input " + number, L"CH-" + number);
}

void InputChannelLabels::bindInputParameters() {
  mixer::Function* input = channel_.functions().lookup("Input");
  if (input == nullptr) return;
  mixer::Parameters& parameters = input->parameters();
  const auto attribute = [&parameters](const char* parameter, const char* name) {
    return &parameters.find(parameter).getAttributes().find(name);
  };
  inputSelect_ = attribute("Input Select", "AudioValue");
  input1Source_ = attribute("Input1", "Value");
  input2Source_ = attribute("Input2", "Value");
  input1Connection_ = attribute("Input1", "AudioValue");
  input2Connection_ = attribute("Input2", "AudioValue");
  oscillatorSelect_ = attribute("Osc Select", "AudioValue");
  receiverLabel_ = attribute("Corvel Label", "AudioValue");
  receiverPatched_ = attribute("Corvel Patched", "AudioValue");
  // Nothing is registered until all lookups have succeeded, so a missing parameter leaves
  // watching_ false and no sink behind, even if some pointers are already set. The list below must
  // stay the same as the destructor's.
  initialInheritedLabel();
  for (zelk::Attribute* watched :
       {input1Connection_, input2Connection_, inputSelect_, oscillatorSelect_, receiverLabel_, receiverPatched_})
    watched->addEventSink(this);
  watching_ = true;
}

void InputChannelLabels::initialInheritedLabel() {
  if (oscillatorSelect_->getValueAsLong() != 0) {
    write(inherited_, L"OSC");
    return;
  }
  const std::int32_t select = inputSelect_->getValueAsLong();
  // Any other selection keeps the empty inherited label from the defaults.
  if (select == 0 || select == 1) inheritFromReceiverOrSelected();
}

void InputChannelLabels::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Labels", L"an input's labels did not follow a change", [&] { changed(attribute); });
}

void InputChannelLabels::changed(zelk::Attribute& attribute) {
  if (isShortUserLabel(attribute)) {
    updateStripDisplay();
    return;
  }
  // The short label is handled above this check because the base watches it even when the input's
  // parameters could not be bound.
  if (!watching_) return;
  // At 1 the oscillator wins whichever attribute changed, so a new connection or receiver label
  // shows only once it is switched back to 0.
  if (oscillatorSelect_->getValueAsLong() == 1) {
    write(inherited_, L"OSC");
    return;
  }
  if (&attribute == oscillatorSelect_) {
    if (attribute.getValueAsLong() == 0) inheritFromReceiverOrSelected();
    return;
  }
  if (&attribute == inputSelect_) {
    if (oscillatorSelect_->getValueAsLong() != 0) return;
    const std::int32_t select = inputSelect_->getValueAsLong();
    if (select == 0) refreshWithReceiverCheck(*input1Source_, *input1Connection_);
    if (select == 1) refreshWithReceiverCheck(*input2Source_, *input2Connection_);
    return;
  }
  if (&attribute == input1Connection_) {
    // A change on the input that is not selected is ignored; its label is read when "Input Select"
    // moves to it.
    if (inputSelect_->getValueAsLong() == 0) refreshWithReceiverCheck(*input1Source_, *input1Connection_);
    return;
  }
  if (&attribute == input2Connection_) {
    if (inputSelect_->getValueAsLong() == 1) refreshWithReceiverCheck(*input2Source_, *input2Connection_);
    return;
  }
  // When "Corvel Patched" goes from 1 to 0, this brings back the selected patch point's label.
  if (&attribute == receiverPatched_ || &attribute == receiverLabel_) inheritFromReceiverOrSelected();
}

void InputChannelLabels::inheritFromPatch(const zelk::Attribute& source, const zelk::Attribute& connection) {
  const zelk::ItemReference& point = source.getValueAsItemReference();
  // A connection of -1 empties the label even if the source reference still names a point.
  if (point.isNull() || connection.getValueAsLong() == -1) {
    write(inherited_, std::wstring());
    return;
  }
  try {
    write(inherited_, point.getItem()->getAttributes().find("Label").getValueAsString());
  } catch (const zelk::NotFoundException&) {
    // A point without a label leaves the inherited label as it is.
  }
}

void InputChannelLabels::refreshFromSelected() {
  const std::int32_t select = inputSelect_->getValueAsLong();
  if (select == 0) inheritFromPatch(*input1Source_, *input1Connection_);
  if (select == 1) inheritFromPatch(*input2Source_, *input2Connection_);
}

void InputChannelLabels::refreshWithReceiverCheck(const zelk::Attribute& source, const zelk::Attribute& connection) {
  inheritFromPatch(source, connection);
  // The receiver's label replaces the one just written. Without a source it is not used and the
  // label stays empty, whereas inheritFromReceiverOrSelected takes it without looking at the
  // source.
  if (!source.getValueAsItemReference().isNull() && receiverPatched_->getValueAsLong() == 1)
    write(inherited_, receiverLabel_->getValueAsString());
}

void InputChannelLabels::inheritFromReceiverOrSelected() {
  if (receiverPatched_->getValueAsLong() == 1) {
    write(inherited_, receiverLabel_->getValueAsString());
  } else {
    refreshFromSelected();
  }
}

}  // namespace labels
