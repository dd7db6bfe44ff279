#pragma once

// The host's reports: an exception report when the program crashes, a system
// report when a technician asks for one, and an empty marker for a stack
// overflow. Each is a text file in the "Exceptions" folder of the data drive
// named by a prefix and the minute it was written. One writer per process.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "exceptionhandler/ExceptionHandler.h"

namespace host {

// One sample of the memory history. Memory counts are pages.
struct MemorySample {
    std::tm time{};
    std::uint64_t commitTotal = 0, commitLimit = 0, commitPeak = 0;
    std::uint64_t physicalTotal = 0, physicalAvailable = 0, systemCache = 0;
    std::uint64_t kernelTotal = 0, kernelPaged = 0, kernelNonpaged = 0;
    std::uint64_t pageSize = 4096;
    std::uint32_t systemHandles = 0, systemProcesses = 0, systemThreads = 0;
    std::uint32_t processHandles = 0, processGdiObjects = 0, processUserObjects = 0;
    std::uint32_t processThreads = 0;
    std::uint64_t processCpuTime = 0;  // 100-nanosecond units
};

struct MachineInformation {
    std::wstring osName;  // "Linux" and the kernel release
    std::wstring processorName, processorSpeed, memory, baseBoard, bios;
    std::wstring systemPartitionCheck, dataPartitionCheck;
};

// What the writer asks of the machine; tests replace every part.
struct ReportEnvironment {
    std::function<std::tm()> localTime;
    std::function<std::uint32_t()> tickCount;  // milliseconds, wraps like the system's
    std::function<MemorySample()> takeSample;
    std::function<bool()> isConsole;
    // Runs the callback every periodMs (first after periodMs); returns an id
    // for stopTimer, which waits for a callback in progress unless called
    // from inside it.
    std::function<std::uint64_t(std::function<void()> callback, std::uint32_t periodMs)> startTimer;
    std::function<void(std::uint64_t id)> stopTimer;
};

class ReportWriter {
public:
    // Gathers nothing and starts no timer: see startSampling.
    ReportWriter(MachineInformation machine, ReportEnvironment environment);
    ~ReportWriter();

    // versionText: the product version and special build ("6.4.8, text").
    void setVersion(const std::wstring& versionText);
    void setProductName(const std::wstring& name);
    // Reports and logs then go below this folder instead of the drive probe.
    void setDataDirectory(const std::wstring& folder);

    void writeExceptionReport(exceptionhandler::ExceptionHandler& description);
    void writeStackOverflowReport(std::uint32_t code);
    void writeSystemReport();
    // A new start time and an empty memory history (after a power event).
    void restart();

    // Takes the first sample now and then one every 15 s on the default timer queue.
    void startSampling();
    void stopSampling();
    // One run of the sampler: at most one sample per interval; at 50 samples
    // every second one is dropped and the interval doubles.
    void sampleNow();

    std::size_t sampleCount() const;
    std::uint32_t samplingInterval() const;

    // prefix + " Y.MM.DD HH.MM.txt"
    static std::wstring reportFileName(const std::wstring& prefix, const std::tm& time);
    // Where reports and logs go when no data folder was given: the D: drive
    // when a file can be created there, else C:.
    std::wstring exceptionsFolder() const;
    std::wstring logFolder() const;

private:
    std::string header() const;
    std::string systemInformationSection() const;
    std::string memoryStatusSection() const;
    std::string logSections() const;
    bool writeReport(const std::wstring& prefix, const std::string& text) const;

    std::wstring versionText_;
    std::wstring exceptionsFolder_;
    std::wstring logFolder_;
    std::wstring productName_;
    MachineInformation machine_;
    std::tm startTime_{};
    ReportEnvironment environment_;

    mutable std::mutex historyMutex_;
    std::vector<MemorySample> history_;
    std::uint32_t interval_ = 60000;
    std::uint32_t lastSampleTick_ = 0;
    bool sampled_ = false;
    std::uint64_t timer_ = 0;
};

// Text helpers of the report, shared with the tests.
std::string formatDateTime(const std::tm& time);
std::string groupTitle(const std::string& title);
std::string formatMemorySample(const MemorySample& sample);
std::string memoryStatusHeader();

// The machine this program runs on, and what the sampler reads from it.
MachineInformation gatherMachineInformation(bool console);
MemorySample takeMemorySample();
// Everything but the timer, which start-up takes from the platform's queue.
ReportEnvironment systemReportEnvironment();

}  // namespace host
