/*
 * An LZHUF coder: LZSS matching combined with adaptive Huffman coding. The encoder keeps a
 * 4096-byte ring and binary search trees for finding the longest match (InsertNode, DeleteNode).
 * Each literal or match length goes through an adaptive Huffman tree that encoder and decoder
 * update the same way (StartHuff, Update), and each match position goes through the fixed prefix
 * code in kPosition. Bits collect in putBuf and reach the sink in pieces of kPiece bytes. Decode
 * replays the same tree updates, pulls bytes through the source and rebuilds the output in its own
 * ring. Each call resets the Tables it uses.
 */
#include "highlighter/storage/lzhuf.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "platform/exceptions.h"

namespace {
constexpr int N = 4096;            // ring buffer size
constexpr int F = 60;              // look-ahead
constexpr int THRESHOLD = 2;       // longest match still coded as a literal
constexpr int NIL = N;             // no node
// 256 literal codes plus one code for each match length from 3 to 60 gives 314. Code 256 is a
// match of length 3 and code 313 a match of length 60.
constexpr int N_CHAR = 256 - THRESHOLD + F;  // literals and match lengths 3..60
// With 314 leaves the tree has 627 nodes, and the root sits at index 626.
constexpr int T = N_CHAR * 2 - 1;  // nodes of the Huffman tree
constexpr int R = T - 1;           // its root
constexpr unsigned MAX_FREQ = 0x8000;
constexpr int64_t kPiece = 32768;

// The fixed prefix code of a match position's upper 6 bits: one code of 3 bits, 3 of 4,
// 8 of 5, 12 of 6, 24 of 7 and 16 of 8, assigned in order (the classic p_len/p_code tables),
// and its decoding tables indexed by the next 8 input bits.
struct PositionCode {
  std::array<uint8_t, 64> len{}, code{};
  std::array<uint8_t, 256> dcode{}, dlen{};
  constexpr PositionCode() {
    const int counts[] = {0, 0, 0, 1, 3, 8, 12, 24, 16};
    int index = 0;
    unsigned next = 0;
    for (int bits = 3; bits <= 8; ++bits) {
      for (int k = 0; k < counts[bits]; ++k, ++index, ++next) {
        len[index] = static_cast<uint8_t>(bits);
        // Codes are left-aligned in 8 bits. The single 3-bit code is 000; the next 4-bit code is
        // then 0010, so code[1] is 0x20, as the static_assert checks.
        code[index] = static_cast<uint8_t>(next << (8 - bits));
        // Every byte that begins with this code maps back to it, so the decoder can look up any 8
        // bits it has peeked.
        for (unsigned b = 0; b < (1u << (8 - bits)); ++b) {
          dcode[code[index] | b] = static_cast<uint8_t>(index);
          dlen[code[index] | b] = static_cast<uint8_t>(bits);
        }
      }
      next <<= 1;
    }
  }
};
constexpr PositionCode kPosition;
static_assert(kPosition.code[1] == 0x20 && kPosition.code[12] == 0x90 && kPosition.code[63] == 0xFF);
}  // namespace

struct TLzhCoder::Tables {
  // Dictionary: the ring and its binary search trees.
  uint8_t text[N + F - 1];
  // Indices N+1 to N+256 of rson are the tree roots, one for each first byte. Index N (NIL) is a
  // spare slot, so writes such as dad[lson[p]] need no NIL check.
  int lson[N + 1], rson[N + 257], dad[N + 1];
  int matchPosition = 0, matchLength = 0;
  // Adaptive Huffman tree.
  unsigned freq[T + 1];
  // Entries from T upward map each leaf code to its node; a son value of T or more stands for a
  // leaf.
  int prnt[T + N_CHAR];
  int son[T];
  // Bit output.
  std::vector<uint8_t> out;
  uint64_t putBuf = 0;
  int putLen = 0;
  TLzhSink* sink = nullptr;
  // Bit input.
  std::vector<uint8_t> in;
  int64_t inPos = 0, inEnd = 0;
  uint32_t getBuf = 0;
  int getLen = 0;
  TLzhSource* source = nullptr;
  bool exhausted = false;

  // ---- dictionary (encoder)
  void InitTree() {
    for (int i = N + 1; i <= N + 256; ++i) rson[i] = NIL;
    for (int i = 0; i < N; ++i) dad[i] = NIL;
  }

