#pragma once

// The channel-labels file of a USB stick, "Tallowmere Ke channel labels.csv"
// at its root: a header line, then one line a channel, its name, user label
// and short user label, unquoted and separated by ",". The file is UTF-8
// without a byte-order mark, every line ended by CR LF. Reading takes a line
// as UTF-8 and, where it is no valid UTF-8, byte for byte as Latin-1 (files
// of older consoles); CR LF and LF both end a line, "," and ";" both
// separate fields, empty fields are dropped and only lines of three fields
// are taken. A line of 300 characters or more ends the reading. A label
// holding "," or ";" is written as it is and does not come back.
//
// Only the channels the export writes are ever changed: those with the
// function "Labels", a "Type" other than "Solo Bus" and no "Internal" or
// "Internal" 0. Main thread (the mixer's attributes).

#include <cstddef>
#include <string>
#include <string_view>

namespace mixer {
class Channel;
class Channels;
}  // namespace mixer

namespace showmanagement {

inline constexpr wchar_t kChannelLabelsFile[] = L"Tallowmere Ke channel labels.csv";
// A line as long as this, or longer, ends the reading.
inline constexpr std::size_t kLabelLineLimit = 300;

// Whether the export writes the channel (and the import may change it).
bool hasExportedLabels(mixer::Channel& channel);

// The whole file for the channels, in collection order.
std::string channelLabelsText(mixer::Channels& channels);

// The labels of the file's lines set on their channels; the number of
// channels whose lines were taken.
std::size_t applyChannelLabels(std::string_view text, mixer::Channels& channels);

}  // namespace showmanagement
