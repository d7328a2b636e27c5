// The sections of a highlighter script that fill the language's editor settings.
#include <climits>

#include "base/stream_primitives.h"
#include "editor/settings/editor_settings.h"
#include "editor/settings/setting_bounds.h"
#include "editor/settings/tab_stops.h"
#include "highlighter/script/script_compiler.h"
#include "highlighter/script/script_compiler_messages.h"
#include "platform/shortcut.h"

namespace {
// Language and wrap-override names are cut to this many characters.
constexpr size_t kNameLength = 35;
// Editable style names are cut to this many characters.
constexpr size_t kStyleNameLength = 25;
}  // namespace

// ---- %%language

void TScriptCompiler::CompileLanguageSection() {
  // Each turn of the loop reads one NAME = value item, and Fetch first moves past the section
  // header.
  Fetch();
  for (;;) {
    // The item is kept because FetchAccept moves token_ on before the value is read.
    const int item = token_;
    // editablestyles takes no "=": its list of pairs follows the keyword directly.
    if (item == syEditableStyles) {
      Fetch();
      CompileEditableStyles();
      continue;
    }
    // This switch only decides whether the token belongs to the section; any other token ends the
    // section and is left for the caller.
    switch (item) {
      case syName: case syCase: case syOptions: case syExampleText: case syWordWrapColumn: case syGutter:
      case syAnchor: case syIndentStep: case syWrapOverride: case syStartState: case sySelTextColor:
      case sySelTextBack: case syGutterColor: case syMarginColor: case syRightMargin: case syFontName:
      case syFontSize: case syFontCharset: case syTabColumns: case syTabDefault: case syContextStates:
      case syBoundStates: case syMarginWidth: case syGutterFontName: case syGutterFontSize:
      case syGutterFontColor: case syGutterFontStyle:
        break;
      default:
        return;
    }
    FetchAccept(syEquals, SEqualsExpected);
    switch (item) {
      case syName: settings_.LanguageName = StringValue().substr(0, kNameLength); break;
      case syCase: tables_.TableCase = Expression() != 0; break;
      case syOptions: settings_.Options = static_cast<uint32_t>(Expression()); break;
      case syExampleText: settings_.ExampleText = StringValue(); break;
      case syWordWrapColumn: settings_.WordWrapColumn = RangedExpression(0, kMaxColumn); break;
      case syGutter: settings_.GutterWidth = RangedExpression(0, kMaxGutterWidth); break;
      case syAnchor: {
        TStateSet anchor = StateSetValue();
        // An empty anchor set falls back to state 0 alone.
        tables_.AnchorSet = anchor.IsEmpty() ? TStateSet::Of({0}) : anchor;
        break;
      }
      case syIndentStep:
        settings_.IndentStep = Expression();
        // Unlike the other ranged items, the value is stored first and then checked against 0..20.
        CheckRange(settings_.IndentStep, 0, 20);
        break;
      case syWrapOverride: settings_.WrapOverride = StringValue().substr(0, kNameLength); break;
      case syStartState: {
        bool single = false;
        TStateSet set = StateSetValue(&single);
        // When StateSetValue reports a single state, state 0 is added as well.
        if (single) set.Include(0);
        tables_.DefaultSet = set;
        break;
      }
      // ColourItem also sets the matching use-default flag from an optional [*].
      case sySelTextColor: settings_.SelTextColor = ColourItem(settings_.SelTextUseDefault); break;
      case sySelTextBack: settings_.SelTextBack = ColourItem(settings_.SelBackUseDefault); break;
      case syGutterColor: settings_.GutterColor = ColourItem(settings_.GutterUseDefault); break;
      case syMarginColor: settings_.MarginColor = ColourItem(settings_.MarginUseDefault); break;
      case syRightMargin: settings_.RightMargin = RangedExpression(0, kMaxColumn); break;
      case syFontName: settings_.FontName = StringValue(); break;
      case syFontSize: settings_.FontSize = RangedExpression(1, kMaxFontSize); break;
      case syFontCharset: settings_.FontCharSet = static_cast<uint8_t>(ByteValue()); break;
      case syTabColumns: settings_.SetTabStops(TextToTabColumns(StringAsWritten())); break;
      case syTabDefault: settings_.TabDefault = RangedExpression(1, kMaxTabWidth); break;
      // This item reads its own list of pairs; no single value follows the "=".
      case syContextStates: CompileContextStates(); break;
      case syBoundStates: tables_.BoundedSet = StateSetValue(); break;
      case syMarginWidth: settings_.MarginWidth = Expression(); break;
      case syGutterFontName: settings_.GutterFont.Name = StringValue(); break;
      case syGutterFontSize: settings_.GutterFont.Size = RangedExpression(1, kMaxFontSize); break;
      case syGutterFontColor: settings_.GutterFont.Color = Expression(); break;
      case syGutterFontStyle: settings_.GutterFont.Style = FontStyleList(); break;
      default: break;
    }
  }
}

