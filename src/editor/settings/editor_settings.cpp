/*
 * TSM_Settings holds what editors share: plain values in its TSettingsValues base, three owned
 * lists (auto-replace, templates, key map) and keyword tables compiled into one keyword trie.
 * SaveToStream and ReadFrom walk the same fields in the same order. LoadFromStream reads into a
 * blank scratch object and takes its contents only after the whole stream has been read, turning
 * other exceptions into EReadError. Editors register through AddRef and Release, which count the
 * users of the display resources: they are made for the first user and freed when the count
 * returns to zero.
 */
#include "editor/settings/editor_settings.h"

#include <algorithm>

#include "base/stream_primitives.h"
#include "editor/settings/default_key_map.h"
#include "platform/string_table.h"

namespace {
constexpr size_t kMaxStyleName = 25;

// Rejects a COUNT of records of at least MINSIZE bytes each that the stream cannot hold.
void CheckCount(TStream& s, int32_t count, int64_t minSize) {
  // Example: 100 format records of 17 bytes with 1000 bytes left fail before anything is read,
  // since 1000 / 17 is 58; a negative count passes and its loop runs zero times.
  if (count > s.Remaining() / minSize) throw EReadError(SReadError);
}

[[noreturn]] void IndexError(int index) { throw Exception(Format("List index out of bounds (%d)", index)); }
}  // namespace

// The three lists are made empty and Reset is skipped, so the key map has no bindings;
// LoadFromStream uses this form for its scratch object.
TSM_Settings::TSM_Settings(TBlank)
    : autoReplace_(std::make_unique<TAutoReplace>()),
      templates_(std::make_unique<TCodeTemplates>()),
      keyMap_(std::make_unique<TKeyboardActionController>()) {}

// Reset fills in the defaults, including the default key map.
TSM_Settings::TSM_Settings() : TSM_Settings(TBlank{}) { Reset(); }

TSM_Settings::~TSM_Settings() {
  // Resources still in use at destruction are given back first.
  if (ResourceUsers > 0) FreeResources();
}

std::string TSettingsValues::DefaultLanguageName() { return LoadStr(SCustomLanguage); }

std::array<int32_t, TSettingsValues::kTabStops> TSettingsValues::NoTabStops() {
  std::array<int32_t, kTabStops> stops;
  stops.fill(-1);
  return stops;
}

std::array<TFormatEntry, 256> TSettingsValues::DefaultFormats() {
  std::array<TFormatEntry, 256> formats{};
  // In a new setting only format 0 is in use.
  formats[0].InUse = 1;
  return formats;
}

void TSM_Settings::Reset() {
  // Resources are freed while the old formats are still in place, since FreeResources clears each
  // format's Font.
  if (ResourceUsers > 0) FreeResources();
  static_cast<TSettingsValues&>(*this) = TSettingsValues{};
  // Clear, unlike Reset, also restores the default activation keys.
  autoReplace_->Clear();
  templates_->Reset();
  keyMap_->Assign(DefaultKeyMap());
  // Marks the hotspot cache stale so GetHasActiveSites recomputes it.
  FormatsChanged = 1;
  HasActiveSitesCache = 0;
  keywordTables_.reset();
  keywordTrie_.reset();
  // The generation changes with every trie replacement, this drop included.
  ++keywordGeneration_;
}

// ---- stream form

