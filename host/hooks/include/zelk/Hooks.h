#pragma once

// The keyboard hook library the host loads from its program folder. Its two
// exports are looked up by name; nothing else of it is used.

#include <cstdint>

// From now on posts WM_KEYDOWN and WM_KEYUP thread messages (virtual-key code,
// key data) to the thread of that id for every key typed. False when no
// keyboard can be watched (the host then runs without typed commands).
using InstallKeyboardHookFunction = bool (*)(std::uint32_t threadId);
// Stops the posts and gives the keyboard back as it was.
using UninstallKeyboardHookFunction = void (*)();
