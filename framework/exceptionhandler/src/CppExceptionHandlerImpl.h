#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ExceptionHandlerImpl.h"

namespace exceptionhandler {

// The description of a thrown exception. The stack is taken in the
// constructor, on the thread that creates the exception; its lines are
// symbolised when the first one is asked for, so that throwing stays cheap
// for the many exceptions that are caught and never shown.
class CppExceptionHandlerImpl final : public ExceptionHandlerImpl {
public:
    // typeName is the readable name of the exception's type.
    CppExceptionHandlerImpl(const std::wstring& typeName, const std::wstring& message);

    std::wstring getFirstCallStackLine() override;
    std::wstring getNextCallStackLine() override;
    std::wstring getDescription() const override { return description_; }

private:
    void symbolise();

    std::vector<std::wstring> lines_;
    std::wstring description_;
    std::uint32_t cursor_ = 0;
    std::vector<std::uintptr_t> returnAddresses_;
    bool symbolised_ = false;
};

}  // namespace exceptionhandler
