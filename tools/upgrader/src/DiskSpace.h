#pragma once

// Room on the volume a file goes to. What a run writes (files taken out of a
// package, copies) is checked against the free space of its target before
// the first byte, and a write that still finds the volume full ends with the
// same failure: deskupdater::NoSpaceException "not enough space on <volume>".

#include <cstdint>
#include <string>

namespace diskspace {

// The volume's name for the user: the drive ("D:") of a path in drive form,
// else the folder the file system holding the path is mounted on.
std::wstring volumeName(const std::wstring& path);
// Throws the failure unless the volume that will hold the path (made with
// its missing parents later) has the bytes free.
void require(const std::wstring& path, std::uint64_t bytes);
// Whether a system error code means the volume is full.
bool meansFull(int error);
// The failure for the path's volume.
[[noreturn]] void full(const std::wstring& path);

}  // namespace diskspace
