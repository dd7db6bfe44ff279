#pragma once

// The drives the plug-in offers: removable volumes that take files, and the
// free space of a volume. The machine's mount table, devices and labels are
// read through platform/volumes, whose sources tests replace.

#include <string>
#include <vector>

#include "platform/volumes.h"

using MachinePaths = plat::fs::MachinePaths;
using plat::fs::volumeLabel;

// Mount points (each ending in "/") of mounted removable block devices that
// are mounted read-write and take a probe file, in mount-table order.
std::vector<std::wstring> writableRemovableDrives(const MachinePaths& paths);

// MiB free for this user on the volume of an existing path; 0 when unknown.
double freeSpaceMiB(const std::wstring& path);
