#pragma once

// The isolation client between its plug-in's start and stop: for each tree
// of the isolation model, in the model's order ("Snapshot", then "Show"), the
// tree's handlers, with the Iso-key registry the trees' channels share made
// before them and destroyed after them.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "isolationclient/Channels.h"
#include "isolationclient/ClientServices.h"
#include "isolationclient/Effects.h"
#include "isolationclient/GlobalItems.h"
#include "isolationclient/IsoButtons.h"

namespace isolationclient {

// The four handlers of one tree, made in this order and destroyed in the
// reverse one.
class IsolationTreeHandlers {
 public:
  IsolationTreeHandlers(const ClientServices& services, const std::string& treeName, IsoButtonRegistry& isoButtons);

  const std::string& treeName() const { return treeName_; }
  Effects& effects() { return *effects_; }
  StripAssign& stripAssign() { return *stripAssign_; }
  TielinesIsolationAndScopeHandler& tielines() { return *tielines_; }
  Channels& channels() { return *channels_; }
  const Effects& effects() const { return *effects_; }
  const Channels& channels() const { return *channels_; }
  const TielinesIsolationAndScopeHandler& tielines() const { return *tielines_; }

 private:
  std::string treeName_;
  std::unique_ptr<Effects> effects_;
  std::unique_ptr<StripAssign> stripAssign_;
  std::unique_ptr<TielinesIsolationAndScopeHandler> tielines_;
  std::unique_ptr<Channels> channels_;
};

class IsolationClientImpl {
 public:
  explicit IsolationClientImpl(const ClientServices& services);
  ~IsolationClientImpl();
  IsolationClientImpl(const IsolationClientImpl&) = delete;
  IsolationClientImpl& operator=(const IsolationClientImpl&) = delete;

  const std::vector<std::unique_ptr<IsolationTreeHandlers>>& trees() const { return trees_; }
  const IsoButtonRegistry& isoButtons() const { return *isoButtons_; }

 private:
  std::unique_ptr<IsoButtonRegistry> isoButtons_;
  std::vector<std::unique_ptr<IsolationTreeHandlers>> trees_;
};

}  // namespace isolationclient
