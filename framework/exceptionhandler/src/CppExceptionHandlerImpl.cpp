#include "CppExceptionHandlerImpl.h"

#include <execinfo.h>

#include "Modules.h"
#include "Symbols.h"

namespace exceptionhandler {

CppExceptionHandlerImpl::CppExceptionHandlerImpl(const std::wstring& typeName,
                                                 const std::wstring& message)
    : description_(detail::programBaseName() + L" caused a " + typeName + L"\ndescription: "
                   + message)
{
    // Taken right here, so the first frame is this constructor and the next
    // ones are create and its caller. A sanitizer build wraps backtrace in a
    // frame of its own, which is not part of the story.
    void* frames[kMaxStackFrames];
    const int count = ::backtrace(frames, kMaxStackFrames);
    int first = 0;
    while (first < count && !detail::isInThisLibrary(reinterpret_cast<std::uintptr_t>(frames[first]))) {
        ++first;
    }
    if (first == count) {
        first = 0;
    }
    returnAddresses_.reserve(static_cast<std::size_t>(count - first));
    for (int i = first; i < count; ++i) {
        returnAddresses_.push_back(reinterpret_cast<std::uintptr_t>(frames[i]));
    }
}

void CppExceptionHandlerImpl::symbolise()
{
    symbolised_ = true;
    lines_.reserve(returnAddresses_.size());
    std::lock_guard<std::mutex> lock(detail::sharedSymbolSessionLock());
    detail::SymbolSession& symbols = detail::sharedSymbolSession();
    for (const std::uintptr_t address : returnAddresses_) {
        WalkFrame frame;
        frame.programCounter = address;
        lines_.push_back(formatLine(frame, symbols));
    }
}

std::wstring CppExceptionHandlerImpl::getFirstCallStackLine()
{
    return getNextCallStackLine();
}

std::wstring CppExceptionHandlerImpl::getNextCallStackLine()
{
    if (!symbolised_) {
        symbolise();
    }
    if (cursor_ >= lines_.size()) {
        return {};
    }
    return lines_[cursor_++];
}

}  // namespace exceptionhandler
