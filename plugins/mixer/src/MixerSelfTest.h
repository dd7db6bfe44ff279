#pragma once

// The mixer's self tests. Each builds a mixer tree of its own and destroys it
// at the end, so a run leaves the plug-in's tree as it was.

namespace zelk {
class SelfTest;
}

namespace mixer {

// Adding channels to a collection and finding them by name.
void testChannels(zelk::SelfTest& output);
// A channel, function and parameter with typed attributes: counts, order,
// typed reads and sets, and reads and sets of the wrong type.
void testParameter(zelk::SelfTest& output);

}  // namespace mixer