void TSM_Settings::SaveToStream(TStream& s) const {
  // Fields go out in exactly the order ReadFrom takes them, so a change on one side must be
  // matched on the other.
  SWriteString(s, ExampleText);
  SWriteString(s, LanguageName);
  SWriteString(s, WrapOverride);
  for (int32_t v : {static_cast<int32_t>(Options), MarginWidth, RightMargin, WordWrapColumn, GutterWidth, IndentStep,
                    MarginColor, GutterColor, SelTextColor, SelTextBack, TabDefault})
    SWriteLongint(s, v);

  // Only formats in use are written, each as 17 bytes: index, style, two int32 colours, three flag
  // bytes and an int32 InUse, the record size ReadFrom checks.
  SWriteLongint(s, static_cast<int32_t>(std::count_if(formats_.begin(), formats_.end(),
                                                      [](const TFormatEntry& f) { return f.InUse != 0; })));
  for (int i = 0; i < 256; ++i) {
    const TFormatEntry& f = formats_[static_cast<size_t>(i)];
    if (!f.InUse) continue;
    SWriteByte(s, static_cast<uint8_t>(i));
    SWriteByte(s, f.Style);
    SWriteLongint(s, f.TextColor);
    SWriteLongint(s, f.BackColor);
    SWriteByte(s, f.UseDefaultText);
    SWriteByte(s, f.UseDefaultBack);
    SWriteByte(s, f.Hotspot);
    SWriteLongint(s, f.InUse);
  }

  // Zero entries of the token map are left out; the rest go as 2-byte index and value pairs.
  SWriteLongint(s, static_cast<int32_t>(256 - std::count(tokenMap_.begin(), tokenMap_.end(), 0)));
  for (int i = 0; i < 256; ++i) {
    if (!tokenMap_[static_cast<size_t>(i)]) continue;
    SWriteByte(s, static_cast<uint8_t>(i));
    SWriteByte(s, tokenMap_[static_cast<size_t>(i)]);
  }

  SWriteLongint(s, static_cast<int32_t>(std::count_if(editable_.begin(), editable_.end(),
                                                      [](const TEditableEntry& e) { return !e.Name.empty(); })));
  // Unnamed style places are skipped, so named styles read back packed into the first places in
  // their order.
  for (const TEditableEntry& e : editable_) {
    if (e.Name.empty()) continue;
    SWriteString(s, e.Name);
    SWriteByte(s, e.Format);
  }

  // All kTabStops stops are written without a count, so writer and reader must agree on kTabStops.
  for (int32_t stop : tabStops_) SWriteLongint(s, stop);
  SWriteString(s, FontName);
  SWriteLongint(s, FontSize);
  for (uint8_t b : {FontCharSet, MarginUseDefault, SelTextUseDefault, SelBackUseDefault, GutterUseDefault})
    SWriteByte(s, b);

  int32_t tables = 0;
  for (int p = 0; p < kKeywordPlaces; ++p) tables += KeywordTable(p) ? 1 : 0;
  SWriteLongint(s, tables);
  for (int p = 0; p < kKeywordPlaces; ++p) {
    const TKeywordDefinitions* t = KeywordTable(p);
    if (!t) continue;
    SWriteSet(s, t->States);
    SWriteString(s, t->GroupText);
    SWriteLongint(s, t->CaseSensitive);
    SWriteLongint(s, static_cast<int32_t>(t->Words.size()));
    for (const auto& [word, token] : t->Words) {
      SWriteString(s, word);
      SWriteLongint(s, token);
    }
  }

  autoReplace_->SaveToStream(s);
  templates_->SaveToStream(s);
  keyMap_->SaveToStream(s);

  // The gutter font exists only in streams above version 50, and ReadFrom tests the same
  // StreamVersion.
  if (StreamVersion > 50) {
    SWriteString(s, GutterFont.Name);
    SWriteLongint(s, GutterFont.Size);
    SWriteByte(s, GutterFont.CharSet);
    SWriteLongint(s, GutterFont.Color);
    SWriteByte(s, GutterFont.Style);
  }
}

