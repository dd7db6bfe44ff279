/*
 * Turns a description's call stack into a list that tests can search, and reads the running
 * program's own path from the proc file system.
 */
#include "TestSupport.h"

#include <unistd.h>

#include "platform/text.h"

namespace ehtest {

std::vector<std::wstring> callStack(exceptionhandler::ExceptionHandler& description)
{
    std::vector<std::wstring> lines;
    // Asking for the first line starts the walk, and an empty line ends it.
    for (std::wstring line = description.getFirstCallStackLine(); !line.empty();
         line = description.getNextCallStackLine()) {
        lines.push_back(line);
    }
    return lines;
}

int findLine(const std::vector<std::wstring>& lines, const std::wstring& text)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::wstring::npos) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::wstring testProgramPath()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminating null, so the length bounds the text; a failure gives an empty
    // path.
    return plat::fromUtf8(std::string(path, length > 0 ? static_cast<std::size_t>(length) : 0));
}

std::wstring testProgramName()
{
    const std::wstring path = testProgramPath();
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    return path.substr(path.find_last_of(L'/') + 1);
}

}  // namespace ehtest
