// The stored form of a highlighter, the "Parser" property:
//
//   uint16 version (51 written; 50 and above read; 50 has no gutter font in the settings)
//   int32  length of the uncompressed body (written, not needed for reading)
//   the body compressed with LZRW1/KH ("WRZL", int32 size, blocks)
//
// The body, in order (all keys ascending, only keys that have an entry):
//   a. the settings stream
//   b. the keyword stream
//   c. handlers:        int32 n; n x (uint8 token code, handler record)
//   d. start table:     int32 n; n x (uint8 first character, token record)
//   e. default sets:    int32 n; n x (uint8 token code, 32-byte state set), only the
//                       non-empty sets that differ from the default set (j)
//   f. state records:   int32 n; n x (uint8 token code, state record)
//   g. per-state tables: int32 n; n x (uint8 state; int32 m; m x (uint8 first character,
//                       token record, range list)) - the table's one range list after each entry
//   h, i, j. anchor, bounded and default sets (32 bytes each)
//   k. uint8: the tables call OnCustomParse
//
// Records: part A = uint8 end first, group stream (37 bytes), uint8 procedure, and when it
// is a procedure uint8 custom, int32 id. Part B = uint8 include end, uint8 procedure, then
// uint8 custom and int32 id for a procedure, else uint8 count (0-4) and count group streams.
// Handler = A (body), B (end). Token record = A (start), valid set, A (body), B (end), uint8
// code. State record = valid-in, enter and leave sets, uint8 bounded, keep state, stack
// flags. Range list = int32 k; k x (uint16 low, uint16 high, token record).
//
// Groups are stored whole and numbered again on reading through the keyword trie's group
// manager, so equal groups share one number.
#include <climits>

#include "base/stream_primitives.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "platform/prompter.h"
#include "platform/string_table.h"

namespace {
constexpr uint16_t kOldestReadable = 50;
// Distinct groups a stored table may bring (real tables hold a few dozen); numbering a new
// group compares it with every earlier one, so this also bounds the work of a damaged body.
constexpr int kMaxTableGroups = 4096;

// Smallest stored sizes, to check counts against what the body still holds.
constexpr int64_t kGroupSize = 37;
constexpr int64_t kPartAMin = 1 + kGroupSize + 1;
constexpr int64_t kPartBMin = 3;
constexpr int64_t kSetSize = 32;
constexpr int64_t kTokenRecordMin = kPartAMin + kSetSize + kPartAMin + kPartBMin + 1;
constexpr int64_t kHandlerMin = kPartAMin + kPartBMin;
constexpr int64_t kStateRecordSize = 3 * kSetSize + 3;
constexpr int64_t kRangeMin = 4 + kTokenRecordMin;

// ---- Writing

class TTableWriter {
 public:
  TTableWriter(TStream& s, const TSM_CharGroupManager& groups) : s_(s), groups_(groups) {}

  void PartA(const TPartA& a) {
    SWriteByte(s_, a.EndFirst);
    groups_.GetCharSet(a.Group).SaveToStream(s_);
    Procedure(a.Procedure, a.Custom, a.ProcId);
  }
  void PartB(const TPartB& b) {
    SWriteByte(s_, b.IncludeEnd);
    Procedure(b.Procedure, b.Custom, b.ProcId);
    if (b.Procedure) return;
    const uint8_t count = std::min<uint8_t>(b.Count, TPartB::kMaxEnd);
    SWriteByte(s_, count);
    for (int i = 0; i < count; ++i) groups_.GetCharSet(b.Groups[static_cast<size_t>(i)]).SaveToStream(s_);
  }
  void Handler(const THandlerRecord& h) {
    PartA(h.Body);
    PartB(h.End);
  }
  void Token(const TTokenRecord& t) {
    PartA(t.Start);
    SWriteSet(s_, t.Valid);
    PartA(t.Body);
    PartB(t.End);
    SWriteByte(s_, t.Token);
  }
  void State(const TStateRecord& r) {
    SWriteSet(s_, r.ValidIn);
    SWriteSet(s_, r.Enter);
    SWriteSet(s_, r.Leave);
    SWriteByte(s_, r.Bounded);
    SWriteByte(s_, r.KeepState);
    SWriteByte(s_, r.StackFlags);
  }
  void Ranges(const std::vector<TTokenRange>& ranges) {
    SWriteLongint(s_, static_cast<int32_t>(ranges.size()));
    for (const TTokenRange& r : ranges) {
      SWriteWord(s_, r.Low);
      SWriteWord(s_, r.High);
      Token(*r.Record);
    }
  }
  // int32 count of the entries present, then (key, record) for each in key order.
  template <typename Record, typename WriteRecord>
  void Keyed(const std::array<std::unique_ptr<Record>, 256>& table, WriteRecord write) {
    int32_t n = 0;
    for (const auto& entry : table) n += entry ? 1 : 0;
    SWriteLongint(s_, n);
    for (size_t key = 0; key < table.size(); ++key) {
      if (!table[key]) continue;
      SWriteByte(s_, static_cast<uint8_t>(key));
      write(*table[key]);
    }
  }

