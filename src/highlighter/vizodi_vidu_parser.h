#pragma once
// The highlighter component of one language: its compiled tables (lexer_tables.h), the
// run-time lexer that cuts an editor's text into tokens with them, the language's editor
// settings (shared by reference with every attached editor), and the stored form of both,
// the "Parser" property.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/control/custom_vizodi_vidu_parser.h"
#include "editor/settings/editor_settings.h"
#include "highlighter/storage/compressor.h"
#include "highlighter/lexer_tables.h"
#include "highlighter/rt_stack.h"
#include "highlighter/script_position.h"
#include "highlighter/token_procedures.h"

class TParserClient;
class TPrompter;
class TRegistryStore;

// Pages of the editor options dialog (a set: bit 1 << page).
enum TSM_PropPage { ppOPTIONS, ppHIGHLIGHTING, ppKEYS, ppAUTOCORRECT, ppTEMPLATES };
using TSM_PropPages = uint32_t;
inline constexpr TSM_PropPages kAllPropPages = 31;

class TVizodiViduParser : public TCustomVizodiViduParser {
 public:
  // The format version the component writes.
  static constexpr uint16_t kParserVersion = 51;

  // (sender, ParseID, stream, var kLength, var kValue) -> accepted. At the call the stream
  // stands on the first character to examine, kLength holds the token's length so far and
  // kValue the current token code. A handler that accepts advances the stream over what it
  // takes, updates kLength, may change kValue and answers true; one that declines answers
  // false (the lexer then puts the stream back itself).
  using TCustomParseEvent =
      std::function<bool(TObject* sender, int32_t parseID, TCustomEdStream& stream, int32_t& kLength, int32_t& kValue)>;
  // (sender, version read, version expected)
  using TVersionErrorEvent = std::function<void(TObject* sender, uint16_t encountered, uint16_t expected)>;
  // Runs the editor options dialog on the given pages; true when it was accepted.
  using TOptionsDialogRunner = std::function<bool(TVizodiViduParser& parser, TSM_PropPages pages)>;

  TVizodiViduParser();
  ~TVizodiViduParser() override;
  TVizodiViduParser(const TVizodiViduParser&) = delete;
  TVizodiViduParser& operator=(const TVizodiViduParser&) = delete;
  const char* ClassName() const override { return "TVizodiViduParser"; }

  // ---- Published properties
  std::string Script;       // the highlighter script the tables were compiled from
  std::string Compile;      // stored text without effect ("Compiled")
  std::string RegistryKey;  // per-user key of the language's styles and key assignments
  bool UseRegistry = false;
  bool AutoScriptUpdate = false;
  TCustomParseEvent OnCustomParse;
  TVersionErrorEvent OnParserVersionError;

  // Shows the version message when no OnParserVersionError handler is assigned.
  TPrompter* Prompter = nullptr;
  // The editor options dialog (the view layer installs it); without one nothing is shown.
  TOptionsDialogRunner OptionsDialog;

  // ---- Tables and settings
  // Frees every table, empties the sets (anchor and default set {0}), makes a new empty
  // keyword trie and state stack, and resets the settings.
  void Reset();
  TSM_Settings& Settings() { return *settings_; }
  const TSM_Settings& Settings() const { return *settings_; }
  TSM_Settings* EditorSettings() override { return settings_.get(); }
  // The compiled tables; the script compiler builds them here, after a Reset.
  TParserTables& Tables() { return tables_; }
  const TParserTables& Tables() const { return tables_; }

  // ---- The stored form (compiled_tables.cpp)
  // Reads the "Parser" property: version (uint16), body length (int32), compressed body (the
  // layout is described in compiled_tables.cpp). A version below 50 leaves the component
  // without tables and is reported: while loading (csLoading or csReading) as
  // EVizodiViduParserError, else to OnParserVersionError, else in a message box through
  // Prompter. A damaged body raises Exception "%s: %s" (name, cause) and leaves the
  // component as Reset leaves it.
  void ReadParserData(TStream& stream);
  // Writes the "Parser" property of version 51.
  void WriteParserData(TStream& stream) const;
  void EmitToStream(TStream& stream) const { WriteParserData(stream); }
  void SetFromStream(TStream& stream) { ReadParserData(stream); }
  // Reads the property as the window's loader does (csLoading and csReading set meanwhile),
  // then Loaded.
  void LoadFromForm(TStream& property);
  // Copies another parser's tables and settings through the stored form; the published
  // properties stay. Anything else raises EVizodiVidu "Cannot assign a %s to %s".
  void Assign(const TObject& source);
  // The end of loading: with AutoScriptUpdate the script is compiled first; then every
  // attached editor takes up the tables and settings again.
  void Loaded();

