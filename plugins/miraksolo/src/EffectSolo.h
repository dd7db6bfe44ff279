#pragma once

// The side-chain solos: the dynamics solo of a channel ("Dynamics Solo" of
// its function "Dynamics") and the four band solos of a dynamic equaliser
// ("DEQ1 SC Solo" to "DEQ4 SC Solo" of its function "DynamicEQ"). They have
// no key and no LED; cancel switches the side-chain solo off. Main thread only.

#include "Solo.h"

namespace miraksolo {

class DynamicsSolo final : public ChannelSolo {
 public:
  DynamicsSolo(SoloSystemInterface& system, std::size_t order, mixer::Channel& channel, zelk::Attribute& solo);
  void cancel() override { solo_.setValue(std::int32_t{0}); }

 protected:
  void changed(zelk::Attribute& attribute, std::int32_t context) override;

 private:
  zelk::Attribute& solo_;
};

class DynamicEQSolo final : public Solo {
 public:
  // band: 0 to 3.
  DynamicEQSolo(SoloSystemInterface& system, std::size_t order, mixer::Effect& effect, zelk::Attribute& solo);
  void cancel() override { solo_.setValue(std::int32_t{0}); }
  const std::string& name() const override { return effect_.getName(); }

  // The band's solo parameter: "DEQ" + (band + 1) + " SC Solo".
  static std::string parameterName(int band) { return "DEQ" + std::to_string(band + 1) + " SC Solo"; }

 protected:
  void changed(zelk::Attribute& attribute, std::int32_t context) override;

 private:
  mixer::Effect& effect_;
  zelk::Attribute& solo_;
  bool busy_ = false;
};

}  // namespace miraksolo
