#include "ini_file.h"

#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace host {
namespace {

constexpr std::size_t kMaxLine = 99;

// Pieces between runs of '='; empty pieces never occur.
std::vector<std::wstring> splitAtEquals(const std::wstring& line) {
    std::vector<std::wstring> parts;
    std::size_t pos = line.find_first_not_of(L'=');
    while (pos != std::wstring::npos) {
        const std::size_t end = line.find(L'=', pos);
        parts.push_back(line.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos));
        pos = end == std::wstring::npos ? end : line.find_first_not_of(L'=', end);
    }
    return parts;
}

void applyLine(std::string_view bytes, IniValues& values) {
    const std::vector<std::wstring> parts = splitAtEquals(plat::widenBytes(bytes));
    if (parts.size() != 2) {
        return;
    }
    if (plat::equalsIgnoreAsciiCase(parts[0], L"ProductName")) {
        values.productName = parts[1];
    } else if (plat::equalsIgnoreAsciiCase(parts[0], L"PlatformVersion")) {
        values.platformVersion = parts[1];
    } else if (plat::equalsIgnoreAsciiCase(parts[0], L"DSPConfig")) {
        values.dspConfig = parts[1];
    }
}

}  // namespace

void applyIniText(std::string_view bytes, IniValues& values) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(pos, end - pos);
        // Text mode on the consoles turned CR LF into one line end; files
        // copied from there keep the CR here.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.size() > kMaxLine) {
            applyLine(line.substr(0, kMaxLine), values);
            return;
        }
        applyLine(line, values);
        pos = end + 1;
    }
}

std::string rwIniText(std::int32_t dspConfigSelection) {
    if (dspConfigSelection == 0) {
        return "DSPConfig=128ch48kHz\n";
    }
    if (dspConfigSelection == 1) {
        return "DSPConfig=64ch96kHz\n";
    }
    return {};
}

}  // namespace host
