/*
 * Decodes raw LZMA and .lzma ("alone") streams into a caller-supplied buffer without allocating.
 * decode_alone reads the header: a properties byte, then a four-byte dictionary size and an
 * eight-byte unpacked size, both little-endian. It hands the rest to decode_raw, which checks the
 * properties and sizes and runs a Decoder. The Decoder drives a RangeDecoder through adaptive bit
 * probabilities and picks one of three packets each step: a literal, a match at a new distance, or
 * a repeat of one of the four latest distances. Every byte written counts against remaining_, so
 * output stops at the declared size or, for a stream ended by a marker, at the buffer size.
 */
#include "skinlib/lzma/lzma_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

namespace skinlib::lzma {
namespace {

using Prob = std::uint16_t;
// Probabilities are 11-bit fixed point, where 2048 is certainty, so kProbInit (1024) is an even
// chance.
constexpr unsigned kBitModelTotalBits = 11;
constexpr Prob kProbInit = (1u << kBitModelTotalBits) / 2;
// Each decoded bit moves its probability 1/32 of the way toward the value seen.
constexpr unsigned kMoveBits = 5;
constexpr std::uint32_t kTopValue = 1u << 24;

constexpr unsigned kNumStates = 12;
constexpr unsigned kPosBitsMax = 4;
constexpr unsigned kNumLenToPosStates = 4;
constexpr unsigned kNumAlignBits = 4;
constexpr unsigned kStartPosModelIndex = 4;
constexpr unsigned kEndPosModelIndex = 14;
constexpr unsigned kNumFullDistances = 1u << (kEndPosModelIndex >> 1);
constexpr unsigned kMatchMinLen = 2;
constexpr unsigned kMaxLiteralBits = 4;  // lc + lp, as parse_properties_byte allows

// The range decoder. Reading past the end of the input sets `truncated` and feeds zeros, so the
// caller checks the flag once per step instead of after every bit.
class RangeDecoder {
 public:
  explicit RangeDecoder(std::span<const std::uint8_t> data) : data_(data) {}

  // The first byte of a stream is always 0; the next four prime the code.
  bool init() {
    if (next_byte() != 0) return false;
    for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | next_byte();
    // The code must stay below the range; a code equal to 0xFFFFFFFF breaks that from the start.
    return !truncated_ && code_ != range_;
  }

  unsigned bit(Prob& prob) {
    // bound splits the range in proportion to prob. Range 0xFFFFFFFF and prob 1024 give 2097151 *
    // 1024 = 2^31 - 1024, about half.
    const std::uint32_t bound = (range_ >> kBitModelTotalBits) * prob;
    unsigned result;
    if (code_ < bound) {
      range_ = bound;
      // A 0 raises prob by a 32nd of its gap to 2048, so 1024 becomes 1056.
      prob = static_cast<Prob>(prob + (((1u << kBitModelTotalBits) - prob) >> kMoveBits));
      result = 0;
    } else {
      range_ -= bound;
      code_ -= bound;
      // A 1 lowers prob by a 32nd of itself, so 1024 becomes 992.
      prob = static_cast<Prob>(prob - (prob >> kMoveBits));
      result = 1;
    }
    normalize();
    return result;
  }

  std::uint32_t direct_bits(unsigned count) {
    std::uint32_t result = 0;
    for (unsigned i = 0; i < count; ++i) {
      range_ >>= 1;
      code_ -= range_;
      // t is all ones when the subtraction went below zero (bit 0). The subtraction is then undone
      // and t + 1 adds 0; otherwise t is 0 and the bit is 1.
      const std::uint32_t t = 0u - (code_ >> 31);
      code_ += range_ & t;
      if (code_ == range_) corrupt_ = true;
      normalize();
      result = (result << 1) + (t + 1);
    }
    return result;
  }

  // A stream ends cleanly only with code 0 after its last symbol.
  bool finished_ok() const { return code_ == 0; }
  bool truncated() const { return truncated_; }
  bool corrupt() const { return corrupt_; }

