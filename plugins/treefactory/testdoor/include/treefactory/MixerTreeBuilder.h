#pragma once

// Fills the mixer tree: the channels of the running model with their
// functions and parameters, then its system modules, then its effects, every
// item with its attributes. Kept after the build for createParameter. Main
// thread only.

#include <memory>
#include <string>

#include "mixer/Mixer.h"
#include "treefactory/DescriptionReader.h"
#include "treefactory/MixerDescription.h"

namespace treefactory {

class MixerTreeBuilder {
 public:
  // Reads the descriptions below "\system\Mixer\" (the mixer description
  // given, already read); raises DescriptionError for a file that cannot be
  // read, is not well formed or holds an unknown type word.
  MixerTreeBuilder(const std::wstring& programFolder, mixer::Mixer& root, std::shared_ptr<MixerDescription> mixers);
  MixerTreeBuilder(const MixerTreeBuilder&) = delete;
  MixerTreeBuilder& operator=(const MixerTreeBuilder&) = delete;

  // Builds the product's channels, system modules and effects. A product
  // without a mixer template, or an entry naming a template that is not
  // there, raises DescriptionError before the tree is touched.
  void build(const std::wstring& productName);

  // Adds one parameter to the collection with the attributes of the named
  // parameter template, each at its type's default ("Name": the parameter's
  // name). A template that is not defined raises DescriptionError and adds
  // nothing.
  void createParameter(const std::string& name, const std::wstring& templateName, mixer::Parameters& parameters);

 private:
  mixer::Mixer& root_;
  std::shared_ptr<MixerDescription> mixers_;
  Types parameters_{L"Parameters", L"Parameter"};
  Types functions_{L"Functions", L"Function", L"Parameters", L"Parameter"};
  Types channels_{L"Channels", L"Channel", L"Functions", L"Function"};
  Types systemModules_{L"SystemModules", L"SystemModule", L"Parameters", L"Parameter"};
  Types effects_{L"Effects", L"Effect", L"Functions", L"Function"};
};

}  // namespace treefactory