  // ---- The highlighter script (script_compiler.cpp)
  // Stores the script's path; a non-empty path calls ScriptChanged.
  void SetScript(const std::string& path);
  // While the component is designed and not loading: CompileScript.
  void ScriptChanged();
  // When Script names an existing file: compiles it (exceptions pass on), then UpdateEditors.
  void CompileScript();
  // Resets the component and compiles the highlighter script read from STREAM into its
  // tables and settings (#include <name> is read from the folder of Script). The first error
  // ends it: ESYM_COMP_ERROR for the script's errors (with line and column), EVizodiVidu and
  // the settings' own exceptions for values they refuse; the component then holds what was
  // compiled so far, and CompiledAt says where the compiler stood.
  void CompileFromStream(TStream& stream);
  // Where the last compilation stood (counted from 0).
  TSymPosition CompiledAt;

  // ---- Styles and key assignments in the registry (parser_styles.cpp)
  // The registry; null: the per-user store beside the settings file.
  TRegistryStore* Registry = nullptr;
  // Writes the style string and the key map under RegistryKey. Raises EVizodiVidu
  // "Registry interface disabled in: " + Name unless UseRegistry is set and RegistryKey is
  // not empty, and EVizodiVidu when the store cannot be written.
  void StylesToRegistry();
  // Reads them from RegistryKey (USEOWNKEY, which must be enabled as for writing) or from
  // KEY, and updates the editors. All or nothing: a bad value raises EVizodiVidu "Invalid data
  // in registry entry ..." and changes nothing. Missing values change nothing.
  void StylesFromRegistry(bool useOwnKey, const std::string& key = "");
  // StylesFromRegistry from RegistryKey for the start of a program (nothing without
  // UseRegistry and a RegistryKey): a bad value is shown once through Prompter and the
  // styles stay as they are. False when it was refused.
  bool TryStylesFromRegistry();
  std::string StylesAsString() const;
  // Applies a style string (all or nothing), then UpdateEditors.
  void StylesFromString(const std::string& text);

  // ---- Editors
  // Adds CONTROL to the editor list (once) and registers it with the settings.
  void AttachEditor(TParserClient* control) override;
  // Removes CONTROL from the list and releases the settings for it.
  void DetachEditor(TParserClient* control) override;
  void Notification(TObject* component, TOperation operation) override;
  // Each attached editor takes up the settings again and re-highlights; an exception from
  // one editor does not stop the others.
  void UpdateEditors();
  const std::vector<TParserClient*>& Editors() const { return editors_; }

  // ---- Options dialog
  // With OnModifyProperties assigned: calls it and answers false. Otherwise runs the
  // options dialog on PAGES; when accepted, updates the editors and, with UseRegistry and a
  // RegistryKey, stores the styles there. Answers the acceptance.
  bool ModifySelectedProperties(TSM_PropPages pages) override;
  bool ModifyProperties() override { return ModifySelectedProperties(kAllPropPages); }

  // ---- The run-time lexer (run_time_lexer.cpp)
  void ParseInit(int32_t code) override;
  int32_t ParseStream(TObject* sender, TCustomEdStream& stream, int32_t& length) override;
  int32_t ParseTokens(TObject* sender, TCustomEdStream& stream, int32_t stopAt, TTokenEnd* tokens,
                      int32_t max) override;
  // ParseStream for a token that is not a run of plain characters; C0 is its first character.
  int32_t LexToken(TCustomEdStream& stream, uint8_t c0, int32_t& length);
  // Chooses the current table: the table of the lowest current state that has one, else the
  // start table.
  void GetLowestState();
  bool InBoundState() const override { return CurrentStates().Meets(tables_.BoundedSet); }
  TStateSet GetAnchor() const override { return tables_.AnchorSet; }
  bool CustomProceduresMissing() const override;
  uint16_t SaveContext() override;
  void RestoreContext(uint16_t id) override;
  uint64_t ContextEpoch() const override { return contextEpoch_; }
  // The lexer's current state set (kept in the keyword trie, which matches against it).
  const TStateSet& CurrentStates() const { return tables_.Keywords->CurrentStates; }
  // Calls OnCustomParse unless the component is being designed; false without a handler.
  bool CustomParse(int32_t parseID, TCustomEdStream& stream, int32_t& kLength, int32_t& kValue);

