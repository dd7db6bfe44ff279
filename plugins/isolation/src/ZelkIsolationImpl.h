#pragma once

// The plug-in object of "Isolation": start reads the configuration and
// builds the model over the mixer's channels and effects; stop deletes it.
// Main thread only.

#include <memory>

#include "IsolationTree.h"
#include "isolation/Isolation.h"
#include "zelk/PluginObject.h"

namespace isolation {

class ZelkIsolationImpl final : public zelk::PluginObject<ZelkIsolationImpl, ZelkIsolation> {
 public:
  PluginDependencies dependencies() override;
  // Throws what reading the configuration or the mixer throws; the plug-in
  // then keeps no tree. Never returns false.
  bool start(zelk::Plugins& host) override;
  void stop() override { root_.reset(); }

  // The first element must be "Isolation"; the search goes on in the root
  // (none before start).
  void search(zelk::ConstSearch& search) const override;
  void search(zelk::Search& search) override;
  const zelk::GenericItem* getRoot() const override { return root_.get(); }
  zelk::GenericItem* getRoot() override { return root_.get(); }
  Isolation* isolation() override { return root_.get(); }

 private:
  friend class zelk::PluginSingleton<ZelkIsolationImpl>;
  ZelkIsolationImpl() = default;
  ~ZelkIsolationImpl() override = default;

  std::unique_ptr<IsolationImpl> root_;
};

}  // namespace isolation
