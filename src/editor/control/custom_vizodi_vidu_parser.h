#pragma once
// What an editor control knows of a highlighter: the lexer it calls to re-highlight its
// text, and the few questions the re-highlighter asks between tokens. The highlighter
// component (highlighter/vizodi_vidu_parser.h) implements it.
#include <cstdint>
#include <functional>
#include <string>

#include "base/custom_ed_stream.h"
#include "base/set256.h"
#include "platform/exceptions.h"

class TParserClient;
class TSM_Settings;

// Component state bits of a highlighter.
enum : uint32_t {
  csLoading = 0x1,     // its stored form is being loaded
  csReading = 0x2,     // its stored properties are being read
  csDesigning = 0x4,   // it is being designed (custom procedures are not called)
  csDestroying = 0x8,  // it is being destroyed
};

// Notification operations between controls and highlighters.
enum TOperation { opInsert, opRemove };

class TCustomVizodiViduParser : public TObject {
 public:
  using TNotifyEvent = std::function<void(TObject* sender)>;

  ~TCustomVizodiViduParser() override = default;
  const char* ClassName() const override { return "TCustomVizodiViduParser"; }

  // Lexes one token at the stream's position and answers its token code; the stream is left
  // after the token and LENGTH holds its length (at least 1 unless the stream was at its end).
  // SENDER is the editor control whose text is lexed, or null.
  virtual int32_t ParseStream(TObject* sender, TCustomEdStream& stream, int32_t& length) = 0;
  // A token of ParseTokens: its code and the position after it.
  struct TTokenEnd {
    int32_t Code;
    int32_t End;
  };
  // Lexes tokens one after another as ParseStream does and puts them in TOKENS, until there
  // are MAX, the text ends, a token ends at STOPAT or beyond, or a token leaves the lexer
  // bounded: the caller finds the lexer as ParseStream leaves it after the last one. Each
  // token advances the stream unless the text has ended. Answers how many (at least 1).
  // A re-highlighter asks for the tokens up to the end of a row in one call.
  virtual int32_t ParseTokens(TObject* sender, TCustomEdStream& stream, int32_t /*stopAt*/, TTokenEnd* tokens,
                              int32_t /*max*/) {
    const int32_t from = stream.GetYYpos();
    int32_t length = 0;
    const int32_t code = ParseStream(sender, stream, length);
    if (stream.GetYYpos() <= from) {
      stream.SetYYpos(from);
      stream.yyadvance();
    }
    tokens[0] = {code, stream.GetYYpos()};
    return 1;
  }
  // Prepares lexing after a character of token code CODE (0 at the start of the text).
  virtual void ParseInit(int32_t code) = 0;
  // Opens the editor options dialog; true when it was accepted.
  virtual bool ModifyProperties() = 0;
  // The same on the pages of PAGES (a set, bit 1 << page).
  virtual bool ModifySelectedProperties(uint32_t pages) = 0;

  // The settings the highlighter gives its editors; none for a highlighter without its own.
  virtual TSM_Settings* EditorSettings() { return nullptr; }

  // ---- What the re-highlighter asks.
  // Token codes after which re-highlighting may restart.
  virtual TStateSet GetAnchor() const = 0;
  // The busy flag: the last ParseStream call left the lexer inside a bounded region. A run
  // of the re-highlighter never finds it set between its own tokens; if it does, another
  // run has entered the lexer in the middle of this one. (Asked after every token: no call.)
  bool Busy() const { return busy_; }
  // The bounded flag: the lexer is inside a bounded region, which the re-highlighter lexes
  // twice (the opening token alone, then its characters in the new states).
  bool Bounded() const { return bounded_; }
  // True when the current states meet the bounded set: re-highlighting must not stop here.
  virtual bool InBoundState() const = 0;
  // True when the tables call OnCustomParse and no handler can answer: nothing is lexed.
  virtual bool CustomProceduresMissing() const = 0;
  // A number for the lexer's whole context between two tokens (its states and its state
  // stack): two equal numbers of one highlighter mean equal contexts, so lexing the same text
  // from either gives the same tokens. 0 when no number is given (inside a bounded region,
  // or when the highlighter has handed out as many as it keeps).
  virtual uint16_t SaveContext() = 0;
  // The number SaveContext last gave, while the lexer's context has stayed as it was since
  // (0: ask SaveContext). A re-highlighter asks at every row end: no call.
  uint16_t SavedContext() const { return bounded_ ? 0 : savedContext_; }
  // Puts the lexer back into the context that SaveContext numbered ID (not 0).
  virtual void RestoreContext(uint16_t id) = 0;
  // Changes whenever the numbers of SaveContext stop meaning what they meant (the tables
  // were replaced); distinct between highlighters, so numbers of another one never match.
  virtual uint64_t ContextEpoch() const = 0;

  // An editor that uses the highlighter: it is registered with the highlighter's settings.
  virtual void AttachEditor(TParserClient* control) = 0;
  virtual void DetachEditor(TParserClient* control) = 0;
  // An editor or other component that goes away (opRemove) must be forgotten.
  virtual void Notification(TObject* component, TOperation operation) = 0;

  // A re-highlighting run is using the lexer (set by the editor's ParseText). The lexer's
  // context is shared by every editor of the highlighter, so runs must not nest.
  bool InRun = false;
  std::string Name;             // the component's name, shown in the messages of its errors
  uint32_t ComponentState = 0;  // csLoading | csReading | csDesigning | csDestroying
  TNotifyEvent OnModifyProperties;

 protected:
  // Kept by the lexer.
  bool bounded_ = false;
  bool busy_ = false;
  uint16_t savedContext_ = 0;  // SavedContext; set to 0 by every change of the context
};
