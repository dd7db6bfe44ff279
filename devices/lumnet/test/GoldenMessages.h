#pragma once

// One message of every class, built for sending with values in every field,
// shared by the read-back, hostile-input and mutation tests.

#include <memory>
#include <string>
#include <vector>

#include "lumnet/Messages.h"

namespace lumnettest {

struct GoldenMessage {
    std::string name;
    std::unique_ptr<lumnetlibrary::LumnetMessage> message;
};

std::vector<GoldenMessage> goldenMessages();

// The bytes of the message with its sequence number cleared, so two writes compare equal.
lumnetlibrary::Bytes stableBytes(const lumnetlibrary::LumnetMessage& message);

}  // namespace lumnettest
