#pragma once

// The solo of an input channel and of a VCA. An input solo is heard PFL, AFL
// or in place ("SIP On/Off") as the solo system decides; one the system
// silenced (an effect solo) is suspended and ignores its audio reports until
// it is restored. A VCA solo is an input solo without suspension whose mode
// follows what its members are. Main thread only.

#include "Solo.h"

namespace miraksolo {

class InputSolo : public SoloControl {
 public:
  // suspended: the status value "Input Solos Suspended", or null.
  InputSolo(SoloSystemInterface& system, std::size_t order, mixer::Channel& channel, zelk::Attribute& led,
            const SoloParameters& parameters, zelk::Attribute* suspended);

  void audioValueChanged(std::int32_t value, std::int32_t context) override;
  void request(std::int32_t on) override;
  void cancel() override;
  void drop() override;
  void cancelAutomatically() override;
  void restore() override;
  bool isGrouped() override;
  std::int32_t soloMode() override;

 protected:
  void otherChanged(zelk::Attribute& attribute, std::int32_t context) override;
  void setSuspended(bool suspended);
  // "Position" as a request writes it for the mode: 1 pre-fader, else 0.
  void writePositionFor(std::int32_t mode);
  // Copies "On/Off" and "Position" to the link partners and ganged channels.
  void copyAudioToGroup();
  // "SIP On/Off" := on, here and on the partners and ganged channels.
  void soloInPlace(std::int32_t on);

  zelk::Attribute& sipOnOff_;

 private:
  // Of a linked pair only the first of the two to change names the active input.
  bool renames(std::int32_t value, std::int32_t context);

  zelk::Attribute* suspended_;
  bool suspendedFlag_ = false;
};

class VCASolo final : public InputSolo {
 public:
  VCASolo(SoloSystemInterface& system, std::size_t order, mixer::Channel& channel, zelk::Attribute& led,
          const SoloParameters& parameters);

  void audioValueChanged(std::int32_t value, std::int32_t context) override;
  void request(std::int32_t on) override;
  // More than one input channel is a member.
  bool isGrouped() override;
  // AFL for a VCA of inputs and outputs, the output mode for one of outputs
  // only, else the input mode.
  std::int32_t soloMode() override;

 private:
  std::int32_t count(const char* name) const;
};

}  // namespace miraksolo