// ( S , E ), ... : each pair names the next free editable style.
void TScriptCompiler::CompileEditableStyles() {
  // Numbering continues after the highest named entry: with names at 1 and 3, next is 4, and
  // entries already named are kept.
  int next = 1;
  for (int n = 1; n <= TSettingsValues::kEditableStyles; ++n)
    if (!settings_.GetEditableEntry(n).Name.empty()) next = n + 1;
  for (;;) {
    Accept(syLParen, SLParenExpected);
    std::string name = StringValue();
    Accept(syComma, SCommaExpected);
    int32_t format = Expression();
    // A format must fit in a byte, 0..255.
    if (format < 0 || format > 255) Error(SValueMustBeByte);
    Accept(syRParen, SRParenExpected);
    // The limit is checked after the whole pair is parsed; next runs from 1 to kEditableStyles.
    if (next > TSettingsValues::kEditableStyles) Error(STooManyEditableStyles);
    settings_.SetEditableEntry(next++, {name.substr(0, kStyleNameLength), static_cast<uint8_t>(format)});
    // A comma continues the list, and any other token ends it.
    if (token_ != syComma) return;
    Fetch();
  }
}

// ( codes [states] ), ... : the states a restart assumes after a character of those codes.
void TScriptCompiler::CompileContextStates() {
  for (;;) {
    Accept(syLParen, SLParenExpected);
    std::vector<uint8_t> codes;
    // Codes are read until a token that cannot start an expression, with commas between them
    // allowed.
    while (StartsExpression()) {
      codes.push_back(static_cast<uint8_t>(ByteValue()));
      SkipComma();
    }
    TStateSet states;
    if (token_ == syLBracket) states = ReadByteSet();
    Accept(syRParen, SRParenExpected);
    for (uint8_t code : codes) {
      // Each code may be given states once; a repeat throws with the code in the message.
      if (!tables_.DefaultStateSets[code].IsEmpty()) throw EVizodiVidu(Format(SContextRespecified, code));
      tables_.DefaultStateSets[code] = states;
    }
    if (token_ != syComma) break;
    Fetch();
  }
  // Codes still without states, including those given an empty [], take DefaultSet as it stands
  // now, so startstate takes effect here only if it comes before contextstates.
  for (TStateSet& set : tables_.DefaultStateSets)
    if (set.IsEmpty()) set = tables_.DefaultSet;
}

// An optional "[*]" (use the default colour) or "[]", then the colour.
TColor TScriptCompiler::ColourItem(uint8_t& useDefault) {
  // [*] sets the flag to 1, while [] alone or no brackets leave it at 0.
  useDefault = 0;
  if (token_ == syLBracket) {
    Fetch();
    if (token_ == syStar) {
      useDefault = 1;
      Fetch();
    }
    Accept(syRBracket, SRBracketExpected);
  }
  return Expression();
}

// ---- %%effects and %%map

// FORMAT [styles] text [*] back [*] ['hotspot']
void TScriptCompiler::CompileEffectsSection() {
  Fetch();
  while (StartsExpression()) {
    // The format index is read as a byte.
    const uint8_t index = static_cast<uint8_t>(ByteValue());
    TFormatEntry entry = settings_.GetFormatEntry(index);
    // Format 0 is in use from the start; the last entry for it wins.
    if (index != 0 && entry.InUse) Error(SDuplicateEffect);
    entry.Style = FontStyleList();
    entry.TextColor = Expression();
    // A * after a colour marks that colour as using the default.
    entry.UseDefaultText = token_ == syStar;
    if (entry.UseDefaultText) Fetch();
    entry.BackColor = Expression();
    entry.UseDefaultBack = token_ == syStar;
    if (entry.UseDefaultBack) Fetch();
    entry.Hotspot = 0;
    // A string is consumed only when it is "hotspot" in any letter case; any other string is left
    // in place.
    if (token_ == syString) {
      std::string word = lex_.StrLiteral();
      for (char& c : word) c = LowerAscii(c);
      if (word == "hotspot") {
        entry.Hotspot = 1;
        Fetch();
      }
    }
    entry.InUse = 1;
    settings_.SetFormatEntry(index, entry);
  }
}

// TOKEN FORMAT pairs.
void TScriptCompiler::CompileMapSection() {
  Fetch();
  while (StartsExpression()) {
    // The token is read in its own statement, so the two bytes are taken in the order written.
    const uint8_t token = static_cast<uint8_t>(ByteValue());
    settings_.SetMapEntry(token, static_cast<uint8_t>(ByteValue()));
  }
}

// ---- %%keys, %%autoreplace, %%templates