 private:
  // The options dialog's working copy takes the place of the settings and the editor list
  // while the dialog runs.
  friend class TWorkingSettingsScope;

  // run_time_lexer.cpp
  struct TTokenScan;
  // A sender not yet attached is attached.
  void AttachSender(TObject* sender);
  // One token of ParseStream: a run of plain characters (PlainRun), any other through LexToken.
  int32_t NextToken(TCustomEdStream& stream, int32_t& length);
  int32_t PlainRun(TCustomEdStream& stream);
  bool RunHandler(TTokenScan& scan, const THandlerRecord& handler);
  void RunStartTable(TTokenScan& scan, const TTokenRecord& record);
  bool BodyStep(TTokenScan& scan, const TPartA& body, bool& tokenEnds);
  bool EndMatches(TTokenScan& scan, const TPartB& end);
  // USED, when given, is set to the sweep taken (left alone where there is none).
  struct TSweep;
  int32_t SweepBody(TCustomEdStream& s, const TPartA& body, const TPartB& end, const TSweep** used = nullptr);
  // The characters SweepBody takes for a pair of body group and end group, kept for the last
  // few pairs (a text alternates between a few tokens' bodies) and forgotten with the plain
  // characters.
  using TCharFlags = std::array<bool, 256>;
  struct TSweep {
    std::pair<uint16_t, uint16_t> Groups;
    bool Known = false;
    TCharFlags Chars;
    // The one character not swept where every other is (a comment to the line end), else -1:
    // then sixteen characters are tried at once.
    int16_t AllBut = -1;
    TCharFlags Ends;  // the ending group's characters
  };
  const TSweep& SweepChars(uint16_t takenId, uint16_t endingId);
  std::array<TSweep, 8> sweeps_{};
  void ChangeStates(const TStateRecord& record);
  void SetCurrentStates(const TStateSet& states);
  void PopInto(TStateSet& states);

  // compiled_tables.cpp
  void VersionError(uint16_t version);

  std::unique_ptr<TSM_Settings> settings_;
  TParserTables tables_;
  std::vector<TParserClient*> editors_;
  mutable TCompressor compressor_;  // LZRW1/KH in stream mode, for the stored form

  // The lexer's context, shared by every editor that uses the component.
  using TTokenTable = std::array<std::unique_ptr<TTokenRecord>, 256>;
  const TTokenTable* currentTable_ = &tables_.StartTable;
  int32_t boundEnd_ = 0;
  uint8_t boundToken_ = 0;
  TStateSet savedStates_;
  std::unique_ptr<TRTStack> stack_;
  TObject* lastSender_ = nullptr;  // the last ParseStream sender, known to be attached
  // An options dialog's working copy is served (TWorkingSettingsScope): only its previews,
  // attached explicitly, may use the copy. The real editors, detached meanwhile, are still
  // lexed when they paint rows that have no codes yet; that must not attach them to it.
  bool servingCopy_ = false;