 private:
  void Procedure(uint8_t procedure, uint8_t custom, int32_t id) {
    SWriteByte(s_, procedure);
    if (!procedure) return;
    SWriteByte(s_, custom);
    SWriteLongint(s_, id);
  }

  TStream& s_;
  const TSM_CharGroupManager& groups_;
};

void WriteTables(TStream& s, const TParserTables& t) {
  t.Keywords->SaveToStream(s);
  TTableWriter w(s, t.Keywords->Groups());
  w.Keyed(t.Handlers, [&](const THandlerRecord& h) { w.Handler(h); });
  w.Keyed(t.StartTable, [&](const TTokenRecord& r) { w.Token(r); });

  int32_t n = 0;
  auto differs = [&](const TStateSet& set) { return !set.IsEmpty() && !(set == t.DefaultSet); };
  for (const TStateSet& set : t.DefaultStateSets) n += differs(set) ? 1 : 0;
  SWriteLongint(s, n);
  for (size_t code = 0; code < t.DefaultStateSets.size(); ++code) {
    if (!differs(t.DefaultStateSets[code])) continue;
    SWriteByte(s, static_cast<uint8_t>(code));
    SWriteSet(s, t.DefaultStateSets[code]);
  }

  w.Keyed(t.StateRecords, [&](const TStateRecord& r) { w.State(r); });
  w.Keyed(t.StateTables, [&](const TStateTable& table) {
    w.Keyed(table.Entries, [&](const TTokenRecord& r) {
      w.Token(r);
      w.Ranges(table.Ranges);
    });
  });
  SWriteSet(s, t.AnchorSet);
  SWriteSet(s, t.BoundedSet);
  SWriteSet(s, t.DefaultSet);
  SWriteByte(s, t.UsesCustomProcedures);
}

// ---- Reading

class TTableReader {
 public:
  TTableReader(TStream& s, TSM_CharGroupManager& groups) : s_(s), groups_(groups) {}

  // A count of records of at least MINSIZE bytes each: 0 .. LIMIT, and no more than the body
  // can still hold.
  int32_t Count(int64_t minSize, int32_t limit = 256) {
    int32_t n = SReadLongint(s_);
    if (n < 0 || n > limit || n > s_.Remaining() / minSize) throw EReadError(SReadError);
    return n;
  }
  uint16_t Group() {
    TSM_CharGroup group;
    group.LoadFromStream(s_);
    int id = groups_.IdOfSet(group);
    if (id >= kMaxTableGroups) throw EReadError(SReadError);
    return static_cast<uint16_t>(id);
  }
  TPartA PartA() {
    TPartA a;
    a.EndFirst = SReadByte(s_);
    a.Group = Group();
    Procedure(a.Procedure, a.Custom, a.ProcId);
    return a;
  }
  TPartB PartB() {
    TPartB b;
    b.IncludeEnd = SReadByte(s_);
    Procedure(b.Procedure, b.Custom, b.ProcId);
    if (b.Procedure) return b;
    b.Count = SReadByte(s_);
    if (b.Count > TPartB::kMaxEnd) throw EReadError(SReadError);
    for (int i = 0; i < b.Count; ++i) b.Groups[static_cast<size_t>(i)] = Group();
    return b;
  }
  std::unique_ptr<THandlerRecord> Handler() {
    auto h = std::make_unique<THandlerRecord>();
    h->Body = PartA();
    h->End = PartB();
    return h;
  }
  std::unique_ptr<TTokenRecord> Token() {
    auto t = std::make_unique<TTokenRecord>();
    t->Start = PartA();
    t->Valid = SReadSet(s_);
    t->Body = PartA();
    t->End = PartB();
    t->Token = SReadByte(s_);
    return t;
  }
  std::unique_ptr<TStateRecord> State() {
    auto r = std::make_unique<TStateRecord>();
    r->ValidIn = SReadSet(s_);
    r->Enter = SReadSet(s_);
    r->Leave = SReadSet(s_);
    r->Bounded = SReadByte(s_);
    r->KeepState = SReadByte(s_);
    r->StackFlags = SReadByte(s_);
    return r;
  }
  std::vector<TTokenRange> Ranges() {
    int32_t k = Count(kRangeMin, INT32_MAX);
    std::vector<TTokenRange> ranges;
    ranges.reserve(static_cast<size_t>(k));
    for (int32_t i = 0; i < k; ++i) {
      TTokenRange& r = ranges.emplace_back();
      r.Low = SReadWord(s_);
      r.High = SReadWord(s_);
      r.Record = Token();
    }
    return ranges;
  }
  // Entries of a keyed part: int32 count, then (key, record) pairs.
  template <typename Record, typename ReadRecord>
  void Keyed(std::array<std::unique_ptr<Record>, 256>& table, int64_t minSize, ReadRecord read) {
    int32_t n = Count(1 + minSize);
    for (int32_t i = 0; i < n; ++i) {
      uint8_t key = SReadByte(s_);
      table[key] = read();
    }
  }

