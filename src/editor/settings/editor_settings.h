#pragma once
// The settings of one language: option bits, margins, gutter, colours, tab stops, the editor
// font, 256 display formats with the token-to-format map, the named styles the user may edit,
// the highlighter's extra keyword tables, and the language's auto-replace list, code templates
// and key map. Every editor of the language shares one object; its stream form is embedded in
// the compiled highlighter tables.
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/keywords.h"
#include "base/set256.h"
#include "base/sm_base.h"
#include "editor/settings/auto_replace.h"
#include "editor/settings/code_templates.h"
#include "editor/settings/key_map.h"
#include "platform/color.h"

class TCustomVizodiVidu;
class TSM_Settings;

// Option bits of TSM_Settings::Options (0x2, 0x4 and 0x8 carry none).
enum : uint32_t {
  smoLineNumbers = 0x1,
  smoSyntaxHighlight = 0x10,
  smoPrintWrap = 0x20,
  smoPrintLineNos = 0x40,
  smoPrintFilename = 0x80,
  smoPrintDate = 0x100,
  smoPrintPageNos = 0x200,
  smoWordWrap = 0x400,
  smoAutoIndent = 0x800,
  smoTabToColumn = 0x1000,
  smoWrapOverride = 0x2000,
  smoWordSelect = 0x4000,
  smoShowRMargin = 0x8000,
  smoShowGutter = 0x10000,
  smoShowWrapColumn = 0x20000,
  smoTitleAsFilename = 0x40000,
  smoProcessDroppedFiles = 0x80000,
  smoBlockOverwriteCursor = 0x100000,
  smoShowWrapGlyph = 0x200000,
  smoColumnTrack = 0x400000,
  smoUseTAB = 0x800000,
  smoSmartFill = 0x1000000,
  smoOLEDragSource = 0x2000000,
  smoShowAllChars = 0x4000000,
  smoCaretAfterEOL = 0x8000000,
};
inline constexpr uint32_t kDefaultOptions = 0x3FFDBF0;

// Font-style bits of formats and fonts.
enum : uint8_t { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };

// A named style offered for editing: at most 25 characters and the format it stands for.
struct TEditableEntry {
  std::string Name;
  uint8_t Format = 0;
};

// One display format.
struct TFormatEntry {
  uint8_t Style = 0;  // fsBold | fsItalic | fsUnderline | fsStrikeOut
  TColor TextColor = clBlack;
  TColor BackColor = clWhite;
  uint8_t UseDefaultText = 0;
  uint8_t UseDefaultBack = 0;
  uint8_t Hotspot = 0;  // text in this format is an active site for the mouse
  int32_t InUse = 0;
  intptr_t Font = 0;  // the display font the view made for this entry; 0 for none
};

// One extra keyword table of the highlighter.
struct TKeywordDefinitions {
  TStateSet States;        // where the table is valid
  std::string GroupText;   // follow characters in character-group notation; empty: all
  int32_t CaseSensitive = 0;
  std::vector<std::pair<std::string, int32_t>> Words;  // word and token code
};

// Attributes of a font (the gutter's line-number font).
struct TFontAttributes {
  std::string Name = "MS Sans Serif";
  int32_t Size = 8;
  uint8_t CharSet = 1;  // DEFAULT_CHARSET
  TColor Color = clWindowText;
  uint8_t Style = 0;
  bool operator==(const TFontAttributes&) const = default;
};

// What the view layer does for a settings object: it makes the display fonts and glyphs while
// editors use the settings, and repaints the editors when the gutter font changes.
class TSettingsResources {
 public:
  virtual ~TSettingsResources() = default;
  virtual void MakeResources(TSM_Settings& settings) = 0;
  virtual void FreeResources(TSM_Settings& settings) = 0;
  virtual void InvalidateEditors(TSM_Settings& settings) = 0;
};

// The values of a language's settings with their defaults: what Reset restores and, with the
// owned lists, what the stream form carries.
struct TSettingsValues {
  static constexpr int kEditableStyles = 50;
  static constexpr int kTabStops = 32;

  std::string ExampleText;
  std::string LanguageName = DefaultLanguageName();
  std::string WrapOverride = ">|:";
  uint8_t FontCharSet = 1;  // DEFAULT_CHARSET
  uint32_t Options = kDefaultOptions;
  int32_t TabDefault = 4;
  int32_t MarginWidth = 2;
  int32_t RightMargin = 80;
  int32_t WordWrapColumn = 0;
  int32_t GutterWidth = 34;
  int32_t IndentStep = 1;
  TColor MarginColor = clWhite;
  TColor GutterColor = clBtnFace;
  // System colours stay symbolic and are resolved against the desktop when painted.
  TColor SelTextColor = clHighlightText;
  TColor SelTextBack = clHighlight;
  std::string FontName = "Courier New";
  int32_t FontSize = 10;
  uint8_t MarginUseDefault = 0;
  uint8_t SelTextUseDefault = 0;
  uint8_t SelBackUseDefault = 0;
  uint8_t GutterUseDefault = 0;

  bool Has(uint32_t option) const { return (Options & option) != 0; }

 protected:
  static std::string DefaultLanguageName();
  static std::array<int32_t, kTabStops> NoTabStops();
  static std::array<TFormatEntry, 256> DefaultFormats();

