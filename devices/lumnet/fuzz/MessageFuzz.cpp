// libFuzzer entry point: any bytes as one received message. A message that is
// read is written again, so both directions run over what the reader accepts.

#include <cstddef>
#include <cstdint>

#include "lumnet/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const lumnetlibrary::ReadResult read = lumnetlibrary::readMessage(lumnetlibrary::ReceivedBytes(data, size));
    if (read.message) {
        lumnetlibrary::Bytes again;
        read.message->write(again);
    }
    return 0;
}
