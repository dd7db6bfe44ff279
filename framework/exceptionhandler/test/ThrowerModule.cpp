// A loadable module that throws an exception described where it is raised.

#include <memory>
#include <typeinfo>

#include "ModuleError.h"

namespace ehtest {

class ModuleErrorImpl final : public ModuleError {
public:
    explicit ModuleErrorImpl(const wchar_t* message)
        : message_(message)
        , description_(exceptionhandler::ExceptionHandler::create(typeid(ModuleErrorImpl*), message_))
    {
    }

    const std::wstring& message() const override { return message_; }
    exceptionhandler::ExceptionHandler& description() const override { return *description_; }

private:
    // Must stay declared before the description, which is built from this member during
    // construction.
    std::wstring message_;
    // Shared ownership lets a copy of the exception refer to the same description.
    std::shared_ptr<exceptionhandler::ExceptionHandler> description_;
};

// Kept out of line so that the throw has a stack frame of its own, apart from the exported
// function's.
[[gnu::noinline]] void failInsideModule(const wchar_t* message)
{
    throw ModuleErrorImpl(message);
}

}  // namespace ehtest

extern "C" ZELK_EXPORT void throwFromModule(const wchar_t* message)
{
    ehtest::failInsideModule(message);
}
