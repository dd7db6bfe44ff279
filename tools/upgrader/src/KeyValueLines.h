#pragma once

// The "key=value" lines of the console's settings file and of the
// upgrader's own settings file.

#include <functional>
#include <string>

// Calls the function for every line with exactly two non-empty parts around
// "=" (the line widened byte by byte and trimmed of spaces at both ends;
// blank lines and lines beginning with ";" or "#" are skipped). Blanks around
// "=" stay part of key and value. False when the file cannot be read.
bool readKeyValueLines(const std::wstring& path,
                       const std::function<void(const std::wstring& key, const std::wstring& value)>& apply);