  void InsertNode(int r) {
    int cmp = 1;
    const uint8_t* key = &text[r];
    // The search starts at the root for the key's first byte.
    int p = N + 1 + key[0];
    rson[r] = lson[r] = NIL;
    matchLength = 0;
    for (;;) {
      if (cmp >= 0) {
        if (rson[p] != NIL) {
          p = rson[p];
        } else {
          rson[p] = r;
          dad[r] = p;
          return;
        }
      } else {
        if (lson[p] != NIL) {
          p = lson[p];
        } else {
          lson[p] = r;
          dad[r] = p;
          return;
        }
      }
      int i = 1;
      for (; i < F; ++i)
        if ((cmp = key[i] - text[p + i]) != 0) break;
      // Matches of THRESHOLD bytes or fewer are not recorded.
      if (i > THRESHOLD) {
        // The position is the distance minus 1: with r = 100 and p = 90 it is 9.
        const int position = ((r - p) & (N - 1)) - 1;
        if (i > matchLength) {
          matchPosition = position;
          if ((matchLength = i) >= F) break;
        }
        // Among equally long matches the nearest wins.
        if (i == matchLength && position < matchPosition) matchPosition = position;
      }
    }
    // On a full F-byte match, r takes p's place in the tree, since both nodes hold the same key.
    dad[r] = dad[p];
    lson[r] = lson[p];
    rson[r] = rson[p];
    dad[lson[p]] = r;
    dad[rson[p]] = r;
    if (rson[dad[p]] == p)
      rson[dad[p]] = r;
    else
      lson[dad[p]] = r;
    dad[p] = NIL;
  }

  void DeleteNode(int p) {
    // A node with no parent is not in any tree.
    if (dad[p] == NIL) return;
    int q;
    if (rson[p] == NIL) {
      q = lson[p];
    } else if (lson[p] == NIL) {
      q = rson[p];
    } else {
      // When a node has two children, it is replaced by its predecessor, the rightmost node of its
      // left subtree.
      q = lson[p];
      if (rson[q] != NIL) {
        do q = rson[q];
        while (rson[q] != NIL);
        rson[dad[q]] = lson[q];
        dad[lson[q]] = dad[q];
        lson[q] = lson[p];
        dad[lson[p]] = q;
      }
      rson[q] = rson[p];
      dad[rson[p]] = q;
    }
    dad[q] = dad[p];
    if (rson[dad[p]] == p)
      rson[dad[p]] = q;
    else
      lson[dad[p]] = q;
    dad[p] = NIL;
  }

  // ---- Huffman tree
  void StartHuff() {
    for (int i = 0; i < N_CHAR; ++i) {
      freq[i] = 1;
      // Leaves start at frequency 1, and their son value of c + T marks them as leaves.
      son[i] = i + T;
      prnt[i + T] = i;
    }
    // Pairs of nodes are combined in order, so frequencies rise with the index.
    for (int i = 0, j = N_CHAR; j <= R; i += 2, ++j) {
      freq[j] = freq[i] + freq[i + 1];
      son[j] = i;
      prnt[i] = prnt[i + 1] = j;
    }
    freq[T] = 0xFFFF;
    prnt[R] = 0;
  }

  // Halves the frequencies and rebuilds the tree when the root reaches MAX_FREQ.
  void Reconstruct() {
    int j = 0;
    for (int i = 0; i < T; ++i) {
      if (son[i] >= T) {
        // Only the leaves are kept, halved and rounded up so that none becomes zero: 1 stays 1 and
        // 5 becomes 3.
        freq[j] = (freq[i] + 1) / 2;
        son[j] = son[i];
        ++j;
      }
    }
    for (int i = 0, j2 = N_CHAR; j2 < T; i += 2, ++j2) {
      const unsigned f = freq[j2] = freq[i] + freq[i + 1];
      int k = j2 - 1;
      while (f < freq[k]) --k;
      ++k;
      std::copy_backward(freq + k, freq + j2, freq + j2 + 1);
      freq[k] = f;
      std::copy_backward(son + k, son + j2, son + j2 + 1);
      son[k] = i;
    }
    for (int i = 0; i < T; ++i) {
      const int k = son[i];
      if (k >= T)
        prnt[k] = i;
      else
        prnt[k] = prnt[k + 1] = i;
    }
  }

