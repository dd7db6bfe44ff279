#pragma once

// The model word of StartZelk's command line ("ke1", "ke1k", ... in any
// case), for every program that takes one.

#include <string>
#include <string_view>

namespace zelkhost {

// The product name of a model word ("Ke1" for "ke1" or "KE1"); empty for a
// word that names no model.
std::wstring productOfModelWord(std::wstring_view word);

}  // namespace zelkhost
