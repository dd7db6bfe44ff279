/*
 * Turns a thrown exception or a fatal signal into the matching concrete description, which the
 * caller then owns through the base class. The exception's type name is demangled and widened
 * first; the signal's data is passed on as it came. The symbol search path is pure text work that
 * looks at no folder.
 */
#include "exceptionhandler/ExceptionHandler.h"

#include "CppExceptionHandlerImpl.h"
#include "StructuredExceptionHandlerImpl.h"
#include "Symbols.h"
#include "platform/text.h"

namespace exceptionhandler {

ExceptionHandler::~ExceptionHandler() = default;

std::unique_ptr<ExceptionHandler> ExceptionHandler::create(const std::type_info& type,
                                                           const std::wstring& message)
{
    // Constructed with new here rather than through a helper, so that the
    // captured stack goes straight from the constructor to this function.
    return std::unique_ptr<ExceptionHandler>(
        new CppExceptionHandlerImpl(plat::fromUtf8(detail::demangle(type.name())), message));
}

std::unique_ptr<ExceptionHandler> ExceptionHandler::create(int signalNumber, const siginfo_t& info,
                                                           const ucontext_t& context)
{
    return std::unique_ptr<ExceptionHandler>(
        new StructuredExceptionHandlerImpl(signalNumber, info, context));
}

std::wstring symbolSearchPath(const std::wstring& programFile)
{
    const std::size_t slash = programFile.find_last_of(L"\\/");
    // Without a slash the folder is empty and the result starts with "\debuginfo"; "d:/app/run"
    // gives "d:/app\debuginfo;c:\Zelk\debuginfo".
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : programFile.substr(0, slash);
    return folder + L"\\debuginfo;c:\\Zelk\\debuginfo";
}

}  // namespace exceptionhandler