  void Update(int c) {
    if (freq[R] == MAX_FREQ) Reconstruct();
    c = prnt[c + T];
    do {
      const unsigned k = ++freq[c];
      int l = c + 1;
      // When node c now outweighs the next node, it swaps places with the last node of lower
      // frequency, so frequencies still do not fall as the index rises.
      if (k > freq[l]) {
        while (k > freq[++l]) {
        }
        --l;
        freq[c] = freq[l];
        freq[l] = k;
        const int i = son[c];
        prnt[i] = l;
        if (i < T) prnt[i + 1] = l;
        const int j = son[l];
        son[l] = i;
        prnt[j] = c;
        if (j < T) prnt[j + 1] = c;
        son[c] = j;
        c = l;
      }
    } while ((c = prnt[c]) != 0);
  }

  // ---- bit output
  void PutBits(int count, uint32_t value) {  // the low COUNT bits of VALUE, first the highest
    putBuf = (putBuf << count) | (value & ((uint64_t{1} << count) - 1));
    putLen += count;
    while (putLen >= 8) {
      putLen -= 8;
      out.push_back(static_cast<uint8_t>(putBuf >> putLen));
      if (static_cast<int64_t>(out.size()) >= kPiece) FlushOut();
    }
  }

  void FlushOut() {
    if (!out.empty()) sink->Flush(out.data(), static_cast<int64_t>(out.size()));
    out.clear();
  }

  void EncodeChar(int c) {
    // The code is the path from the leaf up to the root, read from the root down.
    uint64_t path = 0;
    int depth = 0;
    int k = prnt[c + T];
    do {
      // A node at an odd index is the second child of its pair and is coded as 1.
      if (k & 1) path |= uint64_t{1} << depth;
      ++depth;
    } while ((k = prnt[k]) != R);
    // A deep leaf's path can be longer than 32 bits, so it goes out in chunks of at most 32 bits,
    // highest first.
    for (int d = depth; d > 0; d -= std::min(d, 32)) {
      const int n = std::min(d, 32);
      PutBits(n, static_cast<uint32_t>(path >> (d - n)));
    }
    Update(c);
  }

  void EncodePosition(int c) {
    const int upper = c >> 6;
    // Position 100 gives upper 1, written as the 4 bits 0010, then 100 & 63 = 36 as the 6 bits
    // 100100.
    PutBits(kPosition.len[upper], kPosition.code[upper] >> (8 - kPosition.len[upper]));
    PutBits(6, static_cast<uint32_t>(c & 0x3F));
  }

  void EncodeEnd() {
    // Pads the last byte with zero bits at the bottom.
    if (putLen > 0) out.push_back(static_cast<uint8_t>(putBuf << (8 - putLen)));
    putLen = 0;
    FlushOut();
  }

  // ---- bit input
  bool NextByte(uint8_t& b) {
    if (inPos == inEnd) {
      inEnd = source->Fill(in.data(), kPiece);
      inPos = 0;
      if (inEnd <= 0) {
        inEnd = 0;
        return false;
      }
    }
    b = in[static_cast<size_t>(inPos++)];
    return true;
  }

  // Next COUNT (<= 16) bits; past the end of the input sets EXHAUSTED and yields zero bits.
  unsigned GetBits(int count) {
    while (getLen < count) {
      uint8_t b = 0;
      if (!NextByte(b)) exhausted = true;
      getBuf = (getBuf << 8) | b;
      getLen += 8;
    }
    getLen -= count;
    // count must be 16 or less so that getBuf, which is 32 bits wide, never loses bits it has not
    // yet returned.
    return (getBuf >> getLen) & ((1u << count) - 1);
  }

  int DecodeChar() {
    unsigned c = static_cast<unsigned>(son[R]);
    while (c < static_cast<unsigned>(T)) c = static_cast<unsigned>(son[c + GetBits(1)]);
    c -= T;
    Update(static_cast<int>(c));
    return static_cast<int>(c);
  }

  int DecodePosition() {
    unsigned i = GetBits(8);
    const unsigned upper = kPosition.dcode[i];
    // The 8 bits already read cover the longest code; len + 6 bits are needed in all, so len - 2
    // more are read. For 00101001 then 10: dcode is 1 and dlen is 4, the low 6 bits are 100100
    // (36), and the result is 64 + 36 = 100.
    const int more = kPosition.dlen[i] - 2;
    i = (i << more) | GetBits(more);
    return static_cast<int>((upper << 6) | (i & 0x3F));
  }
};

TLzhCoder::TLzhCoder() {
  try {
    t_ = std::make_unique<Tables>();
    // Room for a whole piece plus the byte EncodeEnd may add.
    t_->out.reserve(kPiece + 8);
    t_->in.resize(kPiece);
  } catch (const std::bad_alloc&) {
    // Running out of memory becomes the coder's own exception type.
    throw ElzhException("LZH : Cannot get memory for dictionary tables");
  }
}