// Fills a blank object; a throw leaves it half filled, and LoadFromStream discards it.
void TSM_Settings::ReadFrom(TStream& s) {
  ExampleText = SReadString(s);
  LanguageName = SReadString(s);
  WrapOverride = SReadString(s);
  Options = static_cast<uint32_t>(SReadLongint(s));
  for (int32_t* v : {&MarginWidth, &RightMargin, &WordWrapColumn, &GutterWidth, &IndentStep, &MarginColor,
                     &GutterColor, &SelTextColor, &SelTextBack, &TabDefault})
    *v = SReadLongint(s);
  // Tab positions are computed with it, so a stored width below 1 is damage.
  if (TabDefault < 1) throw EReadError(LoadStr(SIllegalTabDefault));

  int32_t count = SReadLongint(s);
  CheckCount(s, count, 17);
  for (int32_t i = 0; i < count; ++i) {
    TFormatEntry f;
    uint8_t index = SReadByte(s);
    f.Style = SReadByte(s);
    f.TextColor = SReadLongint(s);
    f.BackColor = SReadLongint(s);
    f.UseDefaultText = SReadByte(s);
    f.UseDefaultBack = SReadByte(s);
    f.Hotspot = SReadByte(s);
    f.InUse = SReadLongint(s);
    // The index is a byte, so it is always inside the 256 formats; a repeated index keeps the last
    // record.
    formats_[index] = f;
  }

  count = SReadLongint(s);
  CheckCount(s, count, 2);
  for (int32_t i = 0; i < count; ++i) {
    uint8_t token = SReadByte(s);
    // A repeated token likewise keeps its last value.
    tokenMap_[token] = SReadByte(s);
  }

  count = SReadLongint(s);
  CheckCount(s, count, 5);
  for (int32_t i = 0; i < count; ++i) {
    std::string name = SReadString(s);
    uint8_t format = SReadByte(s);
    // Styles beyond the 50 places are read past and dropped.
    if (i < kEditableStyles) editable_[static_cast<size_t>(i)] = {name.substr(0, kMaxStyleName), format};
  }

  for (int32_t& stop : tabStops_) stop = SReadLongint(s);
  FontName = SReadString(s);
  FontSize = SReadLongint(s);
  for (uint8_t* b : {&FontCharSet, &MarginUseDefault, &SelTextUseDefault, &SelBackUseDefault, &GutterUseDefault})
    *b = SReadByte(s);

  count = SReadLongint(s);
  // A table needs at least 44 bytes: a 32-byte state set and three int32 fields (the group text's
  // length, the case flag, the word count).
  CheckCount(s, count, 32 + 4 + 4 + 4);
  for (int32_t i = 0; i < count; ++i) {
    TStateSet states = SReadSet(s);
    std::string group = SReadString(s);
    int32_t caseSensitive = SReadLongint(s);
    int32_t words = SReadLongint(s);
    // Each table's word count is checked against what the stream still holds, at 8 bytes per word
    // (a string length and a token).
    CheckCount(s, words, 8);
    std::vector<std::pair<std::string, int32_t>> list;
    // The max keeps a negative count from becoming a huge size_t.
    list.reserve(static_cast<size_t>(std::max(words, 0)));
    for (int32_t w = 0; w < words; ++w) {
      std::string word = SReadString(s);
      list.emplace_back(std::move(word), SReadLongint(s));
    }
    // Overlapping state sets or too many tables raise here, and LoadFromStream reports that as
    // EReadError.
    DefineKeywordTable(states, group, list, caseSensitive);
  }

  // These read into the scratch object's own lists, which TakeLoaded later copies.
  autoReplace_->LoadFromStream(s);
  templates_->LoadFromStream(s);
  keyMap_->LoadFromStream(s);

  if (StreamVersion > 50) {
    GutterFont.Name = SReadString(s);
    GutterFont.Size = SReadLongint(s);
    GutterFont.CharSet = SReadByte(s);
    GutterFont.Color = SReadLongint(s);
    GutterFont.Style = SReadByte(s);
  }
}

