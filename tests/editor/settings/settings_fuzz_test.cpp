// Damaged settings streams: 10,000 mutations of valid streams, each of which must either load
// or raise the read error, leave the settings untouched when it fails, and never allocate more
// than the input could justify.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>

#include "base/stream_primitives.h"
#include "editor/settings/editor_settings.h"
#include "support/mutation.h"

namespace {
thread_local bool tracking = false;
thread_local size_t largest = 0;

void* Allocate(size_t n) {
  if (tracking && n > largest) largest = n;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Replaced for this test program so that the largest single allocation can be watched.
void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {
std::string Saved(TSM_Settings& s, int32_t version) {
  s.StreamVersion = version;
  TMemoryStream m;
  s.SaveToStream(m);
  s.StreamVersion = INT32_MAX;
  return m.Bytes();
}

std::string Seed() {
  TSM_Settings s;
  s.ExampleText = "my $x = 1;\r";
  s.LanguageName = "PERL";
  TFormatEntry f;
  f.InUse = 1;
  f.Style = fsBold;
  for (uint8_t i : {1, 2, 14, 200}) s.SetFormatEntry(i, f);
  s.SetMapEntry(14, 2);
  s.SetMapEntry(3, 1);
  s.SetEditableEntry(1, {"Keywords", 2});
  s.SetEditableEntry(2, {"Strings", 1});
  s.DefineKeywordTable(TSet256::Of({0}), "[^a-zA-Z0-9_]", {{"print", 14}, {"my", 14}, {"sub", 15}}, 0);
  s.DefineKeywordTable(TSet256::Of({4, 5}), "", {{"END", 9}}, 1);
  s.AutoReplace().AddEntry("teh", "the");
  s.AutoReplace().AddEntry("recieve", "receive");
  s.Templates().Define("for", "for loop", "for (|) {\r}");
  s.Templates().Define("sub", "", "sub | {\r}");
  s.KeyMap().Clear();
  s.KeyMap().SetActionCodeName(2, "Line start");
  s.KeyMap().DefineKeyAction(0x4000 | 'K', 'I', 17);
  s.KeyMap().DefineKeyAction(0x24, 0, 2);
  return Saved(s, 51);
}

constexpr int32_t kInteresting[] = {0, 1, -1, 255, 256, 0x7FFF, 0x10000, 0x7FFFFFFF, INT32_MIN, 1000000};

// Random damage, or a count or length replaced by a telling value.
std::string Damaged(std::string bytes, std::mt19937& rng) {
  if (rng() % 3 || bytes.size() < 4) {
    Mutate(bytes, rng);
    return bytes;
  }
  const auto v = static_cast<uint32_t>(kInteresting[rng() % std::size(kInteresting)]);
  const size_t at = rng() % (bytes.size() - 3);
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  return bytes;
}
}  // namespace

TEST(SettingsFuzz, DamagedStreamsLoadOrRaiseTheReadError) {
  const std::string seed = Seed();
  TSM_Settings live;
  std::string before = Saved(live, 51);
  std::mt19937 rng(20240604);
  int loaded = 0, refused = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::string input = Damaged(seed, rng);
    const int32_t version = (i & 1) ? 51 : 50;
    live.StreamVersion = version;
    TReadOnlyMemoryStream in(input);
    largest = 0;
    tracking = true;
    try {
      live.LoadFromStream(in);
      tracking = false;
      ++loaded;
    } catch (const EReadError&) {
      tracking = false;
      ++refused;
      live.StreamVersion = INT32_MAX;
      ASSERT_EQ(Saved(live, 51), before) << "mutation " << i << " changed the settings and failed";
    } catch (const std::exception& e) {
      tracking = false;
      FAIL() << "mutation " << i << " raised " << e.what();
    }
    ASSERT_LE(largest, 64 * 1024 + 4 * input.size()) << "mutation " << i;
    live.StreamVersion = INT32_MAX;
    const std::string now = Saved(live, 51);
    if (now != before) {
      // Whatever loaded saves to a stream that loads again.
      TSM_Settings copy;
      TReadOnlyMemoryStream again(now);
      ASSERT_NO_THROW(copy.LoadFromStream(again)) << "mutation " << i;
      before = now;
    }
  }
  // Both outcomes occur, so the mutations reach past the first field.
  EXPECT_GT(loaded, 100);
  EXPECT_GT(refused, 1000);
}
