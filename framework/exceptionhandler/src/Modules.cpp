/*
 * Describes the running process from the dynamic loader's tables and /proc/self/exe: the program's
 * file, the image that holds an address, and the span of each loaded module. loadedModules passes
 * its vector through dl_iterate_phdr to appendModule, which turns one loader entry at a time into
 * a LoadedModule. The program's path is cached on first use and stands in where the loader gives
 * an empty name.
 */
#include "Modules.h"

#include <algorithm>
#include <limits>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include "exceptionhandler/ExceptionHandler.h"
#include "platform/text.h"

namespace exceptionhandler::detail {

namespace {

std::string readProgramPath()
{
    std::string path(4096, '\0');
    // readlink writes no terminator and returns the byte count, so the buffer is cut to that
    // count; a failure returns -1 and leaves the path empty.
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
}

// The span of a module's loadable segments: base is where the lowest one is
// mapped, size reaches to the end of the highest.
LoadedModule describeModule(const dl_phdr_info& info)
{
    // With no loadable segment, high stays below low and the module gets just its load address.
    std::uint64_t low = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t high = 0;
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info.dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) {
            continue;
        }
        low = std::min<std::uint64_t>(low, segment.p_vaddr);
        high = std::max<std::uint64_t>(high, segment.p_vaddr + segment.p_memsz);
    }
    LoadedModule module;
    const bool isProgram = info.dlpi_name == nullptr || info.dlpi_name[0] == '\0';
    module.name = plat::fromUtf8(isProgram ? programPath() : std::string(info.dlpi_name));
    if (high > low) {
        const std::uint64_t page = static_cast<std::uint64_t>(::getpagesize());
        // Mappings begin on a page boundary, so the start is rounded down: with 4096-byte pages,
        // low 0x1234 gives 0x1000, and high 0x5000 then gives a size of 0x4000.
        const std::uint64_t start = low & ~(page - 1);
        module.base = info.dlpi_addr + start;
        module.size = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(high - start, std::numeric_limits<std::uint32_t>::max()));
    } else {
        module.base = info.dlpi_addr;
    }
    return module;
}

int appendModule(dl_phdr_info* info, std::size_t, void* modules)
{
    static_cast<std::vector<LoadedModule>*>(modules)->push_back(describeModule(*info));
    return 0;
}

}  // namespace

const std::string& programPath()
{
    // Never freed: a fatal signal during program exit, after static
    // destruction, still reports with it.
    static const std::string* const path = new std::string(readProgramPath());
    return *path;
}

std::wstring programBaseName()
{
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept.
    const std::string& path = programPath();
    return plat::fromUtf8(path.substr(path.find_last_of('/') + 1));
}

std::string moduleImageName(std::uintptr_t address)
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(address), &info) == 0) {
        return {};
    }
    // The loader names the program by how it was started (or not at all);
    // a report wants the file.
    void* programBase = nullptr;
    ::dl_iterate_phdr(
        [](dl_phdr_info* module, std::size_t, void* base) {
            *static_cast<void**>(base) = reinterpret_cast<void*>(module->dlpi_addr);
            // A non-zero result ends the iteration after the first entry, which is the program
            // itself.
            return 1;
        },
        &programBase);
    const bool isProgram = info.dli_fname == nullptr || info.dli_fname[0] == '\0'
                           || (info.dli_fbase != nullptr && info.dli_fbase == programBase);
    return isProgram ? programPath() : std::string(info.dli_fname);
}

bool isInThisLibrary(std::uintptr_t address)
{
    Dl_info self{};
    Dl_info other{};
    // Equal dli_fbase values mean the same mapped image; an address outside every module fails
    // dladdr and gives false.
    return ::dladdr(reinterpret_cast<void*>(&isInThisLibrary), &self) != 0
           && ::dladdr(reinterpret_cast<void*>(address), &other) != 0
           && self.dli_fbase == other.dli_fbase;
}

}  // namespace exceptionhandler::detail

namespace exceptionhandler {

std::vector<LoadedModule> loadedModules()
{
    std::vector<LoadedModule> modules;
    modules.reserve(64);
    ::dl_iterate_phdr(&detail::appendModule, &modules);
    return modules;
}

}  // namespace exceptionhandler
