#include "command_line.h"

#include <array>

#include "zelkhost/ModelWord.h"

#include "platform/text.h"

namespace host {
namespace {

struct Word {
    std::wstring_view word;
    std::wstring_view value;
};

constexpr std::array<Word, 12> kModels{{
    {L"ke1", L"Ke1"},
    {L"ke1k", L"Ke1k"},
    {L"ta2", L"Ta2"},
    {L"ru2r", L"Ru2r"},
    {L"de2d", L"De2d"},
    {L"ke3k", L"Ke3k"},
    {L"zo4", L"Zo4"},
    {L"ze4v", L"Ze4v"},
    {L"ke5k", L"Ke5k"},
    {L"di6", L"Di6"},
    {L"ta6r", L"Ta6r"},
    {L"ke7k", L"Ke7k"},
}};

void applySwitch(std::wstring_view name, CommandLine& line) {
    if (name == L"selftest") {
        line.mode = ModeSelfTest;
    } else if (name == L"splash") {
        line.mode = ModeSplash;
    } else if (name == L"pluginswindow") {
        line.mode = ModePluginsWindow;
    } else if (name == L"hibernate") {
        line.mode = ModeHibernate;
    }
}

void applyWord(std::wstring_view word, CommandLine& line) {
    if (word.front() == L'/' || word.front() == L'-') {
        applySwitch(word.substr(1), line);
        return;
    }
    if (std::wstring product = zelkhost::productOfModelWord(word); !product.empty()) {
        line.product = std::move(product);
        return;
    }
    if (word.size() == 2 && word[0] == L'l' && word[1] >= L'0' && word[1] <= L'3') {
        line.capacity = std::wstring(1, word[1]);
    }
}

}  // namespace

CommandLine parseCommandLine(std::wstring_view argsAfterProgram) {
    const std::wstring lowered = plat::asciiLower(argsAfterProgram);
    CommandLine line;
    std::size_t pos = 0;
    while (pos < lowered.size()) {
        const std::size_t start = lowered.find_first_not_of(L' ', pos);
        if (start == std::wstring::npos) {
            break;
        }
        std::size_t end = lowered.find(L' ', start);
        if (end == std::wstring::npos) {
            end = lowered.size();
        }
        applyWord(std::wstring_view(lowered).substr(start, end - start), line);
        pos = end;
    }
    return line;
}

std::int32_t startModeOf(std::int32_t mode) {
    if (mode == ModeSplash) {
        return 0;
    }
    return mode == ModeHibernate ? 1 : 2;
}

}  // namespace host

std::wstring zelkhost::productOfModelWord(std::wstring_view word) {
    const std::wstring lowered = plat::asciiLower(word);
    for (const host::Word& model : host::kModels) {
        if (lowered == model.word) {
            return std::wstring(model.value);
        }
    }
    return {};
}
