#include "ZelkMessageLogImpl.h"

#include <iostream>

#include "MessageLogSelfTest.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/Search.h"

namespace messagelog {
namespace {

// Owned here rather than by the host, so a library unloaded without release
// does not leave its object behind.
std::unique_ptr<ZelkMessageLogImpl> theInstance;

void refusePathBelowThePlugin(zelk::SearchSpecification& search) {
  const std::string element = search.next();
  if (!element.empty()) {
    throw zelk::InvalidSearchString{element};
  }
}

}  // namespace

ZelkMessageLogImpl& ZelkMessageLogImpl::instance() {
  if (!theInstance) {
    theInstance = std::make_unique<ZelkMessageLogImpl>();
  }
  return *theInstance;
}

// The optional performance counter is named for the host's start order only:
// nothing here calls it.
PluginDependencies ZelkMessageLogImpl::dependencies() {
  PluginDependencies description;
  description.dependencies.insert(PluginDependency(L"Events"));
  description.dependencies.insert(PluginDependency(L"Status"));
  PluginDependency counter(L"PerformanceCounter");
  counter.kind = PluginDependency::kWeak;
  description.dependencies.insert(counter);
  return description;
}

bool ZelkMessageLogImpl::start(zelk::Plugins& host) {
  try {
    log_.start(host);
    return true;
  } catch (const zelk::Exception& error) {
    std::cerr << "MessageLog: cannot start: " << plat::toUtf8(error.getMessage()) << '\n';
    log_.stop();
    return false;
  }
}

void ZelkMessageLogImpl::release() { theInstance.reset(); }

PluginVersion ZelkMessageLogImpl::version() { return makePluginVersion(); }

void ZelkMessageLogImpl::search(zelk::ConstSearch& search) const { refusePathBelowThePlugin(search); }

void ZelkMessageLogImpl::search(zelk::Search& search) { refusePathBelowThePlugin(search); }

void ZelkMessageLogImpl::selfTest(zelk::SelfTest& output, zelk::Plugins&) { runMessageLogSelfTest(log_, output); }

}  // namespace messagelog

ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) {
  *plugin = &messagelog::ZelkMessageLogImpl::instance();
  return plugin;
}