  std::array<TEditableEntry, kEditableStyles> editable_{};
  std::array<int32_t, kTabStops> tabStops_ = NoTabStops();
  std::array<uint8_t, 256> tokenMap_{};
  std::array<TFormatEntry, 256> formats_ = DefaultFormats();
};

class TSM_Settings : public TSM_Base, public TSettingsValues {
 public:
  static constexpr int kKeywordPlaces = 21;

  TSM_Settings();
  ~TSM_Settings() override;
  TSM_Settings(const TSM_Settings&) = delete;
  TSM_Settings& operator=(const TSM_Settings&) = delete;

  int32_t ResourceUsers = 0;  // registered editors; fonts and glyphs exist while above 0
  uint8_t FormatsChanged = 1;
  uint8_t HasActiveSitesCache = 0;
  uint8_t Printing = 0;  // fonts and glyphs are made for the printer
  TFontAttributes GutterFont;
  std::vector<TCustomVizodiVidu*> Editors;
  // The bind token of the editor the templates, auto-replace list and key map report to (the
  // last one that ran SetUI); expired when that editor is gone.
  std::weak_ptr<TCustomVizodiVidu*> UIEditor;
  // The version of the table stream being read or written (50 or 51); the highest integer
  // otherwise, so copies through the stream form carry everything.
  int32_t StreamVersion = INT32_MAX;
  // The view's font and glyph maker; none in the core alone.
  TSettingsResources* Resources = nullptr;

  TAutoReplace& AutoReplace() { return *autoReplace_; }
  TCodeTemplates& Templates() { return *templates_; }
  TKeyboardActionController& KeyMap() { return *keyMap_; }
  const TKeyboardActionController& KeyMap() const { return *keyMap_; }

  // Back to the defaults (GutterFont, ResourceUsers, Printing, StreamVersion and the editor
  // list stay).
  void Reset();

  void SaveToStream(TStream& stream) const override;
  // Reads a whole settings stream. Counts and lengths are checked against what the stream
  // holds; a stream that is short, damaged or inconsistent raises EReadError and leaves the
  // settings as they were.
  void LoadFromStream(TStream& stream) override;

  void AddRef(TCustomVizodiVidu* editor);
  void Release(TCustomVizodiVidu* editor);
  void RefreshResources();
  void MakeResources();
  void FreeResources();

  void SetFormatEntry(uint8_t index, const TFormatEntry& entry);
  TFormatEntry GetFormatEntry(uint8_t index) const { return formats_[index]; }
  void SetMapEntry(uint8_t token, uint8_t format) { tokenMap_[token] = format; }
  uint8_t GetMapEntry(uint8_t token) const { return tokenMap_[token]; }
  // Numbers 1 to 50.
  void SetEditableEntry(int number, const TEditableEntry& entry);
  TEditableEntry GetEditableEntry(int number) const;
  // Indexes 0 to 31; -1 marks a free place.
  void SetTabStop(int index, int32_t column);
  int32_t GetTabStop(int index) const;
  void SetTabStops(const std::array<int32_t, kTabStops>& stops) { tabStops_ = stops; }
  const std::array<int32_t, kTabStops>& GetTabStops() const { return tabStops_; }
  bool GetHasActiveSites();

  // Enters a keyword table for STATES (an empty set stands for {0}): replaces the table of
  // exactly those states; EKeywords "Ambigious key table state definition" when it overlaps
  // another, "Too many keyword tables declared" past 21 tables. Rebuilds the trie.
  void DefineKeywordTable(const TStateSet& states, const std::string& groupText,
                          const std::vector<std::pair<std::string, int32_t>>& words, int32_t caseSensitive);
  void InvalidateKeywordTrie();
  // The table at PLACE (0 to 20), or null.
  const TKeywordDefinitions* KeywordTable(int place) const;
  // One trie of every table's words, or null when there are no tables.
  const TKeywords* KeywordTrie() const { return keywordTrie_.get(); }
  // The lexer keeps the trie's current states equal to its own.
  TKeywords* KeywordTrie() { return keywordTrie_.get(); }
  // Changes whenever the trie is rebuilt, replaced or dropped: what a lexer worked out from
  // the trie holds while this stays the same.
  uint32_t KeywordGeneration() const { return keywordGeneration_; }

  void SetGutterFont(const TFontAttributes& font);
  void GutterFontChange();

  const char* ClassName() const override { return "TSM_Settings"; }

 private:
  // A blank object for a load to fill: the defaults, but an empty key map, which every
  // stream replaces.
  struct TBlank {};
  explicit TSM_Settings(TBlank);
  void ReadFrom(TStream& stream);
  void TakeLoaded(TSM_Settings& loaded);

  std::unique_ptr<TAutoReplace> autoReplace_;
  std::unique_ptr<TCodeTemplates> templates_;
  std::unique_ptr<TKeyboardActionController> keyMap_;
  std::unique_ptr<std::array<std::unique_ptr<TKeywordDefinitions>, kKeywordPlaces>> keywordTables_;
  std::unique_ptr<TKeywords> keywordTrie_;
  uint32_t keywordGeneration_ = 0;
};
