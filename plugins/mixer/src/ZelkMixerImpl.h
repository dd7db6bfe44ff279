#pragma once

#include <string>

#include "MixerTree.h"
#include "mixer/Mixer.h"
#include "zelk/PluginObject.h"
#include "zelk/PluginVersion.h"

// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release, together with the tree it holds. It has no logic of
// its own: start does nothing, the tree factory fills the tree. Main thread only.
class ZelkMixerImpl final : public mixer::ZelkMixer {
 public:
  PluginDependencies dependencies() override { return {}; }
  bool start(zelk::Plugins&) override { return true; }
  void stop() override {}
  void release() override { zelk::PluginSingleton<ZelkMixerImpl>::release(this); }
  std::wstring name() override { return L"Mixer"; }
  PluginVersion version() override { return makePluginVersion(); }
  // The first element must be "Mixer" (else zelk::InvalidSearchString with
  // it); the search goes on, unadvanced, in the root.
  void search(zelk::ConstSearch& search) const override;
  void search(zelk::Search& search) override;
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }
  // The collection test, then the parameter test, each on a tree of its own.
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override;
  void resume() override {}
  void prepareHibernate(std::int32_t) override {}

  mixer::Mixer& mixer() override { return root_; }

  ~ZelkMixerImpl() override = default;

 private:
  MixerImpl root_;
};
