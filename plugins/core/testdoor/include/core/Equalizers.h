#pragma once

// The dynamic and the bus graphic equalisers of the core follow a mixer
// effect of the same name. An effect makes one of these objects per core
// function in its word pass and owns them: a DynamicEqualizer links its
// function once; a GraphicEqualizer also follows the mixer effect's
// "Algorithm" and relinks the function to the mapping table of the algorithm
// selected. Main thread only; the relink runs inside the "Algorithm" change.

#include <string>

#include "mixer/Mixer.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"

namespace core {

// What an equaliser needs of the core function it serves.
class EqualizerFunction {
 public:
  virtual const std::string& functionName() const = 0;
  // The function's parameters follow the mixer functions through the
  // parameter-mapping table of that name; a name the mapping does not list
  // leaves every link as it is.
  virtual void linkToMixer(mixer::Functions& functions, const std::string& tableName) = 0;
  // The function's parameter "EQ Input" takes the attribute as its source;
  // zelk::NotFoundException when the function has no such parameter.
  virtual void setEqInputSource(zelk::Attribute& source) = 0;

 protected:
  ~EqualizerFunction() = default;
};

// For every entry of the table "Effect Types" that names a function of the
// mixer effect: that function's "Effect ID" gets the entry's identifier.
void writeEffectIds(mixer::Effect& effect, tables::Tables& tables);

// The "AudioValue" of the parameter "Input" of the effect's "Effect Inputs".
zelk::Attribute& effectInput(mixer::Effect& effect, const std::string& parameter);

// Links a dynamic equaliser's function to the mixer effect `effectName`:
// "DynamicEQ" also takes its input from the effect's inputs; every function
// is offered both the "DynamicEQ" and the "DynamicEQMeter" tables.
class DynamicEqualizer final : public zelk::AttributeEventSink {
 public:
  DynamicEqualizer(EqualizerFunction& function, mixer::Effects& effects, const std::string& effectName);
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override {}

 private:
  EqualizerFunction& function_;
  mixer::Effect& effect_;
};

// Keeps a graphic equaliser's function on the mapping table named by the
// mixer effect's "Algorithm".
class GraphicEqualizer final : public zelk::AttributeEventSink {
 public:
  GraphicEqualizer(EqualizerFunction& function, mixer::Effects& effects, const std::string& effectName,
                   tables::Tables& tables);
  ~GraphicEqualizer();
  GraphicEqualizer(const GraphicEqualizer&) = delete;
  GraphicEqualizer& operator=(const GraphicEqualizer&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void relink(const zelk::Attribute& algorithm);

  EqualizerFunction& function_;
  mixer::Effect& effect_;
  zelk::Attribute* algorithm_ = nullptr;
};

}  // namespace core