// CODE [( keys | keys ... )] ['name']; keys: [[shift ctrl alt]] KEY [, SECONDKEY]
void TScriptCompiler::CompileKeysSection() {
  Fetch();
  TKeyboardActionController& keys = settings_.KeyMap();
  // Clearing makes a keys section replace all earlier bindings instead of adding to them.
  keys.Clear();
  while (StartsExpression()) {
    const int32_t code = Expression();
    if (token_ == syLParen) {
      // Alternatives separated by | each bind CODE; the second key of a pair carries no modifiers.
      do {
        Fetch();
        const TShiftState shift = ReadModifiers();
        const uint8_t first = ReadKey();
        TShortCut second = 0;
        if (token_ == syComma) {
          Fetch();
          second = ShortCut(ReadKey(), 0);
        }
        keys.DefineKeyAction(ShortCut(first, shift), second, code);
      } while (token_ == syBar);
      Accept(syRParen, SRParenExpected);
    }
    if (token_ == syString) {
      // The literal is checked for emptiness before StringValue consumes it.
      if (lex_.StrLiteral().empty()) Error(SBlankKeyName);
      keys.SetActionCodeName(code, StringValue());
    }
  }
}

// An optional [shift ctrl alt] list (commas allowed): its modifiers, none without one.
TShiftState TScriptCompiler::ReadModifiers() {
  TShiftState shift = 0;
  // Without "[", no modifiers are read and nothing is consumed.
  if (token_ != syLBracket) return shift;
  Fetch();
  for (;;) {
    // Any token other than shift, ctrl or alt ends the list, which must then close with "]".
    if (token_ == syShift) shift |= ssShift;
    else if (token_ == syCtrl) shift |= ssCtrl;
    else if (token_ == syAlt) shift |= ssAlt;
    else break;
    Fetch();
    SkipComma();
  }
  Accept(syRBracket, SRBracketExpected);
  return shift;
}

// A key code 0..255, or a one-character string standing for its upper-case letter's key.
uint8_t TScriptCompiler::ReadKey() {
  // A number is taken as the key code, and only a non-number must be a string.
  if (StartsExpression()) return static_cast<uint8_t>(ByteValue());
  if (token_ != syString) Error(SKeyRequired);
  const std::string& text = lex_.StrLiteral();
  if (text.size() != 1) Error(SSingleCharExpected);
  // A letter is upper-cased, so 'a' gives the key of 'A'.
  const uint8_t key = static_cast<uint8_t>(upper(text[0]));
  Fetch();
  return key;
}

// 'typed' = 'replacement', or actionkeys = 'keys' (the key notation as written).
void TScriptCompiler::CompileAutoReplaceSection() {
  Fetch();
  TAutoReplace& list = settings_.AutoReplace();
  // Clearing makes this section replace all earlier entries.
  list.Clear();
  for (;;) {
    if (token_ == syString) {
      // The typed text is read by WordValue and the replacement by StringValue.
      std::string typed = WordValue();
      Accept(syEquals, SEqualsExpected);
      list.AddEntry(typed, StringValue());
    } else if (token_ == syActionKeys) {
      FetchAccept(syEquals, SEqualsExpected);
      // The activation keys are stored as the text written.
      list.SetActivateKeys(StringAsWritten());
    } else {
      return;
    }
  }
}

// 'name' [( 'description' )] = 'body', or hotkey = ( [[modifiers]] KEY ).
void TScriptCompiler::CompileTemplatesSection() {
  Fetch();
  TCodeTemplates& templates = settings_.Templates();
  // Reset makes this section replace all earlier templates.
  templates.Reset();
  for (;;) {
    if (token_ == syString) {
      std::string name = WordValue(), description;
      if (token_ == syLParen) {
        Fetch();
        description = StringValue();
        Accept(syRParen, SRParenExpected);
      }
      Accept(syEquals, SEqualsExpected);
      templates.AddMacro(name, description, StringValue(), false);
    } else if (token_ == syHotKey) {
      FetchAccept(syEquals, SEqualsExpected);
      Accept(syLParen, SLParenExpected);
      const TShiftState shift = ReadModifiers();
      const uint8_t key = ReadKey();
      Accept(syRParen, SRParenExpected);
      // A later hotkey item replaces an earlier one.
      templates.ActivationKey = ShortCut(key, shift);
    } else {
      return;
    }
  }
}

// forstate [states] endswith 'follow' ( CODE is 'word', 'word' ... CODE is ... )
void TScriptCompiler::CompileKwTablesSection() {
  Fetch();
  // Each forstate block adds one keyword table, and the first other token ends the section.
  while (token_ == syForState) {
    FetchCheck(syLBracket, SLBracketExpected);
    const TStateSet states = ReadByteSet();
    Accept(syEndsWith, SEndsWithExpected);
    const std::string follow = StringAsWritten();
    Accept(syLParen, SLParenExpected);
    std::vector<std::pair<std::string, int32_t>> words;
    while (StartsExpression()) {
      const int32_t code = Expression();
      Accept(syIs, SIsExpected);
      words.emplace_back(WordValue(true), code);
      while (token_ == syComma) {
        Fetch();
        // The comma is already consumed, so "1 is 'a', 2 is 'b'" reads 2 as the next group's code.
        if (token_ != syString) break;  // the next group's code
        words.emplace_back(WordValue(true), code);
      }
    }
    Accept(syRParen, SRParenExpected);
    // TableCase is read now, so case must be set in %%language before this section for it to
    // apply.
    settings_.DefineKeywordTable(states, follow, words, tables_.TableCase);
  }
}
