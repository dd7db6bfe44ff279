/*
 * Creates a mixer's channels, system modules and effects, with their functions and parameters,
 * from XML descriptions. MixerDescription holds the product-level lists and can be shared by
 * several builders, while each MixerTreeBuilder reads its own templates. build links lists to
 * templates, checks the whole result and only then adds items to the tree. createParameter adds
 * one parameter directly and does not depend on build.
 */
#include "treefactory/MixerTreeBuilder.h"

#include <utility>

#include "treefactory/Instantiation.h"

namespace treefactory {

namespace {

// The item levels of the mixer tree.
struct MixerLevels {
  Level parameter = leafLevel(AttributeRule::Values);
  // Members are initialised in declaration order and each level takes the one below it, so a level
  // must stay declared after its child.
  Level function = collectionLevel<mixer::Function>(
      AttributeRule::Values, parameter, [](mixer::Function& f) -> mixer::Parameters& { return f.parameters(); });
  Level channel = collectionLevel<mixer::Channel>(
      AttributeRule::Values, function, [](mixer::Channel& c) -> mixer::Functions& { return c.functions(); });
  Level effect = collectionLevel<mixer::Effect>(
      AttributeRule::Values, function, [](mixer::Effect& e) -> mixer::Functions& { return e.functions(); });
  // System modules hold parameters directly, with no function between, which matches the link
  // build makes from systemModules_ to parameters_.
  Level systemModule = collectionLevel<mixer::SystemModule>(
      AttributeRule::Defaults, parameter,
      [](mixer::SystemModule& m) -> mixer::Parameters& { return m.parameters(); });
  Level rootChannels = collectionLevel<mixer::Mixer>(
      AttributeRule::Defaults, channel, [](mixer::Mixer& m) -> mixer::Channels& { return m.channels(); });
  Level rootSystemModules = collectionLevel<mixer::Mixer>(
      AttributeRule::Defaults, systemModule,
      [](mixer::Mixer& m) -> mixer::SystemModules& { return m.systemModules(); });
  Level rootEffects = collectionLevel<mixer::Mixer>(
      AttributeRule::Defaults, effect, [](mixer::Mixer& m) -> mixer::Effects& { return m.effects(); });
};

const MixerLevels& mixerLevels() {
  static const MixerLevels instance;
  return instance;
}

}  // namespace

MixerDescription::MixerDescription(const std::wstring& programFolder) {
  XMLFileRead reader;
  // One pass over Mixers.xml fills all three lists.
  reader.setReaders({&channels, &systemModules, &effects});
  reader.read(descriptionPath(programFolder, L"\\system\\Mixer\\Mixers.xml"));
  for (const Types* types : {&channels, &systemModules, &effects}) types->checkTypeWords();
}

// mixers must not be null, since build dereferences it without a test.
MixerTreeBuilder::MixerTreeBuilder(const std::wstring& programFolder, mixer::Mixer& root,
                                   std::shared_ptr<MixerDescription> mixers)
    : root_(root), mixers_(std::move(mixers)) {
  XMLFileRead reader;
  reader.read(descriptionPath(programFolder, L"\\system\\Mixer\\Parameters.xml"), parameters_);
  reader.read(descriptionPath(programFolder, L"\\system\\Mixer\\Functions.xml"), functions_);
  reader.read(descriptionPath(programFolder, L"\\system\\Mixer\\Channels.xml"), channels_);
  reader.read(descriptionPath(programFolder, L"\\system\\Mixer\\SystemModules.xml"), systemModules_);
  reader.read(descriptionPath(programFolder, L"\\system\\Mixer\\Effects.xml"), effects_);
  for (const Types* types : {&parameters_, &functions_, &channels_, &systemModules_, &effects_}) {
    types->checkTypeWords();
  }
}

// Links are set again on each build because the shared lists may still point at the templates of
// another builder.
void MixerTreeBuilder::build(const std::wstring& productName) {
  // The three walks point at distinct collections, so every link is made
  // first and the whole build is checked before the tree changes.
  functions_.retarget(&parameters_);
  channels_.retarget(&functions_);
  mixers_->channels.retarget(&channels_);
  systemModules_.retarget(&parameters_);
  mixers_->systemModules.retarget(&systemModules_);
  effects_.retarget(&functions_);
  mixers_->effects.retarget(&effects_);

  const MixerLevels& level = mixerLevels();
  // One check serves all three walks because no link changes between them. It remembers each level
  // and template pair it has followed, so a function used by ten channels is descended into once.
  WalkCheck check;
  // A missing template throws here, while the mixer is still unchanged.
  check.instantiation(level.rootChannels, productName, &mixers_->channels);
  check.instantiation(level.rootSystemModules, productName, &mixers_->systemModules);
  check.instantiation(level.rootEffects, productName, &mixers_->effects);

  instantiate(level.rootChannels, root_, productName, &mixers_->channels);
  instantiate(level.rootSystemModules, root_, productName, &mixers_->systemModules);
  instantiate(level.rootEffects, root_, productName, &mixers_->effects);
}

void MixerTreeBuilder::createParameter(const std::string& name, const std::wstring& templateName,
                                       mixer::Parameters& parameters) {
  // The template is required before the parameter is added, so an unknown name leaves the
  // collection as it was.
  const Types::Template& parameterTemplate = parameters_.require(templateName);
  mixer::Parameter& parameter = parameters.add(name);
  // Unlike build, this uses Defaults: numbers start at 0 and a Name attribute takes the
  // parameter's own name.
  applyAttributes(parameter, parameterTemplate.attributes, AttributeRule::Defaults);
}

}  // namespace treefactory
