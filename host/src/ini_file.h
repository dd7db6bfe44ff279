#pragma once

// Zelk.ini and ZelkRW.ini: 8-bit lines of key "=" value. Only three keys
// matter; they are compared without regard to case.

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

struct IniValues {
    std::wstring productName;
    std::wstring platformVersion;
    std::wstring dspConfig;
};

// Applies the lines of an ini file's bytes to values: a later line for a key
// replaces the earlier value, a line that does not split into exactly a key
// and a value is ignored. A line of more than 99 characters is cut to 99 and
// ends the reading, as the file was always read through a 100-byte buffer.
void applyIniText(std::string_view bytes, IniValues& values);

// The text written to ZelkRW.ini for the DSP configuration selection; empty
// for a selection that names no configuration.
std::string rwIniText(std::int32_t dspConfigSelection);

}  // namespace host