void TSM_Settings::LoadFromStream(TStream& stream) {
  TSM_Settings loaded{TBlank{}};
  // The scratch object takes the version before reading, so it expects the same layout as this
  // one.
  loaded.StreamVersion = StreamVersion;
  loaded.GutterFont = GutterFont;  // a stream of version 50 has none
  try {
    loaded.ReadFrom(stream);
  } catch (const EReadError&) {
    // An EReadError passes on unchanged rather than being wrapped again.
    throw;
  } catch (const Exception& e) {
    // Damaged content (a duplicate keyword, a bad key text or group) is a read error too.
    throw EReadError(e.Message());
  }
  // Only a fully read stream gets here, so any failure above leaves the settings as they were.
  TakeLoaded(loaded);
}

void TSM_Settings::TakeLoaded(TSM_Settings& loaded) {
  // Resources go first, while formats_ still holds the old values.
  if (ResourceUsers > 0) FreeResources();
  static_cast<TSettingsValues&>(*this) = std::move(static_cast<TSettingsValues&>(loaded));
  // The owned lists keep their identity (editors bind their events to them); only their
  // contents change, by copies of what was loaded, which cannot fail.
  autoReplace_->Assign(*loaded.autoReplace_);
  templates_->Assign(*loaded.templates_);
  keyMap_->Assign(*loaded.keyMap_);
  FormatsChanged = 1;
  HasActiveSitesCache = 0;
  // Tables and their trie move in together, and raising the generation tells holders of the old
  // trie that it is gone.
  keywordTables_ = std::move(loaded.keywordTables_);
  keywordTrie_ = std::move(loaded.keywordTrie_);
  ++keywordGeneration_;
  // A differing gutter font goes through SetGutterFont so the editors are asked to repaint.
  if (!(GutterFont == loaded.GutterFont)) SetGutterFont(loaded.GutterFont);
}

// ---- editors and display resources

void TSM_Settings::AddRef(TCustomVizodiVidu* editor) {
  // The count is raised before RefreshResources, whose guard needs at least one user, so the first
  // AddRef makes the resources; an editor is listed once however often it registers.
  if (ResourceUsers++ == 0) RefreshResources();
  if (std::find(Editors.begin(), Editors.end(), editor) == Editors.end()) Editors.push_back(editor);
}

void TSM_Settings::Release(TCustomVizodiVidu* editor) {
  // The count never goes below zero, and the last Release frees the resources.
  if (ResourceUsers > 0 && --ResourceUsers == 0) FreeResources();
  Editors.erase(std::remove(Editors.begin(), Editors.end(), editor), Editors.end());
}

void TSM_Settings::RefreshResources() {
  // Without users nothing is made; otherwise the old resources go before new ones are made.
  if (ResourceUsers <= 0) return;
  FreeResources();
  MakeResources();
}

void TSM_Settings::MakeResources() {
  if (Resources) Resources->MakeResources(*this);
}

void TSM_Settings::FreeResources() {
  if (Resources) Resources->FreeResources(*this);
  // Each format's Font is zeroed even without a Resources handler.
  for (TFormatEntry& f : formats_) f.Font = 0;
}

// ---- formats, styles, tab stops

void TSM_Settings::SetFormatEntry(uint8_t index, const TFormatEntry& entry) {
  formats_[index] = entry;
  // The hotspot cache has to be recomputed after any format change.
  FormatsChanged = 1;
}

void TSM_Settings::SetEditableEntry(int number, const TEditableEntry& entry) {
  // Style numbers are one-based: 1 reaches the first place and kEditableStyles the last, while 0
  // raises "List index out of bounds (0)"; names longer than 25 characters are cut.
  if (number < 1 || number > kEditableStyles) IndexError(number);
  editable_[static_cast<size_t>(number - 1)] = {entry.Name.substr(0, kMaxStyleName), entry.Format};
}

TEditableEntry TSM_Settings::GetEditableEntry(int number) const {
  if (number < 1 || number > kEditableStyles) IndexError(number);
  return editable_[static_cast<size_t>(number - 1)];
}

