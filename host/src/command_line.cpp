/*
 * Splits the argument text at blanks and folds each word into a CommandLine. parseCommandLine
 * hands every word, in lower case, to applyWord, which tries it as a switch, then as a model, then
 * as a capacity level; a word that fits none of these ends up in the ignored list. Accepted words
 * write straight into the result, so the last of a kind wins. The model table also answers
 * productOfModelWord, which lives in the namespace zelkhost.
 */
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

// The first column has to stay in lower case, because productOfModelWord compares it with a
// lowered word: "KE1K" becomes "ke1k" and yields "Ke1k".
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

bool applySwitch(std::wstring_view name, CommandLine& line) {
    if (name == L"selftest") {
        line.mode = ModeSelfTest;
    } else if (name == L"splash") {
        line.mode = ModeSplash;
    } else if (name == L"pluginswindow") {
        line.mode = ModePluginsWindow;
    } else if (name == L"hibernate") {
        line.mode = ModeHibernate;
    } else if (name == L"help" || name == L"-help" || name == L"?" || name == L"h") {
        // The caller has cut off one leading sign, so "--help" arrives as "-help". The mode is
        // left alone, so a mode switch beside it still counts.
        line.help = true;
    } else {
        return false;
    }
    return true;
}

// False for a word that means nothing here.
bool applyWord(std::wstring_view word, CommandLine& line) {
    // The parser never passes an empty word, so front() is valid. A lone "/" gives an empty switch
    // name, which applySwitch refuses.
    if (word.front() == L'/' || word.front() == L'-') {
        return applySwitch(word.substr(1), line);
    }
    if (std::wstring product = zelkhost::productOfModelWord(word); !product.empty()) {
        line.product = std::move(product);
        return true;
    }
    // "l2" stores "2", while "l4" and "l10" fall through and are ignored.
    if (word.size() == 2 && word[0] == L'l' && word[1] >= L'0' && word[1] <= L'3') {
        line.capacity = std::wstring(1, word[1]);
        return true;
    }
    return false;
}

}  // namespace

CommandLine parseCommandLine(std::wstring_view argsAfterProgram) {
    CommandLine line;
    std::size_t pos = 0;
    while (pos < argsAfterProgram.size()) {
        const std::size_t start = argsAfterProgram.find_first_not_of(L' ', pos);
        if (start == std::wstring_view::npos) {
            break;
        }
        // For "/splash  KE1K" the first word spans 0 to 7; the next search starts at 7, skips both
        // blanks and takes 9 to 13, the end of the text.
        std::size_t end = argsAfterProgram.find(L' ', start);
        if (end == std::wstring_view::npos) {
            end = argsAfterProgram.size();
        }
        const std::wstring_view word = argsAfterProgram.substr(start, end - start);
        if (!applyWord(plat::asciiLower(word), line)) {
            // The word is kept as typed, not in the lower case it was matched in.
            line.ignored.emplace_back(word);
        }
        pos = end;
    }
    return line;
}

// The model line repeats the words of kModels by hand, so a new model has to be added in both
// places.
std::wstring usageText() {
    return L"usage: StartZelk [WORD]...\n"
           L"Starts the console's control software: the plug-ins of bin_release/ beside the program,\n"
           L"on the configuration tree system/ beside it.\n"
           L"Words, in any case (a later one overrides an earlier one; any other word is ignored):\n"
           L"  ke1 ke1k ta2 ru2r de2d ke3k zo4 ze4v ke5k di6 ta6r ke7k\n"
           L"                  the model (Di6 when none is named; a ProductName line of Zelk.ini wins)\n"
           L"  l0 l1 l2 l3     the DSP capacity level of a start without a switch (l0 when none is named)\n"
           L"  /splash         start as a console starts (its data on the drive D:)\n"
           L"  /pluginswindow  the plug-ins window: each plug-in's state and load time, its self test\n"
           L"  /hibernate      the start after a system update, with the hibernation manager\n"
           L"  /selftest       load nothing and end at once with 0\n"
           L"  /help           this text\n"
           L"A switch begins with \"/\" or \"-\". Without a switch, on a PC, it is the offline editor.\n"
           L"It stops on EXITZELK typed into its terminal, its input or one of its windows, on Ctrl-C\n"
           L"or on SIGTERM. Exit codes: 0 a normal end, 2 SHUTDOWN, 3 LOADDLTEST, 1 a failure.\n";
}

// The plug-ins window, the default and the self test all report 2.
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
