#pragma once

// Detects messages that outlive their target. Every message reads its number
// from one process-wide counter when it is made and is counted in flight
// (itself, or through the batch that carries it) until it is deleted;
// retirements step the counter. A target that is destroyed while messages are in
// flight records the counter's value at that moment; a message made before
// then for that target is dropped instead of run. With no message in flight
// nothing is recorded, and the table is emptied as soon as none is left, so a
// message runs after one atomic read while no target has been retired.
//
// Most targets never had a message: a table of counters by the target's
// address (several targets share one) holds how many messages exist for the
// targets of each counter, and a target whose counter is zero is retired
// without the lock or the table.
//
// A target at the same address made later gets messages with higher numbers,
// so reuse of an address never drops a message meant for the new object.

#include <cstdint>

namespace zelk::async {

class Message;

// The number a message made now takes (Message's constructor).
std::uint64_t currentSequence();
// A message counts itself in flight before it is posted on its own or waits,
// and out when it is deleted; a batch counts for the messages it carries.
void enterFlight();
void leaveFlight(std::uint64_t messages);
// How many messages may be alive now (at least those that are).
std::uint64_t messagesInFlight();

// Every message counts itself under its target from its making to its
// deletion (Message's constructor and destructor), so a retirement of a
// target no message is alive for records nothing.
void messageMade(const void* target);
void messageGone(const void* target);

// Records that the object at target is gone.
void retireTarget(const void* target);

// Whether the message's target was retired after the message was made.
bool outlivedTarget(const Message& message);

// Empties the table when no message is in flight any more.
void tidyRetired();

}  // namespace zelk::async
