#include "isolationclient/IsolationClient.h"

namespace isolationclient {

IsolationTreeHandlers::IsolationTreeHandlers(const ClientServices& services, const std::string& treeName,
                                             IsoButtonRegistry& isoButtons)
    : treeName_(treeName),
      effects_(std::make_unique<Effects>(services.isolation.trees().find(treeName), services.desk,
                                         services.automation.trees().find(treeName))),
      stripAssign_(std::make_unique<StripAssign>(services)),
      tielines_(std::make_unique<TielinesIsolationAndScopeHandler>(services)),
      channels_(std::make_unique<Channels>(services, treeName, *effects_, *stripAssign_, *tielines_, isoButtons)) {}

IsolationClientImpl::IsolationClientImpl(const ClientServices& services)
    : isoButtons_(std::make_unique<IsoButtonRegistry>()) {
  isolation::Trees& trees = services.isolation.trees();
  for (std::size_t i = 0; i < trees.getCount(); ++i)
    trees_.push_back(std::make_unique<IsolationTreeHandlers>(services, trees.getAt(i).getName(), *isoButtons_));
}

// The trees' handlers go first, in the reverse order, so a "Show" channel
// never outlives the "Snapshot" channel whose Iso key it follows.
IsolationClientImpl::~IsolationClientImpl() {
  while (!trees_.empty())
    trees_.pop_back();
}

}  // namespace isolationclient
