// Symbol files kept apart from their module are found in the program's
// "debuginfo" folder and in the fixed folder on drive C.

#include "exceptionhandler/ExceptionHandler.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/text.h"
#include "zelk_test_env.h"

#if defined(__x86_64__)

namespace {

namespace fs = std::filesystem;

// The first call-stack line of a fault inside the stripped module.
std::wstring lineInStrippedModule()
{
  // The library stays loaded until this function returns, so the call-stack line is made while the
  // module's addresses are still mapped.
  std::unique_ptr<void, ehtest::LibraryCloser> library(::dlopen(zelktest::declared("ZELK_STRIPPED_MODULE"), RTLD_NOW));
  if (!library) {
    return L"module not loaded";
    }
    void* function = ::dlsym(library.get(), "scaleInStrippedModule");
    // No fault really happens: the signal context is all zero except for the instruction pointer,
    // which is set four bytes past the function's entry and so points into the module.
    ucontext_t context{};
    context.uc_mcontext.gregs[REG_RIP] = reinterpret_cast<greg_t>(function) + 4;
    siginfo_t info{};
    info.si_code = SEGV_MAPERR;
    return exceptionhandler::ExceptionHandler::create(SIGSEGV, info, context)->getFirstCallStackLine();
}

enum class Place { Nowhere, ProgramFolder, DriveC };

// Puts the symbol file where the case wants it and takes it away again.
class PlacedSymbolFile {
public:
    // Nowhere leaves the folder empty, which makes both the copy here and the removal in the
    // destructor do nothing.
    explicit PlacedSymbolFile(Place place)
    {
        const fs::path drive = fs::path(testing::TempDir()) / "exceptionhandler-drive-c";
        if (place == Place::ProgramFolder) {
            folder_ = fs::path(plat::toUtf8(ehtest::testProgramPath())).parent_path() / "debuginfo";
        } else if (place == Place::DriveC) {
            folder_ = drive / "Zelk" / "debuginfo";
            ::setenv("ZELK_DRIVE_C", drive.c_str(), 1);
        }
        if (!folder_.empty()) {
            fs::create_directories(folder_);
            // Overwriting lets the case run even when an earlier run left its copy behind.
            fs::copy_file(zelktest::declared("ZELK_SYMBOL_FILE"),
                          folder_ / fs::path(zelktest::declared("ZELK_SYMBOL_FILE")).filename(),
                          fs::copy_options::overwrite_existing);
        }
    }

    ~PlacedSymbolFile()
    {
        if (!folder_.empty()) {
          // The file has to go first, because remove deletes only an empty directory. With the
          // error code, a folder that still holds other files stays and nothing is thrown from the
          // destructor.
          fs::remove(folder_ / fs::path(zelktest::declared("ZELK_SYMBOL_FILE")).filename());
          std::error_code keepNonEmpty;
          fs::remove(folder_, keepNonEmpty);
        }
        ::unsetenv("ZELK_DRIVE_C");
    }

private:
    fs::path folder_;
};

TEST(SymbolFiles, FoundInTheSearchPathOnly)
{
    const struct {
        Place place;
        const char* what;
        bool hasLine;
    } cases[] = {
        {Place::Nowhere, "no symbol file", false},
        {Place::ProgramFolder, "program folder", true},
        {Place::DriveC, "drive C", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Placed before the line is made and removed at the end of each pass, so one case's symbol
        // file cannot satisfy the next.
        PlacedSymbolFile placed(c.place);
        const std::wstring line = lineInStrippedModule();
        // The function name is expected in all three cases, even without a symbol file; only the
        // source file and line number depend on finding one.
        EXPECT_NE(line.find(L" scaleInStrippedModule"), std::wstring::npos) << plat::toUtf8(line);
        EXPECT_EQ(line.find(L"SymbolFileModule.cpp Line ") != std::wstring::npos, c.hasLine)
            << plat::toUtf8(line);
    }
}

}  // namespace

#endif
