/*
 * Adapts the log to the host's plug-in interface: it names the needed plug-ins, turns exceptions
 * of the start into a plain false, and forwards the self-test.
 */
#include "ZelkMessageLogImpl.h"

#include "MessageLogSelfTest.h"
#include "events/ZelkEvents.h"
#include "platform/standard_error.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/Exception.h"

namespace messagelog {
// The optional performance counter is named for the host's start order only:
// nothing here calls it.
PluginDependencies ZelkMessageLogImpl::dependencies() {
  PluginDependencies description = zelk::needsPlugins({events::ZelkEvents::pluginName, status::ZelkStatus::pluginName});
  zelk::needsPluginsWeakly(description, {L"PerformanceCounter"});
  return description;
}

bool ZelkMessageLogImpl::start(zelk::Plugins& host) {
  try {
    log_.start(host);
    return true;
  } catch (const zelk::Exception& error) {
    plat::standardErrorLine("MessageLog: cannot start: " + plat::toUtf8(error.getMessage()));
    // The start may have thrown halfway, with the file open or some attributes subscribed to; stop
    // releases what was reached.
    log_.stop();
    return false;
  }
}

void ZelkMessageLogImpl::selfTest(zelk::SelfTest& output, zelk::Plugins&) { runMessageLogSelfTest(log_, output); }

}  // namespace messagelog

ZELK_EXPORT_PLUGIN(messagelog::ZelkMessageLogImpl)