 private:
  void Procedure(uint8_t& procedure, uint8_t& custom, int32_t& id) {
    procedure = SReadByte(s_);
    if (!procedure) return;
    custom = SReadByte(s_);
    id = SReadLongint(s_);
  }

  TStream& s_;
  TSM_CharGroupManager& groups_;
};

void ReadTables(TStream& s, TParserTables& t) {
  t.Keywords->LoadFromStream(s);
  TTableReader r(s, t.Keywords->Groups());
  r.Keyed(t.Handlers, kHandlerMin, [&] { return r.Handler(); });
  r.Keyed(t.StartTable, kTokenRecordMin, [&] { return r.Token(); });
  int32_t n = r.Count(1 + kSetSize);
  for (int32_t i = 0; i < n; ++i) {
    uint8_t code = SReadByte(s);
    t.DefaultStateSets[code] = SReadSet(s);
  }
  r.Keyed(t.StateRecords, kStateRecordSize, [&] { return r.State(); });
  n = r.Count(1 + 4);
  for (int32_t i = 0; i < n; ++i) {
    uint8_t state = SReadByte(s);
    t.StateTables[state].reset();
    TStateTable& table = t.StateTable(state);
    r.Keyed(table.Entries, kTokenRecordMin + 4, [&] {
      auto record = r.Token();
      table.Ranges = r.Ranges();  // the same list follows every entry; the last one counts
      return record;
    });
  }
  t.AnchorSet = SReadSet(s);
  t.BoundedSet = SReadSet(s);
  t.DefaultSet = SReadSet(s);
  t.UsesCustomProcedures = SReadByte(s);
  t.NoStateTables = t.StatesWithTables.IsEmpty();
}

std::string MessageOf(const std::exception& e) {
  if (auto* ex = dynamic_cast<const Exception*>(&e)) return ex->Message();
  return e.what();
}
}  // namespace

void TVizodiViduParser::WriteParserData(TStream& stream) const {
  SWriteWord(stream, kParserVersion);
  try {
    TMemoryStream body;
    settings_->StreamVersion = kParserVersion;
    struct TVersionBack {
      TSM_Settings& s;
      ~TVersionBack() { s.StreamVersion = INT32_MAX; }
    } back{*settings_};
    settings_->SaveToStream(body);
    WriteTables(body, tables_);
    SWriteLongint(stream, static_cast<int32_t>(body.Size()));
    body.SetPosition(0);
    compressor_.InputStream = &body;
    compressor_.OutputStream = &stream;
    compressor_.Compress();
  } catch (const std::exception& e) {
    throw Exception(Format("%s: %s", Name, MessageOf(e)));
  }
}

void TVizodiViduParser::ReadParserData(TStream& stream) {
  Reset();
  uint16_t version = 0;
  try {
    version = SReadWord(stream);
  } catch (const std::exception& e) {
    throw Exception(Format("%s: %s", Name, MessageOf(e)));
  }
  if (version < kOldestReadable) {
    VersionError(version);
    return;
  }
  try {
    SReadLongint(stream);  // the body's length; the compressed body carries its own size
    TMemoryStream body;
    compressor_.InputStream = &stream;
    compressor_.OutputStream = &body;
    compressor_.Decompress();
    body.SetPosition(0);

    // Settings and tables are read into temporaries and taken over only when all is read.
    // The settings object stays the same (the editors hold it).
    TSM_Settings settings;
    settings.GutterFont = settings_->GutterFont;  // a version 50 body has none
    settings.StreamVersion = version;
    settings.LoadFromStream(body);
    settings.StreamVersion = INT32_MAX;
    TParserTables loaded;
    ReadTables(body, loaded);

    settings_->Assign(settings);
    tables_ = std::move(loaded);
    currentTable_ = &tables_.StartTable;
    ForgetContexts();
    ForgetPlainChars();
  } catch (const std::exception& e) {
    // Nothing of a damaged body stays: no tables, default settings.
    Reset();
    throw Exception(Format("%s: %s", Name, MessageOf(e)));
  }
}

void TVizodiViduParser::VersionError(uint16_t version) {
  std::string text = Format(LoadStr(SParserVersion).c_str(), Name, int{kParserVersion}, int{version});
  if (ComponentState & (csLoading | csReading)) throw EVizodiViduParserError(text);
  if (OnParserVersionError) {
    OnParserVersionError(this, version, kParserVersion);
  } else if (Prompter) {
    MessageDlg(*Prompter, text, mtInformation, mbOKOnly);
  }
}