void TSM_Settings::SetTabStop(int index, int32_t column) {
  // Tab stop indexes are zero-based, unlike style numbers.
  if (index < 0 || index >= kTabStops) IndexError(index);
  tabStops_[static_cast<size_t>(index)] = column;
}

int32_t TSM_Settings::GetTabStop(int index) const {
  if (index < 0 || index >= kTabStops) IndexError(index);
  return tabStops_[static_cast<size_t>(index)];
}

bool TSM_Settings::GetHasActiveSites() {
  // The scan over all 256 formats runs only after a change; the answer is true when some in-use
  // format is a hotspot.
  if (FormatsChanged) {
    HasActiveSitesCache = std::any_of(formats_.begin(), formats_.end(),
                                      [](const TFormatEntry& f) { return f.InUse && f.Hotspot; });
    FormatsChanged = 0;
  }
  return HasActiveSitesCache != 0;
}

// ---- keyword tables

const TKeywordDefinitions* TSM_Settings::KeywordTable(int place) const {
  // No tables at all, or a place outside 0 to kKeywordPlaces - 1, gives null.
  if (!keywordTables_ || place < 0 || place >= kKeywordPlaces) return nullptr;
  return (*keywordTables_)[static_cast<size_t>(place)].get();
}

void TSM_Settings::DefineKeywordTable(const TStateSet& states, const std::string& groupText,
                                      const std::vector<std::pair<std::string, int32_t>>& words,
                                      int32_t caseSensitive) {
  // An empty state set stands for state 0.
  const TStateSet set = states.IsEmpty() ? TSet256::Of({0}) : states;
  if (!keywordTables_) keywordTables_ = std::make_unique<std::array<std::unique_ptr<TKeywordDefinitions>, kKeywordPlaces>>();
  auto& places = *keywordTables_;
  size_t place = 0;
  // Occupied places are scanned in order: a disjoint set is passed, an equal set is replaced, and
  // an overlapping unequal set raises, so {1} fails against an existing {0,1} while {2} goes to
  // the first free place; nothing changes before these checks pass.
  for (; place < places.size() && places[place]; ++place) {
    if (!places[place]->States.Meets(set)) continue;
    if (places[place]->States == set) break;
    throw EKeywords("Ambigious key table state definition");
  }
  // When every place is held by another set there is no room.
  if (place == places.size()) throw EKeywords("Too many keyword tables declared");
  places[place] = std::make_unique<TKeywordDefinitions>(TKeywordDefinitions{set, groupText, caseSensitive, words});
  InvalidateKeywordTrie();
}

void TSM_Settings::InvalidateKeywordTrie() {
  // The trie is dropped and the generation raised even when no tables exist.
  keywordTrie_.reset();
  ++keywordGeneration_;
  if (!keywordTables_) return;
  for (const auto& table : *keywordTables_) {
    if (!table) continue;
    // A trie exists as soon as any table does, even one without words.
    if (!keywordTrie_) keywordTrie_ = std::make_unique<TKeywords>();
    if (table->Words.empty()) continue;
    TSM_CharGroup follow;
    if (table->GroupText.empty()) {
      // An empty group text lets any byte follow a keyword.
      follow.AddRange('\0', '\xFF');
    } else {
      int pos = 1;
      TSM_CharGroup_SetFromString(table->GroupText, pos, follow);
    }
    for (const auto& [word, token] : table->Words)
      if (!word.empty()) keywordTrie_->Add(word, table->CaseSensitive != 0, token, table->States, follow);
  }
}

// ---- gutter font

void TSM_Settings::SetGutterFont(const TFontAttributes& font) {
  GutterFont = font;
  GutterFontChange();
}

void TSM_Settings::GutterFontChange() {
  // Without Resources no editor is told of the change.
  if (!Resources) return;
  try {
    Resources->InvalidateEditors(*this);
  } catch (const Exception&) {
    // A failed repaint must not stop a settings change.
  }
}
