#pragma once

// The live probe of ZelkTreeDump: the shipped plug-ins started on a program
// folder through the host's test door, the main thread's messages run as the
// host's main loop runs them, followed attributes printed at every change,
// attributes set from text lines and a plug-in's tree printed on request.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "zelkhost/InProcessHost.h"

namespace treedump {

// Runs until "quit" or the end of the input; 0, or 1 when the host could not
// start or a followed path names no attribute. A followed attribute is
// followed from the moment it exists during the start; with stamps, each
// printed change carries the monotonic time it was told at ("@NS PATH = VALUE").
// start: the switch the host starts with (splash: as a console).
int runLiveProbe(const std::wstring& programFolder, const std::wstring& model, const std::filesystem::path& appData,
                 const std::vector<std::string>& follows, bool stamps = false,
                 zelkhost::StartSwitch start = zelkhost::StartSwitch::none);

}  // namespace treedump
