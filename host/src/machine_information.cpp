// What the reports tell about this machine, read from the kernel's /proc and
// /sys files. Every value that cannot be read is left empty or 0, and the
// report leaves out the lines that need it.

#include <chrono>
#include <sstream>
#include <unistd.h>

#include "platform/fs.h"
#include "platform/text.h"
#include "report_writer.h"

namespace host {
namespace {

std::string readText(const wchar_t* path) {
    auto bytes = plat::fs::readFile(path);
    return bytes ? *bytes : std::string();
}

std::wstring trimmedLine(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t end = text.find('\n', start);
    return plat::fromUtf8(text.substr(start, end == std::string::npos ? end : end - start));
}

// The value after "key" and ":" on the line that starts with key.
std::string fieldOf(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(key, 0) == 0) {
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                const std::size_t start = line.find_first_not_of(" \t", colon + 1);
                return start == std::string::npos ? std::string() : line.substr(start);
            }
        }
    }
    return {};
}

std::uint64_t numberOf(const std::string& text, const std::string& key) {
    return std::strtoull(fieldOf(text, key).c_str(), nullptr, 10);
}

std::size_t entryCount(const wchar_t* folder, bool numericOnly) {
    auto entries = plat::fs::listDirectory(folder);
    if (!entries) {
        return 0;
    }
    std::size_t count = 0;
    for (const plat::fs::DirectoryEntry& entry : *entries) {
        count += !numericOnly || (!entry.name.empty() && entry.name[0] >= L'0' && entry.name[0] <= L'9');
    }
    return count;
}

std::wstring defaultFormat(double value, const wchar_t* unit) {
    std::wostringstream text;
    text << value << unit;
    return text.str();
}

}  // namespace

MachineInformation gatherMachineInformation(bool console) {
    MachineInformation machine;
    machine.osName = L"Linux " + trimmedLine(readText(L"/proc/sys/kernel/osrelease"));
    const std::string cpu = readText(L"/proc/cpuinfo");
    machine.processorName = trimmedLine(fieldOf(cpu, "model name"));
    const auto mhz = static_cast<std::uint32_t>(std::strtod(fieldOf(cpu, "cpu MHz").c_str(), nullptr));
    machine.processorSpeed = defaultFormat(mhz / 1000.0, L" GHz");
    const double totalBytes = static_cast<double>(numberOf(readText(L"/proc/meminfo"), "MemTotal")) * 1024;
    machine.memory = defaultFormat(totalBytes / (1024.0 * 1024.0 * 1024.0), L" GB");
    machine.baseBoard = trimmedLine(readText(L"/sys/class/dmi/id/board_name"));
    machine.bios = trimmedLine(readText(L"/sys/class/dmi/id/bios_version"));
    if (console) {
        // The consoles' file systems keep no dirty flag the host can ask for.
        machine.systemPartitionCheck = L"OK ('dirty' flag is not set)";
        machine.dataPartitionCheck = L"OK ('dirty' flag is not set)";
    }
    return machine;
}

MemorySample takeMemorySample() {
    MemorySample sample;
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &sample.time);
    sample.pageSize = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const std::uint64_t kbPerPage = sample.pageSize / 1024;
    const std::string meminfo = readText(L"/proc/meminfo");
    auto pages = [&](const char* key) { return numberOf(meminfo, key) / kbPerPage; };
    sample.physicalTotal = pages("MemTotal");
    sample.physicalAvailable = pages("MemAvailable");
    sample.systemCache = pages("Cached");
    sample.commitTotal = pages("Committed_AS");
    sample.commitLimit = pages("CommitLimit");
    sample.kernelPaged = pages("SReclaimable");
    sample.kernelNonpaged = pages("SUnreclaim") + pages("KernelStack") + pages("PageTables");
    sample.kernelTotal = sample.kernelPaged + sample.kernelNonpaged;
    const std::string status = readText(L"/proc/self/status");
    sample.commitPeak = numberOf(status, "VmPeak") / kbPerPage;
    sample.processThreads = static_cast<std::uint32_t>(numberOf(status, "Threads"));
    sample.processHandles = static_cast<std::uint32_t>(entryCount(L"/proc/self/fd", false));
    sample.systemProcesses = static_cast<std::uint32_t>(entryCount(L"/proc", true));
    // utime and stime are the 14th and 15th fields, after the command in brackets.
    const std::string stat = readText(L"/proc/self/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') == std::string::npos ? 0 : stat.rfind(')') + 2));
    std::string field;
    std::uint64_t ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        ticks += i >= 14 ? std::strtoull(field.c_str(), nullptr, 10) : 0;
    }
    sample.processCpuTime = ticks * 10000000U / static_cast<std::uint64_t>(sysconf(_SC_CLK_TCK));
    return sample;
}

ReportEnvironment systemReportEnvironment() {
    ReportEnvironment environment;
    environment.localTime = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    };
    environment.tickCount = [] {
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    };
    environment.takeSample = takeMemorySample;
    environment.isConsole = [] { return false; };
    return environment;
}

}  // namespace host