 private:
  std::uint8_t next_byte() {
    if (pos_ >= data_.size()) {
      truncated_ = true;
      return 0;
    }
    return data_[pos_++];
  }
  void normalize() {
    // Keeps the range at or above 2^24 between bits, shifting in one input byte each time it falls
    // below.
    if (range_ < kTopValue) {
      range_ <<= 8;
      code_ = (code_ << 8) | next_byte();
    }
  }

  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  std::uint32_t range_ = 0xFFFFFFFFu;
  std::uint32_t code_ = 0;
  bool truncated_ = false;
  bool corrupt_ = false;
};

template <unsigned Bits>
class BitTree {
 public:
  BitTree() { probs_.fill(kProbInit); }
  unsigned decode(RangeDecoder& rc) {
    unsigned m = 1;
    // Walks the tree from node 1, most significant bit first, and takes off the leading 1 at the
    // end. With Bits 3 and bits 1, 0, 1, m goes 1, 3, 6, 13, and the result is 13 - 8 = 5.
    for (unsigned i = 0; i < Bits; ++i) m = (m << 1) + rc.bit(probs_[m]);
    return m - (1u << Bits);
  }
  unsigned reverse_decode(RangeDecoder& rc) { return reverse(probs_.data(), Bits, rc); }

  // Same walk, but the first bit decoded becomes the lowest bit of the result; distance low bits
  // are coded this way.
  static unsigned reverse(Prob* probs, unsigned bits, RangeDecoder& rc) {
    unsigned m = 1;
    unsigned symbol = 0;
    for (unsigned i = 0; i < bits; ++i) {
      const unsigned b = rc.bit(probs[m]);
      m = (m << 1) + b;
      symbol |= b << i;
    }
    return symbol;
  }

 private:
  std::array<Prob, 1u << Bits> probs_;
};

class LengthDecoder {
 public:
  // Coded lengths 0-7 use a 3-bit tree per pos_state, 8-15 a second one, and 16-271 the shared
  // 8-bit tree. The caller adds kMatchMinLen, so a coded 16 is an 18-byte match.
  unsigned decode(RangeDecoder& rc, unsigned pos_state) {
    if (rc.bit(choice_) == 0) return low_[pos_state].decode(rc);
    if (rc.bit(choice2_) == 0) return 8 + mid_[pos_state].decode(rc);
    return 16 + high_.decode(rc);
  }

 private:
  Prob choice_ = kProbInit;
  Prob choice2_ = kProbInit;
  std::array<BitTree<3>, 1u << kPosBitsMax> low_;
  std::array<BitTree<3>, 1u << kPosBitsMax> mid_;
  BitTree<8> high_;
};

// The output, written into the caller's buffer. The decoder never writes more than the buffer
// holds: it stops at the declared size or the limit, and the buffer is at least that large.
class Output {
 public:
  explicit Output(std::span<std::uint8_t> buffer) : buffer_(buffer) {}
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Defined only when something has been written; decode_literal checks empty first.
  std::uint8_t back() const { return buffer_[size_ - 1]; }
  std::uint8_t operator[](std::size_t i) const { return buffer_[i]; }
  // There is no bound check here: decode_raw keeps remaining_ within the buffer, and every write
  // is counted against it.
  void push_back(std::uint8_t b) { buffer_[size_++] = b; }

 private:
  std::span<std::uint8_t> buffer_;
  std::size_t size_ = 0;
};

// After a literal the state is 0-6, and after any match kind it is 7-11. decode_literal uses 7 and
// above to code the literal against the byte at rep0. Example: state 10 followed by a literal
// becomes 4.
unsigned state_after_literal(unsigned s) {
  return s < 4 ? 0 : (s < 10 ? s - 3 : s - 6);
}
unsigned state_after_match(unsigned s) {
  return s < 7 ? 7 : 10;
}
unsigned state_after_rep(unsigned s) {
  return s < 7 ? 8 : 11;
}
unsigned state_after_short_rep(unsigned s) {
  return s < 7 ? 9 : 11;
}

class Decoder {
 public:
  Decoder(const Properties& p, std::span<const std::uint8_t> data, Output& out)
      : p_(p), rc_(data), out_(out) {
    // Only the tables that lc + lp select are reset: 0x300 probabilities for each of 2^(lc+lp)
    // contexts, so lc 3 and lp 0 reset 0x1800.
    std::fill_n(literal_probs_.begin(), std::size_t{0x300} << (p.lc + p.lp), kProbInit);
    is_match_.fill(kProbInit);
    is_rep_.fill(kProbInit);
    is_rep_g0_.fill(kProbInit);
    is_rep_g1_.fill(kProbInit);
    is_rep_g2_.fill(kProbInit);
    is_rep0_long_.fill(kProbInit);
    pos_decoders_.fill(kProbInit);
  }

