#pragma once

// The exception a test module throws across its boundary: the test program
// catches it by this interface and reads the description the module made.

#include <string>

#include "exceptionhandler/ExceptionHandler.h"
#include "platform/api.h"

namespace ehtest {

class ZELK_EXPORT ModuleError {
public:
    virtual ~ModuleError() = default;
    virtual const std::wstring& message() const = 0;
    virtual exceptionhandler::ExceptionHandler& description() const = 0;
};

// The module's export "throwFromModule": throws a ModuleError with the message.
using ThrowFromModule = void (*)(const wchar_t* message);

}  // namespace ehtest
