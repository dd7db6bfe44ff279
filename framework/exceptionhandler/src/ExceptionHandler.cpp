#include "exceptionhandler/ExceptionHandler.h"

namespace exceptionhandler {

ExceptionHandler::~ExceptionHandler() = default;

namespace {

class EmptyDescription final : public ExceptionHandler {
public:
    std::wstring getFirstCallStackLine() override { return {}; }
    std::wstring getNextCallStackLine() override { return {}; }
    std::wstring getDescription() const override { return {}; }
    const std::vector<LoadedModule>& getModules() const override { return modules_; }

private:
    std::vector<LoadedModule> modules_;
};

}  // namespace

std::unique_ptr<ExceptionHandler> ExceptionHandler::create(const std::type_info&, const std::wstring&)
{
    return std::make_unique<EmptyDescription>();
}

std::unique_ptr<ExceptionHandler> ExceptionHandler::create(int, const siginfo_t&, const ucontext_t&)
{
    return std::make_unique<EmptyDescription>();
}

}  // namespace exceptionhandler
