#include "report_writer.h"

#include <cstdio>
#include <iostream>
#include <sstream>

#include "platform/fs.h"
#include "platform/text.h"

namespace host {
namespace {

constexpr std::uint32_t kSampleDueMs = 15000;
constexpr std::size_t kMaxSamples = 50;

std::string narrow(const std::wstring& text) {
    return plat::narrowLow8(text);
}

std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string cpuTimeText(std::uint64_t hundredNs) {
    const std::uint64_t seconds = hundredNs / 10000000U;
    char text[40];
    std::snprintf(text, sizeof text, "%llu:%02u:%02u", static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    return text;
}

std::string group(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    return "    " + rightAligned(std::to_string(a), 10) + "    " + rightAligned(std::to_string(b), 10) +
           "    " + rightAligned(std::to_string(c), 10);
}

std::string hex8(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%08llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

std::string formatDateTime(const std::tm& time) {
    char text[80];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", time.tm_mday, time.tm_mon + 1,
                  time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

std::string groupTitle(const std::string& title) {
    const std::size_t fill = title.size() < 34 ? 34 - title.size() : 0;
    return std::string(fill / 2, '=') + "  " + title + "  " + std::string(fill - fill / 2, '=');
}

std::string memoryStatusHeader() {
    std::string text = std::string(23, ' ') + groupTitle("Physical Memory");
    for (const char* title : {"Commit Charge", "Kernel Memory", "Handles", "Totals"}) {
        text += "    " + groupTitle(title);
    }
    text += "\n" + std::string(23, ' ');
    const char* columns[5][3] = {{"Total", "Available", "Cache"},
                                 {"Current", "Limit", "Peak"},
                                 {"Total", "Paged", "Nonpaged"},
                                 {"Handles", "GDI", "USER"},
                                 {"CPU Time", "Threads", "Processes"}};
    for (int g = 0; g < 5; ++g) {
        text += g == 0 ? "" : "    ";
        text += rightAligned(columns[g][0], 10) + "    " + rightAligned(columns[g][1], 10) + "    " +
                rightAligned(columns[g][2], 10);
    }
    return text + "\n";
}

std::string formatMemorySample(const MemorySample& s) {
    const std::uint64_t page = s.pageSize;
    return formatDateTime(s.time) +
           group(s.physicalTotal * page, s.physicalAvailable * page, s.systemCache * page) +
           group(s.commitTotal * page, s.commitLimit * page, s.commitPeak * page) +
           group(s.kernelTotal * page, s.kernelPaged * page, s.kernelNonpaged * page) +
           group(s.processHandles, s.processGdiObjects, s.processUserObjects) + "    " +
           rightAligned(cpuTimeText(s.processCpuTime), 10) + "    " +
           rightAligned(std::to_string(s.processThreads), 10) + "    " +
           rightAligned(std::to_string(s.systemProcesses), 10) + "\n";
}

ReportWriter::ReportWriter(MachineInformation machine, ReportEnvironment environment)
    : machine_(std::move(machine)), environment_(std::move(environment)) {
    startTime_ = environment_.localTime();
}

ReportWriter::~ReportWriter() {
    stopSampling();
}

void ReportWriter::setVersion(const std::wstring& versionText) {
    versionText_ = versionText;
}

void ReportWriter::setProductName(const std::wstring& name) {
    productName_ = name;
}

void ReportWriter::setDataDirectory(const std::wstring& folder) {
    exceptionsFolder_ = folder + L"\\Exceptions\\";
    logFolder_ = folder + L"\\Logfiles\\";
}

std::wstring ReportWriter::reportFileName(const std::wstring& prefix, const std::tm& time) {
    wchar_t suffix[64];
    std::swprintf(suffix, 64, L" %d.%02d.%02d %02d.%02d.txt", time.tm_year + 1900, time.tm_mon + 1,
                  time.tm_mday, time.tm_hour, time.tm_min);
    return prefix + suffix;
}

namespace {

// The data drive when a file can be created on it, else the system drive.
std::wstring probedDriveFolder(const wchar_t* name) {
    const std::wstring probe = L"d:\\check.exists";
    if (plat::fs::createFile(probe, false).ok()) {
        (void)plat::fs::deleteFile(probe);
        return std::wstring(L"D:\\") + name;
    }
    return std::wstring(L"C:\\") + name;
}

}  // namespace

std::wstring ReportWriter::exceptionsFolder() const {
    return exceptionsFolder_.empty() ? probedDriveFolder(L"Exceptions\\") : exceptionsFolder_;
}

std::wstring ReportWriter::logFolder() const {
    return logFolder_.empty() ? probedDriveFolder(L"Logfiles\\") : logFolder_;
}

bool ReportWriter::writeReport(const std::wstring& prefix, const std::string& text) const {
    const std::wstring folder = exceptionsFolder();
    (void)plat::fs::createFolders(folder);
    return plat::fs::writeFileAtomically(folder + reportFileName(prefix, environment_.localTime()), text)
        .ok();
}

std::string ReportWriter::header() const {
    return narrow(productName_) + " - " + narrow(versionText_) + "\n" +
           "\nStart time: " + formatDateTime(startTime_) + "\n";
}

std::string ReportWriter::systemInformationSection() const {
    std::string text = "\n[System Information]\n" + narrow(machine_.osName) + "\n";
    if (!machine_.processorName.empty()) {
        text += "\n" + narrow(machine_.processorName) + "\n" + narrow(machine_.processorSpeed) + ", " +
                narrow(machine_.memory) + " RAM\n";
    }
    if (!machine_.baseBoard.empty()) {
        text += "\nBase board : " + narrow(machine_.baseBoard) + "\n";
    }
    if (!machine_.bios.empty()) {
        text += "BIOS version : " + narrow(machine_.bios) + "\n";
    }
    if (environment_.isConsole()) {
        if (!machine_.systemPartitionCheck.empty()) {
            text += "\nDisk Check of System Partition : " + narrow(machine_.systemPartitionCheck) + "\n";
        }
        if (!machine_.dataPartitionCheck.empty()) {
            text += "Disk Check of Data Partition : " + narrow(machine_.dataPartitionCheck) + "\n";
        }
    }
    return text;
}

std::string ReportWriter::memoryStatusSection() const {
    std::string text = "\n[Memory Status]\n" + memoryStatusHeader();
    std::lock_guard lock(historyMutex_);
    for (const MemorySample& sample : history_) {
        text += formatMemorySample(sample);
    }
    return text;
}

std::string ReportWriter::logSections() const {
    const std::wstring folder = logFolder();
    std::string text;
    const std::pair<const char*, const wchar_t*> logs[] = {{"System Log", L"Zelk.log"},
                                                           {"States History", L"States.log"},
                                                           {"Mirroring History", L"Mirroring.log"}};
    for (const auto& [title, file] : logs) {
        text += std::string("\n[") + title + "]\n";
        if (auto content = plat::fs::readFile(folder + file)) {
            text += *content;
        }
    }
    return text;
}

void ReportWriter::writeExceptionReport(exceptionhandler::ExceptionHandler& description) {
    stopSampling();
    const std::string descriptionText = narrow(description.getDescription());
    std::cerr << descriptionText << "\n";
    std::string modules = "\n[Modules]\n";
    for (const exceptionhandler::LoadedModule& module : description.getModules()) {
        modules += hex8(module.base) + " " + hex8(module.size) + " " + narrow(module.name) + "\n";
    }
    std::string stack = "\n[Call Stack]\n";
    for (std::wstring line = description.getFirstCallStackLine(); !line.empty();
         line = description.getNextCallStackLine()) {
        stack += narrow(line) + "\n";
    }
    writeReport(L"exception", header() + "\n" + descriptionText + "\n\n" + systemInformationSection() +
                                  "\n[Displays]\n" + modules + stack + memoryStatusSection() + logSections());
}

void ReportWriter::writeStackOverflowReport(std::uint32_t code) {
    stopSampling();
    wchar_t prefix[64];
    std::swprintf(prefix, 64, L"exception SE Exception 0x%x", code);
    writeReport(prefix, {});
}

void ReportWriter::writeSystemReport() {
    writeReport(L"systemlog", header() + systemInformationSection() + "\n[Displays]\n" +
                                  memoryStatusSection() + logSections());
}

void ReportWriter::restart() {
    startTime_ = environment_.localTime();
    std::lock_guard lock(historyMutex_);
    history_.clear();
}

void ReportWriter::startSampling() {
    sampleNow();
    if (environment_.startTimer) {
        timer_ = environment_.startTimer([this] { sampleNow(); }, kSampleDueMs);
    }
}

void ReportWriter::stopSampling() {
    if (timer_ != 0) {
        // From a crash report this may run on the timer's own thread: the
        // stop then does not wait for itself.
        environment_.stopTimer(timer_);
        timer_ = 0;
    }
}

void ReportWriter::sampleNow() {
    const std::uint32_t now = environment_.tickCount();
    std::lock_guard lock(historyMutex_);
    if (sampled_ && now >= lastSampleTick_ && now - lastSampleTick_ <= interval_) {
        return;
    }
    if (history_.size() >= kMaxSamples) {
        std::vector<MemorySample> kept;
        for (std::size_t i = 0; i < history_.size(); i += 2) {
            kept.push_back(history_[i]);
        }
        history_ = std::move(kept);
        interval_ *= 2;
    }
    history_.push_back(environment_.takeSample());
    lastSampleTick_ = now;
    sampled_ = true;
}

std::size_t ReportWriter::sampleCount() const {
    std::lock_guard lock(historyMutex_);
    return history_.size();
}

std::uint32_t ReportWriter::samplingInterval() const {
    std::lock_guard lock(historyMutex_);
    return interval_;
}

}  // namespace host
