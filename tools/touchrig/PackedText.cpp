/*
 * Compresses bytes into a single raw DEFLATE block with fixed Huffman codes and writes the result
 * as Base64. Deflate goes through the input once, looks up earlier places with the same three-byte
 * hash and emits either a literal or a length and distance. Its hash chains are local to the call,
 * so calls share no state. BitWriter packs codes and extra bits into bytes and is finished once,
 * after the end-of-block symbol.
 */
#include "tools/touchrig/PackedText.h"

#include <array>
#include <cstdint>
#include <vector>

namespace touchrig {
namespace {

// The window and match lengths are the format's limits; a longer match or distance would have no
// code in the tables below.
constexpr size_t kWindow = 32768;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 258;
constexpr size_t kHashBits = 15;
// Enough of a hash chain for text that repeats itself closely; longer searches gain little.
constexpr int kChainLimit = 48;

constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                    4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                    9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bits go out least significant first; Huffman codes most significant first.
class BitWriter {
 public:
  void Bits(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1u);
  }
  void Code(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1u);
  }
  // The fixed literal/length code.
  void Symbol(uint32_t symbol) {
    // Literal 65 becomes 0x71 in 8 bits, literal 200 becomes 0x1C8 in 9, and the end of block,
    // 256, seven zero bits.
    if (symbol < 144) return Code(0x30 + symbol, 8);
    if (symbol < 256) return Code(0x190 + symbol - 144, 9);
    if (symbol < 280) return Code(symbol - 256, 7);
    Code(0xC0 + symbol - 280, 8);
  }
  std::string Finish() {
    // The unused high bits of a last, partly filled byte are zero, as current_ is cleared after
    // each full one.
    if (used_) out_ += static_cast<char>(current_);
    return std::move(out_);
  }

 private:
  void Bit(uint32_t bit) {
    current_ = static_cast<uint8_t>(current_ | (bit << used_));
    if (++used_ == 8) {
      out_ += static_cast<char>(current_);
      current_ = 0;
      used_ = 0;
    }
  }
  std::string out_;
  uint8_t current_ = 0;
  int used_ = 0;
};

// The index of the last base not above the value. The bases must ascend and the value be at least
// the first, or the caller's subtraction for the extra bits would wrap.
template <size_t N, class T>
size_t CodeOf(const std::array<T, N>& bases, size_t value) {
  size_t code = 0;
  while (code + 1 < N && bases[code + 1] <= value) ++code;
  return code;
}

// Reads three bytes, so callers first check that many are left. Different triples can share a
// hash, which is why the search compares the bytes themselves.
uint32_t Hash(const unsigned char* p) {
  return ((uint32_t{p[0]} << 10) ^ (uint32_t{p[1]} << 5) ^ p[2]) & ((1u << kHashBits) - 1);
}

}  // namespace

std::string PackedText::Deflate(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  // head holds the newest position for each hash, previous the one before it with the same hash,
  // in a ring indexed by position; -1 ends a chain.
  std::vector<int64_t> head(size_t{1} << kHashBits, -1);
  std::vector<int64_t> previous(kWindow, -1);
  BitWriter out;
  out.Bits(1, 1);  // the last block
  out.Bits(1, 2);  // fixed codes
  const auto insert = [&](size_t at) {
    if (at + kMinMatch > size) return;
    const uint32_t hash = Hash(data + at);
    previous[at % kWindow] = head[hash];
    head[hash] = static_cast<int64_t>(at);
  };
  size_t at = 0;
  while (at < size) {
    size_t bestLength = 0;
    size_t bestDistance = 0;
    if (at + kMinMatch <= size) {
      int64_t candidate = head[Hash(data + at)];
      const size_t longest = std::min(kMaxMatch, size - at);
      for (int tries = 0; candidate >= 0 && tries < kChainLimit; ++tries) {
        const size_t from = static_cast<size_t>(candidate);
        // Chains lead to older positions, so the rest would be too far as well. Within this
        // distance the ring slot of `from` has not yet been reused.
        if (at - from > kWindow - 1) break;
        // A match may run into the bytes being encoded: "aaaa" becomes one literal and a match of
        // length 3 at distance 1.
        size_t length = 0;
        while (length < longest && data[from + length] == data[at + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestDistance = at - from;
          if (length == longest) break;
        }
        const int64_t next = previous[from % kWindow];
        if (next >= candidate) break;
        candidate = next;
      }
    }
    if (bestLength >= kMinMatch) {
      // Length 20 has base 19 at index 12: symbol 269, then the remainder 1 in two extra bits.
      // Distance 100 has base 97 at index 13: code 13, then 3 in five bits.
      const size_t lengthCode = CodeOf(kLengthBase, bestLength);
      out.Symbol(static_cast<uint32_t>(257 + lengthCode));
      out.Bits(static_cast<uint32_t>(bestLength - kLengthBase[lengthCode]),
               kLengthExtra[lengthCode]);
      const size_t distanceCode = CodeOf(kDistanceBase, bestDistance);
      out.Code(static_cast<uint32_t>(distanceCode), 5);
      out.Bits(static_cast<uint32_t>(bestDistance - kDistanceBase[distanceCode]),
               kDistanceExtra[distanceCode]);
      // Positions inside the match join the chains too, so later text can match from the middle of
      // it.
      for (size_t k = 0; k < bestLength; ++k) insert(at + k);
      at += bestLength;
    } else {
      out.Symbol(data[at]);
      insert(at);
      ++at;
    }
  }
  // Written for empty input as well, which gives the two bytes 03 00.
  out.Symbol(256);
  return out.Finish();
}

std::string PackedText::Base64(std::string_view bytes) {
  constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
    if (i + 1 < bytes.size()) group |= uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    // A last group of one byte gives two digits and two signs of padding: "A" becomes "QQ==".
    out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return out;
}

std::string PackedText::Pack(std::string_view text) { return Base64(Deflate(text)); }

}  // namespace touchrig
