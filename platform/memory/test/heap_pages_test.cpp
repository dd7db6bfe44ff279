#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/heap_pages.h"
#include "platform/process.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZELK_OWN_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZELK_OWN_MALLOC 1
#endif
#endif

namespace {

// A sanitizer's allocator replaces the C library's, which the tunable tells.
#if defined(ZELK_OWN_MALLOC)
constexpr bool kCLibraryHeap = false;
#else
constexpr bool kCLibraryHeap = true;
#endif

// When a new start is wanted, and with what.
TEST(HeapPages, TunablesForANewStart) {
    struct Case {
        const char* tunables;
        const char* setting;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {nullptr, "always [madvise] never", "glibc.malloc.hugetlb=1"},
        {"", "always [madvise] never", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.check=3", "always [madvise] never\n", "glibc.malloc.hugetlb=1:glibc.malloc.check=3"},
        // The user's own choice stands, whatever it is and wherever it stands.
        {"glibc.malloc.hugetlb=0", "always [madvise] never", std::nullopt},
        {"glibc.malloc.check=3:glibc.malloc.hugetlb=2", "always [madvise] never", std::nullopt},
        // A longer name that begins the same is another tunable.
        {"glibc.malloc.hugetlbx=0", "always [madvise] never", "glibc.malloc.hugetlb=1:glibc.malloc.hugetlbx=0"},
        // Huge pages for all memory, for none, or a system without them: nothing to ask.
        {nullptr, "[always] madvise never", std::nullopt},
        {nullptr, "always madvise [never]", std::nullopt},
        {nullptr, "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::heapHugePageTunables(c.tunables, c.setting), c.expected)
            << (c.tunables ? c.tunables : "(unset)") << " / " << c.setting;
    }
}

std::string fileText(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The flags of the heap's mappings ("hg": advised for huge pages), one line each.
std::string heapFlags() {
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    std::string flags;
    bool inHeap = false;
    while (std::getline(maps, line)) {
        if (line.find("[heap]") != std::string::npos) {
            inHeap = true;
        } else if (inHeap && line.rfind("VmFlags:", 0) == 0) {
            flags += line + "\n";
            inHeap = false;
        }
    }
    return flags;
}

// The environment the process image was started with (the restart's, not
// what setenv made of it since): its GLIBC_TUNABLES. The C library may have
// cut it short at its first ':' while reading it, so only its beginning
// tells.
std::string startedWithTunables() {
    const std::string environment = fileText("/proc/self/environ");
    for (std::size_t at = 0; at < environment.size();) {
        const std::size_t end = std::min(environment.find('\0', at), environment.size());
        const std::string entry = environment.substr(at, end - at);
        if (entry.rfind("GLIBC_TUNABLES=", 0) == 0) {
            return entry.substr(15);
        }
        at = end + 1;
    }
    return "(unset)";
}

// The child (this test run again) makes its heap grow, then reports the
// tunables its image was started with, whether its heap was advised and what
// its environment holds: the restart's own marker gone, GLIBC_TUNABLES as the
// parent set it.
TEST(HeapPages, AProgramStartedAgainHasItsHeapAdvisedAndTheEnvironmentItWasGiven) {
    if (std::getenv("ZELK_HEAP_TEST_CHILD") != nullptr) {
        plat::adviseHeapHugePages();
        std::vector<void*> blocks;
        for (int i = 0; i < 4096; ++i) {
            blocks.push_back(std::malloc(4000));  // below the size glibc maps on its own
        }
        const char* tunables = std::getenv("GLIBC_TUNABLES");
        std::printf("restarted=%d, advised=%d marker=%d tunables=%s\n",
                    startedWithTunables().rfind("glibc.malloc.hugetlb=1", 0) == 0,
                    heapFlags().find(" hg") != std::string::npos, std::getenv("ZELK_TUNABLES_BEFORE") != nullptr,
                    tunables ? tunables : "(unset)");
        for (void* block : blocks) {
            std::free(block);
        }
        return;
    }
    const std::string setting = fileText("/sys/kernel/mm/transparent_hugepage/enabled");
    const bool onAdvice = setting.find("[madvise]") != std::string::npos;
    const std::wstring self = std::filesystem::read_symlink("/proc/self/exe").wstring();
    struct Case {
        const char* tunables;  // as the parent sets them
        bool restarts;         // on a system that gives huge pages on advice
    };
    const Case cases[] = {{nullptr, true}, {"glibc.malloc.check=0", true}, {"glibc.malloc.hugetlb=0", false}};
    for (const Case& c : cases) {
        if (c.tunables != nullptr) {
            ::setenv("GLIBC_TUNABLES", c.tunables, 1);
        } else {
            ::unsetenv("GLIBC_TUNABLES");
        }
        ::setenv("ZELK_HEAP_TEST_CHILD", "1", 1);
        std::string output;
        const plat::RunResult result = plat::runWithOutput(
            self, {L"--gtest_filter=HeapPages.AProgramStartedAgain*"},
            [&output](std::string_view text) { output += text; }, 60000);
        ::unsetenv("ZELK_HEAP_TEST_CHILD");
        ::unsetenv("GLIBC_TUNABLES");
        EXPECT_EQ(result.exitStatus, 0) << output;
        const bool restarted = onAdvice && c.restarts;
        const std::string given = c.tunables ? c.tunables : "(unset)";
        std::string expected = "restarted=" + std::to_string(int{restarted}) + ", ";
        if (kCLibraryHeap) {
            expected += "advised=" + std::to_string(int{restarted}) + " ";
        }
        expected += "marker=0 tunables=" + given + "\n";
        if (!kCLibraryHeap) {
            // What the heap's advice would have said is left out.
            const std::size_t advised = output.find("advised=");
            if (advised != std::string::npos) {
                output.erase(advised, 10);
            }
        }
        EXPECT_NE(output.find(expected), std::string::npos) << "expected " << expected << "in\n" << output;
    }
}

}  // namespace
