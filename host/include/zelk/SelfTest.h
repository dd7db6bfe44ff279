#pragma once

// The output a plug-in's self test reports to. A test case opens with
// startTest and closes with succeeded, failed, or any number of check calls
// followed by stopTest. Misordered calls never throw: the output records them
// as failed lines naming the plug-in.

#include <cstdint>
#include <string>

#include "platform/api.h"

namespace zelk {

class ZELK_EXPORT SelfTest {
public:
    virtual ~SelfTest() = default;

    // Starts the block of one plug-in; the host calls it around every plug-in,
    // a plug-in calling it again with its own name changes nothing.
    virtual void beginPlugin(const std::wstring& pluginName) = 0;
    // Closes the block; it replaces any block written before for that name.
    virtual void endPlugin() = 0;
    // Opens a test case; a case still open is reported as abandoned first.
    virtual void startTest(const std::wstring& testName) = 0;
    // A false condition fails the open case when it is closed by stopTest.
    virtual void check(bool condition, const std::wstring& message) = 0;
    // Closes the open case: failed when a check failed, else succeeded.
    virtual void stopTest() = 0;
    virtual void succeeded() = 0;
    virtual void failed(const std::wstring& reason) = 0;
    // Counts of one plug-in; an unknown name gives 0 (and is remembered).
    virtual std::int32_t succeededCount(const std::wstring& pluginName) = 0;
    virtual std::int32_t failedCount(const std::wstring& pluginName) = 0;
    virtual std::int32_t totalSucceeded() = 0;
    virtual std::int32_t totalFailed() = 0;
    // Writes every plug-in block and the closing total to the output.
    virtual void writeSummary() = 0;
};

}  // namespace zelk