  Status run(std::uint64_t unpacked_size, std::size_t limit) {
    // Without a declared size, only the end marker can end the stream with ok.
    size_known_ = unpacked_size != kUnknownSize;
    // What may still be written: the declared size, or the limit for a marker-ended stream.
    remaining_ = size_known_ ? unpacked_size : limit;
    // A short input counts as truncation; anything else is corruption.
    if (!rc_.init()) return rc_.truncated() ? Status::truncated : Status::corrupt;

    const unsigned pb_mask = (1u << p_.pb) - 1;
    for (;;) {
      // Flags raised while decoding the previous packet are checked before the next one.
      if (rc_.truncated()) return Status::truncated;
      if (rc_.corrupt()) return Status::corrupt;
      // Reaching the declared size with code 0 ends the stream without a marker. Otherwise the
      // loop goes on, so a marker may still follow.
      if (size_known_ && remaining_ == 0 && rc_.finished_ok()) return Status::ok;

      // pos_state is the low pb bits of the output position: pb 2 with 13 bytes written gives 1.
      const unsigned pos_state = static_cast<unsigned>(out_.size()) & pb_mask;
      std::optional<Status> end;
      // is_match is indexed by state and pos_state: state 5 with pos_state 1 uses entry 5 * 16 + 1
      // = 81.
      if (rc_.bit(is_match_[(state_ << kPosBitsMax) + pos_state]) == 0) {
        end = literal();
      } else if (rc_.bit(is_rep_[state_]) != 0) {
        end = rep_match(pos_state);
      } else {
        end = match(pos_state);
      }
      if (end) return *end;
    }
  }

 private:
  // Each step below decodes one packet and writes its bytes; it returns how the stream ended, or
  // nothing when decoding goes on.

  std::optional<Status> literal() {
    // Checked before decoding, so no byte is written beyond what may still be written.
    if (remaining_ == 0) return exhausted();
    decode_literal();
    state_ = state_after_literal(state_);
    --remaining_;
    return std::nullopt;
  }

  // A match at a new distance, which pushes the four latest distances back by one; or the end
  // marker, which is coded as a match at the largest distance.
  std::optional<Status> match(unsigned pos_state) {
    rep3_ = rep2_;
    rep2_ = rep1_;
    rep1_ = rep0_;
    // The length comes first because it selects which slot tree codes the distance.
    const unsigned len = len_.decode(rc_, pos_state);
    state_ = state_after_match(state_);
    rep0_ = decode_distance(len);
    if (rep0_ == 0xFFFFFFFFu) return end_marker();
    if (remaining_ == 0) return exhausted();
    // rep0 counts back from the byte before the next one, so 0 repeats the last byte. It must be
    // below both the bytes written and the dictionary size.
    if (rep0_ >= p_.dictionary_size || rep0_ >= out_.size()) return Status::corrupt;
    return copy_match(len);
  }

  // A match at one of the four latest distances; at the latest one it may be a single byte.
  std::optional<Status> rep_match(unsigned pos_state) {
    if (remaining_ == 0) return exhausted();
    // A repeat needs at least one byte behind it.
    if (out_.empty()) return Status::corrupt;
    if (rc_.bit(is_rep_g0_[state_]) == 0) {
      // A 0 here means a single byte copied from rep0.
      if (rc_.bit(is_rep0_long_[(state_ << kPosBitsMax) + pos_state]) == 0) return short_rep();
    } else {
      reuse_older_distance();
    }
    const unsigned len = rep_len_.decode(rc_, pos_state);
    state_ = state_after_rep(state_);
    return copy_match(len);
  }

  std::optional<Status> short_rep() {
    state_ = state_after_short_rep(state_);
    // Needs no remaining_ check: rep_match made it just before.
    out_.push_back(out_[out_.size() - rep0_ - 1]);
    --remaining_;
    return std::nullopt;
  }

  // rep1, rep2 or rep3 becomes the latest distance; those that were newer move back by one.
  void reuse_older_distance() {
    // Picking rep2 turns the distances (a, b, c, d) into (c, a, b, d).
    std::uint32_t dist;
    if (rc_.bit(is_rep_g1_[state_]) == 0) {
      dist = rep1_;
    } else {
      if (rc_.bit(is_rep_g2_[state_]) == 0) {
        dist = rep2_;
      } else {
        dist = rep3_;
        rep3_ = rep2_;
      }
      rep2_ = rep1_;
    }
    rep1_ = rep0_;
    rep0_ = dist;
  }

