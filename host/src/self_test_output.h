#pragma once

// The host's self-test output: turns a plug-in's reports into test-case lines,
// one block per plug-in and a closing total. Runs on the main thread.

#include <cstdint>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "zelk/SelfTest.h"

namespace host {

class SelfTestOutput : public zelk::SelfTest {};

class SelfTestLogfileOutput : public SelfTestOutput {
public:
    explicit SelfTestLogfileOutput(std::wostream& output) : output_(output) {}

    void beginPlugin(const std::wstring& pluginName) override;
    void endPlugin() override;
    void startTest(const std::wstring& testName) override;
    void check(bool condition, const std::wstring& message) override;
    void stopTest() override;
    void succeeded() override;
    void failed(const std::wstring& reason) override;
    std::int32_t succeededCount(const std::wstring& pluginName) override;
    std::int32_t failedCount(const std::wstring& pluginName) override;
    std::int32_t totalSucceeded() override;
    std::int32_t totalFailed() override;
    void writeSummary() override;

private:
    struct Result {
        std::int32_t succeeded = 0;
        std::int32_t failed = 0;
        std::wstring text;
    };

    // Writes the "without matching" line naming the plug-in; false when no
    // case is open.
    bool requireOpenCase();
    void closeCase(bool success, const std::wstring& reasonText);

    std::wostream& output_;
    std::wostringstream pluginText_;
    // Ordered by name, so the summary lists the plug-ins the same way every run.
    std::map<std::wstring, Result> results_;
    std::wstring currentPlugin_;
    std::wstring currentTest_;
    std::int32_t failedChecks_ = 0;
    std::wostringstream checkMessages_;
};

}  // namespace host
