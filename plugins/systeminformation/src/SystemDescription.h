#pragma once

// What the console is, written once at start into "System Information":
// "OS Information", "Version Information", "Product Information" and, in the
// normal start mode, "DSP Capacity Level" of "Core". Main thread only.

#include <string>

namespace zelk {
class Plugins;
}
namespace status {
class Category;
}

namespace systeminformation {

// The first "=" separated pair of the text whose key is "RunTimeOEMRev" (any
// case): its value, untrimmed; empty when no line has one.
std::wstring runTimeOEMRev(const std::string& text);
// The name of the first entry "?.?.?.?" of C:\, else the revision of
// C:\WERUNTIME.INI, else empty.
std::wstring readPlatformVersion();

void publishSystemDescription(zelk::Plugins& host, status::Category& information);

}  // namespace systeminformation