  // Valid only where the data ends cleanly and the size agrees.
  Status end_marker() const {
    if (rc_.truncated()) return Status::truncated;
    if (!rc_.finished_ok() || rc_.corrupt()) return Status::corrupt;
    if (size_known_ && remaining_ != 0) return Status::size_mismatch;
    return Status::ok;
  }

  // Copies `len` (as coded, below the shortest match) bytes from rep0 back.
  std::optional<Status> copy_match(unsigned len) {
    if (rc_.truncated()) return Status::truncated;
    len += kMatchMinLen;
    // A match longer than what may still be written ends decoding; it is never cut short.
    if (remaining_ < len) return exhausted();
    const std::size_t from = out_.size() - rep0_ - 1;
    // The copy goes byte by byte because it may read bytes it has just written: rep0 0 with length
    // 4 repeats the last byte four times.
    for (unsigned i = 0; i < len; ++i) out_.push_back(out_[from + i]);
    remaining_ -= len;
    return std::nullopt;
  }

  // More output follows where none may: a lying size, or past the caller's limit.
  Status exhausted() const { return size_known_ ? Status::size_mismatch : Status::too_large; }

  void decode_literal() {
    const unsigned prev = out_.empty() ? 0 : out_.back();
    const unsigned pos = static_cast<unsigned>(out_.size());
    // The context puts the low lp bits of the position above the top lc bits of the previous byte.
    // With lc 3, lp 0 and previous byte 0xE5, it is 0xE5 >> 5 = 7.
    const unsigned lit_state = ((pos & ((1u << p_.lp) - 1)) << p_.lc) + (prev >> (8 - p_.lc));
    Prob* probs = literal_probs_.data() + std::size_t{0x300} * lit_state;
    unsigned symbol = 1;
    // While the bits agree with the byte at rep0, the second or third 256-entry block is used;
    // from the first difference on, the plain block is used.
    if (state_ >= 7 && rep0_ < out_.size()) {
      unsigned match_byte = out_[out_.size() - rep0_ - 1];
      do {
        const unsigned match_bit = (match_byte >> 7) & 1;
        match_byte <<= 1;
        const unsigned b = rc_.bit(probs[((1 + match_bit) << 8) + symbol]);
        symbol = (symbol << 1) | b;
        if (match_bit != b) break;
      } while (symbol < 0x100);
    }
    while (symbol < 0x100) symbol = (symbol << 1) | rc_.bit(probs[symbol]);
    // symbol ends in 0x100-0x1FF because of the leading 1 it started with.
    out_.push_back(static_cast<std::uint8_t>(symbol - 0x100));
  }

  std::uint32_t decode_distance(unsigned len) {
    // Lengths 0, 1, 2, and 3 or more select one of four slot trees.
    const unsigned len_state = std::min(len, kNumLenToPosStates - 1);
    const unsigned pos_slot = pos_slot_[len_state].decode(rc_);
    // Slots 0-3 are the distances themselves.
    if (pos_slot < 4) return pos_slot;
    const unsigned direct_bits = (pos_slot >> 1) - 1;
    // The slot gives the top two bits and how many bits lie below them. Slot 9 has 3 lower bits
    // and base 3 << 3 = 24, so it covers distances 24-31.
    std::uint32_t dist = (2u | (pos_slot & 1)) << direct_bits;
    if (pos_slot < kEndPosModelIndex) {
      // Slots below 14 code their low bits with their own reverse trees inside pos_decoders_. Slot
      // 9's tree is addressed from 24 - 9 = 15.
      dist += BitTree<1>::reverse(pos_decoders_.data() + dist - pos_slot, direct_bits, rc_);
    } else {
      // Longer distances take all but the lowest four bits unmodelled, and those four from the
      // shared align tree.
      dist += rc_.direct_bits(direct_bits - kNumAlignBits) << kNumAlignBits;
      dist += align_.reverse_decode(rc_);
    }
    return dist;
  }