  // Plain characters: with a table current and outside a bounded region, each makes a token of
  // one character, code 0, that changes no state (no keyword and no entry of the table begins
  // with it; code 0 has neither handler nor state record). A run of them is lexed as one
  // token, which gives the same codes and states. Worked out once per table (SLOT: 0 for the
  // start table, state + 1 for a state's table) and forgotten when the tables change or a run
  // starts from the top, and when a run goes on from a saved context after the settings'
  // keyword trie changed (ForgetStalePlainChars).
  // A flag a character (TCharFlags): one load a character of a run, where a bit set takes a
  // shift more.
  static constexpr size_t kPlainCharSlots = 257;
  const TCharFlags& PlainCharsOf(size_t slot, const TTokenTable& table);
  void ForgetPlainChars();
  void ForgetStalePlainChars();
  uint32_t plainCharsGeneration_ = 0;  // the settings' keyword generation they were worked out in
  const TCharFlags* plainChars_ = nullptr;  // those of currentTable_; null: none known
  std::vector<TCharFlags> plainCharsBySlot_;  // made when first needed (64 KB)
  std::bitset<kPlainCharSlots> plainCharsKnown_;
  // The characters a word of either keyword trie begins with (compared as the tries compare),
  // worked out and forgotten with the plain characters: at any other character no keyword
  // can match, and the tries are not walked.
  const std::bitset<256>& KeywordStarts();
  std::bitset<256> keywordStarts_;
  bool keywordStartsKnown_ = false;
  // What a token that begins with a character is outside a bounded region, for the current
  // states: a plain run, an identifier or a number whose record and state record are valid
  // there and change nothing (its code given), or anything else (lexed in full). Identifiers
  // and numbers that begin with no keyword are most of a script's tokens; they are taken as
  // the full lexer takes them, without its questions. Worked out for the last few state sets
  // and forgotten with the plain characters.
  // A letter or digit that begins a keyword of either trie, with the record of ckWord or
  // ckNumber, is an identifier or number too where the tries rule every keyword out
  // (NoKeywordAt). A character that begins no keyword and whose record (as for ckWord) is
  // another built-in token procedure (strings) has it called directly.
  // A word that may begin a keyword is looked up whole in the tries (MatchWord) where they
  // allow it, and taken directly when it comes out an identifier or a keyword of a quiet code
  // (no handler, a state record that changes nothing). A character that is a keyword of its
  // own whose handler takes a run of a group up to one end character left outside (a
  // variable's name, a comment) has it taken within the row's buffer (ckKeywordHandler).
  enum : uint8_t { ckToken, ckPlain, ckWord, ckNumber, ckKeywordWord, ckKeywordNumber, ckProcedure, ckKeywordHandler };
  bool NoKeywordAt(char c0, char c1, char c2) const;
  void TakeNumber(TCustomEdStream& s, int32_t& length);
  bool TakeKeywordWord(TCustomEdStream& s, uint8_t c0, int32_t& code);
  bool TakeKeywordWithHandler(TCustomEdStream& s, uint8_t c0);
  static bool TakesNothing(const TTokenRecord& record, uint8_t c);
  static bool SimpleHandler(const THandlerRecord& handler);
  struct TCharKinds {
    TStateSet States;
    bool Known = false;
    std::array<uint8_t, 256> Kind;
    std::array<uint8_t, 256> Code;
    std::array<TCustomMatchProc, 256> Procedure;  // ckProcedure's
    std::array<const TKeywordPayload*, 256> Only;  // ckKeywordHandler's keyword
    std::array<uint8_t, 256> SweepOf;              // and the sweep of its handler in Sweeps
    std::array<TSweep, 4> Sweeps;
    std::bitset<256> QuietCode;  // codes without a handler whose state record changes nothing
  };
  const TCharKinds& CharKindsOf(const TStateSet& states);
  // A record of the current table that the lexer would take as it stands in STATES.
  bool Quiet(const TTokenRecord* record, const TStateSet& states) const;
  std::array<TCharKinds, 4> charKindsOfStates_{};
  size_t nextCharKinds_ = 0;
  const TCharKinds* charKinds_ = nullptr;  // those of the current states; null: none known

  // Lexer contexts numbered by SaveContext: the current set, then the stack's sets from its
  // top down, as bytes. Number n is contexts_[n - 1].
  void ForgetContexts();
  std::vector<std::string> contexts_;
  std::unordered_map<std::string, uint16_t> contextIds_;
  // The last few numbers given with an empty stack, and their states: most rows end in a
  // context that a row shortly before ended in (code, a string, POD...).
  struct TSavedContext {
    TStateSet States;
    uint16_t Id = 0;  // 0: unused
  };
  std::array<TSavedContext, 4> savedContexts_{};
  size_t nextSavedContext_ = 0;
  uint64_t contextEpoch_ = 0;
};
