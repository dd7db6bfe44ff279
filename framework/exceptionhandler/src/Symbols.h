#pragma once

// Function, source file and line of code addresses in this process, read from
// the modules' symbol tables and debugging information with libdw.

#include <cstdint>
#include <mutex>
#include <string>

#include <elfutils/libdwfl.h>

namespace exceptionhandler::detail {

struct SymbolInfo {
    std::string function;   // demangled; empty when no symbol holds the address
    std::string file;       // empty when the module has no line for it
    int line = 0;
    std::uintptr_t lineAddress = 0;  // where the code of that line begins
};

// One libdw session over the modules of this process. It notices libraries
// loaded or unloaded since the last lookup and reads the module list again.
// Not thread-safe: the shared session below is used under its lock.
class SymbolSession {
public:
    SymbolSession();
    ~SymbolSession();
    SymbolSession(const SymbolSession&) = delete;
    SymbolSession& operator=(const SymbolSession&) = delete;

    // lookupAddress is the instruction to name: the address itself for an
    // interrupted instruction, one less than a return address for a caller (so
    // that a call at the end of a function is not taken for the next one).
    SymbolInfo lookup(std::uintptr_t lookupAddress);

private:
    void refreshModules();

    std::string debuginfoPath_;
    char* debuginfoPathPointer_ = nullptr;
    Dwfl_Callbacks callbacks_{};
    Dwfl* dwfl_ = nullptr;
    unsigned long long loadCount_ = 0;
    unsigned long long unloadCount_ = 0;
};

// The session shared by the descriptions of thrown exceptions, with its lock.
// It lives to the end of the process, so that a description read in a static
// destructor still finds it.
SymbolSession& sharedSymbolSession();
std::mutex& sharedSymbolSessionLock();

// The readable form of a symbol or type name; a name that is not mangled comes
// back unchanged.
std::string demangle(const char* name);

}  // namespace exceptionhandler::detail