  Properties p_;
  RangeDecoder rc_;
  Output& out_;
  std::array<Prob, std::size_t{0x300} << kMaxLiteralBits> literal_probs_;
  std::array<Prob, kNumStates << kPosBitsMax> is_match_;
  std::array<Prob, kNumStates> is_rep_;
  std::array<Prob, kNumStates> is_rep_g0_;
  std::array<Prob, kNumStates> is_rep_g1_;
  std::array<Prob, kNumStates> is_rep_g2_;
  std::array<Prob, kNumStates << kPosBitsMax> is_rep0_long_;
  std::array<BitTree<6>, kNumLenToPosStates> pos_slot_;
  // 1 + 128 - 14 = 115 probabilities hold the reverse trees of slots 4 to 13.
  std::array<Prob, 1 + kNumFullDistances - kEndPosModelIndex> pos_decoders_;
  BitTree<kNumAlignBits> align_;
  LengthDecoder len_;
  LengthDecoder rep_len_;
  bool size_known_ = false;
  std::uint64_t remaining_ = 0;  // bytes that may still be written
  // The stream starts in state 0, as if after literals.
  unsigned state_ = 0;
  // The four latest match distances, latest first.
  std::uint32_t rep0_ = 0;
  std::uint32_t rep1_ = 0;
  std::uint32_t rep2_ = 0;
  std::uint32_t rep3_ = 0;
};

// decode_distance writes this 4 directly in its pos_slot < 4 test.
static_assert(kStartPosModelIndex == 4);

}  // namespace

// Returns a fixed text for each listed status, and "unknown" for any other value.
const char* status_text(Status status) {
  switch (status) {
    case Status::ok:
      return "ok";
    case Status::truncated:
      return "truncated";
    case Status::bad_header:
      return "bad header";
    case Status::too_large:
      return "too large";
    case Status::corrupt:
      return "corrupt";
    case Status::size_mismatch:
      return "size mismatch";
  }
  return "unknown";
}

bool parse_properties_byte(std::uint8_t byte, Properties& properties) {
  // There are 225 = 9 * 5 * 5 valid values, with byte = (pb * 5 + lp) * 9 + lc. For example, 0x5D
  // (93) gives lc 3, lp 0, pb 2.
  if (byte >= 9 * 5 * 5) return false;
  properties.lc = byte % 9;
  properties.lp = (byte / 9) % 5;
  properties.pb = byte / 45;
  // As xz: more literal context than this buys nothing and costs memory.
  return properties.lc + properties.lp <= 4;
}

Status decode_raw(const Properties& properties, std::span<const std::uint8_t> data,
                  std::uint64_t unpacked_size, std::span<std::uint8_t> out, std::size_t& produced) {
  produced = 0;
  // Checked again because the properties may come from elsewhere; lc + lp bounds the literal table
  // that Decoder fills.
  if (properties.lc > 8 || properties.lp > 4 || properties.pb > 4 ||
      properties.lc + properties.lp > kMaxLiteralBits) {
    return Status::bad_header;
  }
  // A declared size larger than the buffer is refused before any decoding.
  if (unpacked_size != kUnknownSize && unpacked_size > out.size()) return Status::too_large;
  Properties p = properties;
  // A dictionary size of 0 would make every match fail the distance check; raising it to 1 still
  // allows distance 0.
  p.dictionary_size = std::max<std::uint32_t>(p.dictionary_size, 1);
  Output output(out);
  const Status status = Decoder(p, data, output).run(unpacked_size, out.size());
  // produced stays 0 on any failure, though bytes may already be in the buffer.
  if (status == Status::ok) produced = output.size();
  return status;
}

bool parse_alone_header(std::span<const std::uint8_t> input, Properties& properties,
                        std::uint64_t& unpacked_size) {
  if (input.size() < kAloneHeaderSize || !parse_properties_byte(input[0], properties)) return false;
  // Bytes 1-4 and 5-12 are read from the top byte down, since both fields are little-endian.
  properties.dictionary_size = 0;
  for (int i = 4; i >= 1; --i)
    properties.dictionary_size = (properties.dictionary_size << 8) | input[i];
  unpacked_size = 0;
  for (int i = 12; i >= 5; --i) unpacked_size = (unpacked_size << 8) | input[i];
  return true;
}

Status decode_alone(std::span<const std::uint8_t> input, std::span<std::uint8_t> out,
                    std::size_t& produced) {
  produced = 0;
  // A short input is reported as truncated rather than as a bad header.
  if (input.size() < kAloneHeaderSize) return Status::truncated;
  Properties properties;
  std::uint64_t size = 0;
  if (!parse_alone_header(input, properties, size)) return Status::bad_header;
  return decode_raw(properties, input.subspan(kAloneHeaderSize), size, out, produced);
}

}  // namespace skinlib::lzma
