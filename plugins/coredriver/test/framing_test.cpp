/*
 * Feeds hand-made bytes to the message coding, the frame reader, the link's error texts and the
 * payload word view, without opening a socket. The reader gets its input through a callback, so a
 * test decides what every read returns: a queue of byte pieces, an end of stream or an error code.
 * Each readOnce call is checked for the step it reports, which makes the order of the calls in a
 * test the order in which the pieces are used up.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>

#include "coredriver/Framing.h"
#include "coredriver/NetworkError.h"

using namespace coredriver;

namespace {

// A stream that hands out its bytes in the pieces given, one piece per read.
class PieceStream {
 public:
  void add(std::vector<std::uint8_t> piece) { pieces_.push_back(std::move(piece)); }
  plat::IoResult read(std::span<std::uint8_t> room) {
    // No bytes together with EAGAIN means nothing has arrived yet; no bytes without an error would
    // mean the end of the stream.
    if (pieces_.empty()) return {0, EAGAIN};
    auto& piece = pieces_.front();
    // A piece longer than the room is handed out in part and its rest stays in front for the next
    // read.
    const std::size_t n = std::min(room.size(), piece.size());
    std::copy_n(piece.begin(), n, room.begin());
    piece.erase(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n));
    if (piece.empty()) pieces_.pop_front();
    return {n, 0};
  }
  FrameReader::Read reader() {
    // The callback keeps a pointer to this stream, so the stream must outlive every read made
    // through it.
    return [this](std::span<std::uint8_t> room) { return read(room); };
  }

 private:
  std::deque<std::vector<std::uint8_t>> pieces_;
};

}  // namespace

TEST(MessageHeaderCoding, BigEndianFieldsRoundTrip) {
  const Message message = makeMessage(kParameterId, 0x0102, std::vector<std::uint8_t>{9, 8, 7});
  // One zero byte, one byte of service, two of type and four of length come before the payload.
  // The two bytes of 0x0102 differ, so a swapped order would show.
  EXPECT_EQ(message, (Message{0, 3, 1, 2, 0, 0, 0, 3, 9, 8, 7}));
  const MessageHeader header = MessageHeader::decode(message.data());
  EXPECT_EQ(header.service, 3);
  EXPECT_EQ(header.type, 0x0102);
  EXPECT_EQ(header.length, 3U);
}

TEST(FrameReaderAssembly, HeaderAndPayloadInPiecesAndTheNextMessageLeftUnread) {
  PieceStream stream;
  Message first = makeMessage(kMeterId, 2, std::vector<std::uint8_t>{1, 2, 3, 4, 5});
  Message second = makeMessage(kMeterId, 7);
  // The cuts fall inside the 8-byte header (after 3), at its end, and inside the payload (after 2
  // of 5 bytes).
  stream.add({first.begin(), first.begin() + 3});
  stream.add({first.begin() + 3, first.begin() + 8});
  stream.add({first.begin() + 8, first.begin() + 10});
  // The rest of the payload and the whole next message in one piece.
  std::vector<std::uint8_t> joined(first.begin() + 10, first.end());
  joined.insert(joined.end(), second.begin(), second.end());
  stream.add(joined);

  FrameReader reader(64);
  EXPECT_EQ(reader.readOnce(stream.reader()), FrameReader::Step::partial);
  EXPECT_EQ(reader.readOnce(stream.reader()), FrameReader::Step::header);
  EXPECT_TRUE(reader.inPayload());
  EXPECT_EQ(reader.readOnce(stream.reader()), FrameReader::Step::partial);
  EXPECT_EQ(reader.readOnce(stream.reader()), FrameReader::Step::message);
  EXPECT_EQ(std::vector<std::uint8_t>(reader.payload().begin(), reader.payload().end()),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  // The empty message is handed on as soon as its header is there.
  EXPECT_EQ(reader.readOnce(stream.reader()), FrameReader::Step::message);
  EXPECT_EQ(reader.header().type, 7);
  EXPECT_TRUE(reader.payload().empty());
  EXPECT_EQ(reader.readOnce(stream.reader()), FrameReader::Step::wouldBlock);
}

// The reader's limit is 16 bytes of payload. The cases supply a header only, so a good one ends in
// the header step when a payload is still due and in the message step when its length is 0.
TEST(FrameReaderAssembly, BadHeadersAreRefusedBeforeAnyRoomIsTaken) {
  struct Case {
    Message header;
    FrameReader::Step step;
  };
  const Case cases[] = {
      {{0, 4, 0, 1, 0, 0, 0, 16}, FrameReader::Step::header},     // at the limit
      {{0, 4, 0, 1, 0, 0, 0, 17}, FrameReader::Step::badHeader},  // one beyond
      {{0, 4, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, FrameReader::Step::badHeader},
      {{1, 4, 0, 1, 0, 0, 0, 0}, FrameReader::Step::badHeader},   // leading byte
      {{0, 7, 0, 1, 0, 0, 0, 0}, FrameReader::Step::badHeader},   // no service 7
      {{0, 10, 0, 7, 0, 0, 0, 0}, FrameReader::Step::message},
  };
  for (const Case& c : cases) {
    PieceStream stream;
    stream.add(c.header);
    FrameReader reader(16);
    EXPECT_EQ(reader.readOnce(stream.reader()), c.step) << int(c.header[0]) << " " << int(c.header[1]);
  }
}

TEST(FrameReaderAssembly, EndOfStreamAndErrorsAreReported) {
  FrameReader reader(16);
  // The count is 0 in both reads; the error code alone separates a closed stream from a failed
  // one.
  EXPECT_EQ(reader.readOnce([](std::span<std::uint8_t>) { return plat::IoResult{0, 0}; }), FrameReader::Step::closed);
  EXPECT_EQ(reader.readOnce([](std::span<std::uint8_t>) { return plat::IoResult{0, ECONNRESET}; }),
            FrameReader::Step::readError);
  EXPECT_EQ(reader.error(), ECONNRESET);
}

TEST(NetworkErrorTexts, CodesAndTextsOfTheLink) {
  // The numbers in the texts are those of Winsock, whatever value the platform's errno has.
  EXPECT_EQ(NetworkExceptionImpl::describe(ECONNREFUSED), L"Connection refused, error code 10061");
  EXPECT_EQ(NetworkExceptionImpl::describe(ETIMEDOUT), L"Connection timed out, error code 10060");
  EXPECT_EQ(NetworkExceptionImpl::describe(ENOENT), L"Unknown network exception");
  EXPECT_EQ(socketErrorText(0), L"No error");
  EXPECT_FALSE(socketErrorText(0, true).has_value());  // the log searches from "Unknown" on
  EXPECT_EQ(socketErrorText(-1, true), L"Unknown");
  EXPECT_EQ(socketErrorText(6), L"Event object handle not valid");
  NetworkExceptionImpl exception(ECONNRESET);
  EXPECT_EQ(exception.getMessage(), L"Connection reset by peer, error code 10054");
}

TEST(PayloadWordsReading, MissingWordsReadZeroAndCountsAreHeldToThePayload) {
  // Seventeen bytes: the words 200, 256, 2 and 3, and one byte left over.
  const std::vector<std::uint8_t> payload = {0, 0, 0, 200, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 3, 9};
  const PayloadWords words(payload);
  EXPECT_EQ(words.size(), 4U);  // the odd byte is no word
  EXPECT_EQ(words[0], 200U);
  EXPECT_EQ(words[1], 256U);
  EXPECT_EQ(words[4], 0U);
  EXPECT_EQ(words[1000], 0U);
  // Three words follow the first, so a claim of 200 is cut to 3 and a claim of 2 stands; 28 or 9
  // goes beyond the payload and leaves a count of 0.
  EXPECT_EQ(words.boundedCount(200, 1, 1), 3U);  // the peer said 200 records of one word
  EXPECT_EQ(words.boundedCount(2, 1, 1), 2U);
  EXPECT_EQ(words.boundedCount(5, 1, 28), 0U);
  EXPECT_EQ(words.boundedCount(5, 9, 1), 0U);
}
