#pragma once

#include <dlfcn.h>

#include <string>
#include <vector>

#include "exceptionhandler/ExceptionHandler.h"

namespace ehtest {

// Every call-stack line of a description, taken the way a report takes them.
std::vector<std::wstring> callStack(exceptionhandler::ExceptionHandler& description);

// The index of the first line that holds the text, or -1.
int findLine(const std::vector<std::wstring>& lines, const std::wstring& text);

// The full path of this test program, as descriptions name it.
std::wstring testProgramPath();

// The file name of this test program, with which descriptions begin.
std::wstring testProgramName();

// Closes a library opened with dlopen, for a std::unique_ptr that holds it.
struct LibraryCloser {
    void operator()(void* library) const { ::dlclose(library); }
};

}  // namespace ehtest
