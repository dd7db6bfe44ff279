#include "self_test_output.h"

namespace host {

void SelfTestLogfileOutput::beginPlugin(const std::wstring& pluginName) {
    currentPlugin_ = pluginName;
    pluginText_.str(std::wstring());
}

void SelfTestLogfileOutput::endPlugin() {
    Result& result = results_[currentPlugin_];
    std::wostringstream block;
    block << L"Testing " << currentPlugin_ << L'\n';
    if (result.succeeded + result.failed > 0) {
        block << pluginText_.str() << L"  Total: " << (result.succeeded + result.failed) << L"  failed: "
              << result.failed << L"  succeeded: " << result.succeeded << L'\n';
    } else {
        block << L" no tests defined!\n";
    }
    result.text = block.str();
}

void SelfTestLogfileOutput::startTest(const std::wstring& testName) {
    if (!currentTest_.empty()) {
        pluginText_ << L"  Test case '" << currentPlugin_ << L"' failed.\n"
                    << L"    Reason: startTest() without matching stopTest()\n";
    }
    currentTest_ = testName;
    failedChecks_ = 0;
}

void SelfTestLogfileOutput::check(bool condition, const std::wstring& message) {
    if (!condition) {
        checkMessages_ << message << L'\n';
        ++failedChecks_;
    }
}

bool SelfTestLogfileOutput::requireOpenCase() {
    if (!currentTest_.empty()) {
        return true;
    }
    pluginText_ << L"  Test case '" << currentPlugin_ << L"' failed.\n"
                << L"    Reason: stopTest() without matching startTest()\n";
    return false;
}

void SelfTestLogfileOutput::closeCase(bool success, const std::wstring& reasonText) {
    Result& result = results_[currentPlugin_];
    pluginText_ << L"  Test case '" << currentTest_ << (success ? L"' succeeded.\n" : L"' failed.\n");
    if (success) {
        ++result.succeeded;
    } else {
        pluginText_ << L"    Reason: " << reasonText;
        ++result.failed;
    }
    checkMessages_.str(std::wstring());
    currentTest_.clear();
}

void SelfTestLogfileOutput::stopTest() {
    if (requireOpenCase()) {
        closeCase(failedChecks_ == 0, checkMessages_.str());
    }
}

void SelfTestLogfileOutput::succeeded() {
    if (requireOpenCase()) {
        closeCase(true, {});
    }
}

void SelfTestLogfileOutput::failed(const std::wstring& reason) {
    if (requireOpenCase()) {
        closeCase(false, reason + L"\n");
    }
}

std::int32_t SelfTestLogfileOutput::succeededCount(const std::wstring& pluginName) {
    return results_[pluginName].succeeded;
}

std::int32_t SelfTestLogfileOutput::failedCount(const std::wstring& pluginName) {
    return results_[pluginName].failed;
}

std::int32_t SelfTestLogfileOutput::totalSucceeded() {
    std::int32_t total = 0;
    for (const auto& entry : results_) {
        total += entry.second.succeeded;
    }
    return total;
}

std::int32_t SelfTestLogfileOutput::totalFailed() {
    std::int32_t total = 0;
    for (const auto& entry : results_) {
        total += entry.second.failed;
    }
    return total;
}

void SelfTestLogfileOutput::writeSummary() {
    for (const auto& entry : results_) {
        output_ << entry.second.text << L'\n';
    }
    const std::int32_t succeededTotal = totalSucceeded();
    const std::int32_t failedTotal = totalFailed();
    output_ << L"Total: " << (succeededTotal + failedTotal) << L"  failed: " << failedTotal
            << L"  succeeded: " << succeededTotal;
}

}  // namespace host
