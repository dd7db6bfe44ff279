#pragma once

#include "messagelog/MessageLog.h"
#include "zelk/SelfTest.h"

namespace messagelog {

// The log's own test cases, run against the started log on the main thread.
// The test messages pass through the whole log, so they appear in Zelk.log.
void runMessageLogSelfTest(MessageLog& log, zelk::SelfTest& output);

}  // namespace messagelog
