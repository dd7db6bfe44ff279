/*
 * Turns a code address of this process into function, file and line through a libdwfl session. The
 * constructor builds the search path for debugging information, opens the session and reports the
 * loaded modules; lookup compares the loader's counters with those of the last report and reports
 * again when they differ. Lookups change the session's state, so callers of the shared session
 * hold its lock around them.
 */
#include "Symbols.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>
#include <link.h>
#include <unistd.h>

#include "Modules.h"
#include "exceptionhandler/ExceptionHandler.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace exceptionhandler::detail {

namespace {

struct LoaderCounts {
    unsigned long long loads = 0;
    unsigned long long unloads = 0;
};

LoaderCounts loaderCounts()
{
    LoaderCounts counts;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t size, void* out) {
            // A loader with a shorter dl_phdr_info has no such counters, and both counts then stay
            // 0. They are totals for the whole process, so the first entry is enough.
            if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof(info->dlpi_subs)) {
                auto* result = static_cast<LoaderCounts*>(out);
                result->loads = info->dlpi_adds;
                result->unloads = info->dlpi_subs;
            }
            return 1;
        },
        &counts);
    return counts;
}

// libdw's own places first (beside the module, ".debug", the system's debug
// folder), then the system's symbol search path with each entry mapped to
// its Linux folder.
std::string nativeDebuginfoPath()
{
    std::string path = ":.debug:/usr/lib/debug";
    const std::wstring searchPath = symbolSearchPath(plat::fromUtf8(programPath()));
    std::size_t start = 0;
    // For "a;b" the entries are [0,1) and [2,3); start then becomes 4, past the size of 3, and the
    // loop ends. The last entry needs no semicolon after it.
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(L';', start);
        if (end == std::wstring::npos) {
            end = searchPath.size();
        }
        const std::wstring folder = plat::fs::mapPath(searchPath.substr(start, end - start));
        if (!folder.empty()) {
            path += ":" + plat::toUtf8(folder);
        }
        start = end + 1;
    }
    return path;
}

}  // namespace

SymbolSession::SymbolSession()
    : debuginfoPath_(nativeDebuginfoPath())
{
    // libdwfl takes the path as a char** and keeps the pointers it is given, so the string, this
    // pointer and the callbacks are members that live as long as the session.
    debuginfoPathPointer_ = debuginfoPath_.data();
    callbacks_.find_elf = &dwfl_linux_proc_find_elf;
    callbacks_.find_debuginfo = &dwfl_standard_find_debuginfo;
    callbacks_.debuginfo_path = &debuginfoPathPointer_;
    dwfl_ = ::dwfl_begin(&callbacks_);
    if (dwfl_ == nullptr) {
        throw std::bad_alloc();
    }
    refreshModules();
}

SymbolSession::~SymbolSession()
{
    ::dwfl_end(dwfl_);
}

void SymbolSession::refreshModules()
{
    // The counters are read before the report: a library loaded while the report runs leaves them
    // out of date, and the next lookup reports again instead of missing it.
    const LoaderCounts counts = loaderCounts();
    ::dwfl_report_begin(dwfl_);
    ::dwfl_linux_proc_report(dwfl_, ::getpid());
    ::dwfl_report_end(dwfl_, nullptr, nullptr);
    loadCount_ = counts.loads;
    unloadCount_ = counts.unloads;
}

SymbolInfo SymbolSession::lookup(std::uintptr_t lookupAddress)
{
    const LoaderCounts counts = loaderCounts();
    if (counts.loads != loadCount_ || counts.unloads != unloadCount_) {
        refreshModules();
    }
    SymbolInfo info;
    Dwfl_Module* module = ::dwfl_addrmodule(dwfl_, lookupAddress);
    if (module == nullptr) {
        return info;
    }
    GElf_Off offset = 0;
    GElf_Sym symbol{};
    if (const char* name = ::dwfl_module_addrinfo(module, lookupAddress, &offset, &symbol,
                                                  nullptr, nullptr, nullptr)) {
        // The name and the line are looked up separately, so a module without line information can
        // still give a function. Both strings are copied, which keeps the result valid after a
        // later report drops the module.
        info.function = demangle(name);
    }
    if (Dwfl_Line* line = ::dwfl_module_getsrc(module, lookupAddress)) {
        Dwarf_Addr start = 0;
        int number = 0;
        if (const char* file = ::dwfl_lineinfo(line, &start, &number, nullptr, nullptr, nullptr)) {
            info.file = file;
            info.line = number;
            info.lineAddress = static_cast<std::uintptr_t>(start);
        }
    }
    return info;
}

SymbolSession& sharedSymbolSession()
{
    static SymbolSession* const session = new SymbolSession();
    return *session;
}

std::mutex& sharedSymbolSessionLock()
{
    static std::mutex* const lock = new std::mutex();
    return *lock;
}

std::string demangle(const char* name)
{
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free. "_ZN6ehtest9faultSiteEi" becomes
    // "ehtest::faultSite(int)".
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

}  // namespace exceptionhandler::detail