TLzhCoder::~TLzhCoder() = default;

int64_t TLzhCoder::Encode(TLzhSource& source, TLzhSink& sink) {
  Tables& t = *t_;
  t.sink = &sink;
  t.out.clear();
  t.putBuf = 0;
  t.putLen = 0;
  std::vector<uint8_t> piece(kPiece);
  int64_t pieceLen = 0, piecePos = 0, total = 0;
  auto getc = [&](uint8_t& c) {
    if (piecePos == pieceLen) {
      // A negative Fill counts as the end of the input.
      pieceLen = std::max<int64_t>(0, source.Fill(piece.data(), kPiece));
      piecePos = 0;
      if (pieceLen == 0) return false;
    }
    c = piece[static_cast<size_t>(piecePos++)];
    ++total;
    return true;
  };

  uint8_t c = 0;
  int len = 0;
  int r = N - F, s = 0;
  // Loads up to F bytes of look-ahead at r = N - F.
  for (len = 0; len < F && getc(c); ++len) t.text[r + len] = c;
  // Empty input writes nothing at all and returns 0.
  if (len == 0) return 0;
  t.StartHuff();
  t.InitTree();
  // The ring before r starts as spaces, the same as the decoder's ring, so early matches against
  // that area decode the same. The F insertions that follow enter those space strings into the
  // trees.
  std::fill(t.text, t.text + r, ' ');
  for (int i = 1; i <= F; ++i) t.InsertNode(r - i);
  t.InsertNode(r);
  do {
    // Near the end of the input a match may run past the bytes that are left, so it is cut to len.
    if (t.matchLength > len) t.matchLength = len;
    if (t.matchLength <= THRESHOLD) {
      t.matchLength = 1;
      t.EncodeChar(t.text[r]);
    } else {
      t.EncodeChar(255 - THRESHOLD + t.matchLength);
      t.EncodePosition(t.matchPosition);
    }
    const int last = t.matchLength;
    int i = 0;
    for (; i < last && getc(c); ++i) {
      t.DeleteNode(s);
      t.text[s] = c;
      // The first F-1 bytes are copied past N, so that comparing text[p + i] never has to wrap.
      if (s < F - 1) t.text[s + N] = c;
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      t.InsertNode(r);
    }
    // Once the input has ended, the window keeps moving and len shrinks until it reaches zero.
    while (i++ < last) {
      t.DeleteNode(s);
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      if (--len) t.InsertNode(r);
    }
  } while (len > 0);
  t.EncodeEnd();
  return total;
}

bool TLzhCoder::Decode(TLzhSource& source, TLzhSink& sink, int64_t size) {
  Tables& t = *t_;
  t.sink = &sink;
  t.source = &source;
  t.out.clear();
  t.inPos = t.inEnd = 0;
  t.getBuf = 0;
  t.getLen = 0;
  t.exhausted = false;
  // A size of 0 reads nothing from the source.
  if (size <= 0) return true;
  t.StartHuff();
  // A damaged stream may copy from places never written; they read as zero, not as garbage.
  std::fill(t.text, t.text + N - F, ' ');
  std::fill(t.text + N - F, t.text + N, 0);
  int r = N - F;
  int64_t count = 0;
  auto put = [&](uint8_t c) {
    t.out.push_back(c);
    if (static_cast<int64_t>(t.out.size()) >= kPiece) t.FlushOut();
    t.text[r++] = c;
    r &= N - 1;
    ++count;
  };
  while (count < size) {
    const int c = t.DecodeChar();
    if (c < 256) {
      // A code built from bits past the end of the input is dropped, not written out.
      if (t.exhausted) break;
      put(static_cast<uint8_t>(c));
    } else {
      // The stored position is the distance minus 1, the same as InsertNode computes it.
      const int from = (r - t.DecodePosition() - 1) & (N - 1);
      if (t.exhausted) break;
      const int length = c - 255 + THRESHOLD;
      // count < size stops a match from writing past SIZE.
      for (int k = 0; k < length && count < size; ++k) put(t.text[(from + k) & (N - 1)]);
    }
  }
  t.FlushOut();
  // False when the bits ran out before SIZE bytes were produced.
  return !t.exhausted;
}

// Bytes pulled from the source that have not yet been moved into the bit buffer.
int64_t TLzhCoder::Unconsumed() const { return t_->inEnd - t_->inPos; }
