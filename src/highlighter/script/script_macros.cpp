/*
 * Builds, once, the macros every script starts with. Each entry of a fixed name-to-number table
 * becomes a macro whose text is that number in decimal, so a name such as clRed is replaced by
 * digits. The bookmark commands and function keys are generated in loops from their first value.
 * The store is a function-local static shared by all compilations, and each TSYM_Compiler copies
 * it into its own macros_, so a #define in one script leaves it unchanged.
 */
#include "highlighter/script/script_macros.h"

#include <cstdint>
#include <string>

#include "editor/settings/command_action.h"
#include "editor/settings/editor_settings.h"
#include "highlighter/script/word_store.h"
#include "platform/color.h"
#include "platform/exceptions.h"
#include "platform/key_codes.h"

namespace {
// One table row: the macro name and the value its text spells.
struct Numbered {
  const char* name;
  // Written with std::to_string as the macro's text.
  int64_t value;
};

// Each name stands for its value, written in decimal.
constexpr Numbered kNumbered[] = {
    // Markers for settings and tables.
    {"pt_DEFAULT", 0},
    {"_discard_", 0},
    {"__insensitive", 0},
    {"_edge", 0},
    {"_DEFAULT_START_ANCHOR", 0},
    {"_use_", 1},
    {"__sensitive", 1},
    {"_default_gutter", 34},
    // Option bits of the editor settings.
    {"__DEFAULT_OPTIONS", kDefaultOptions},
    {"__OPT_LINE_NUMBERS", 0x1},
    {"__OPT_SYNTAX_HIGHLIGHT", 0x10},
    {"__OPT_PRINT_WRAP", 0x20},
    {"__OPT_PRINT_LINENOS", 0x40},
    {"__OPT_PRINT_FILENAME", 0x80},
    {"__OPT_PRINT_DATE", 0x100},
    {"__OPT_PRINT_PAGENOS", 0x200},
    {"__OPT_WORDWRAP", 0x400},
    {"__OPT_AUTOINDENT", 0x800},
    {"__OPT_TABCOLUMN", 0x1000},
    {"__OPT_WRAP_OVERRIDE", 0x2000},
    {"__WORD_SELECT", 0x4000},
    {"__OPT_SHOW_RIGHT_MARGIN", 0x8000},
    {"__OPT_SHOW_RMARGIN", 0x8000},
    {"__OPT_SHOW_GUTTER", 0x10000},
    {"__OPT_SHOW_WRAPCOLUMN", 0x20000},
    {"__OPT_TITLE_AS_FILENAME", 0x40000},
    {"__OPT_PROCESS_DROP_FILES", 0x80000},
    {"__OPT_BLOCK_CURSOR", 0x100000},
    {"__OPT_WRAP_GLYPH", 0x200000},
    {"__OPT_COLUMN_TRACK", 0x400000},
    {"__OPT_USE_TAB", 0x800000},
    {"__OPT_SMART_FILL", 0x1000000},
    {"__OPT_OLE_DRAG_SOURCE", 0x2000000},
    {"__OPT_SHOW_CONTROL_CHARS", 0x4000000},
    {"__OPT_CARET_AFTER_EOL", 0x8000000},
    // Character modes and built-in token procedures of the run-time lexer.
    {"_PASCAL_CHAR", 0},
    {"_WEB_CHAR", 1},
    {"_ORIGINAL_CHAR", 2},
    {"__STD_IDENTIFIER", 10},
    {"__STD_NUMBER_OR_FP", 11},
    {"__STD_PASCALSTRING", 12},
    {"__STD_C_STRING", 13},
    {"__STD_C_CHAR", 14},
    {"__STD_C_NUMBER_OR_FP_SIGNED", 15},
    {"__STD_NUMBER", 16},
    {"__STD_MAIL_URL", 17},
    {"__STD_HTML_STRING", 18},
    {"__STD_JS_LINE_COMMENT", 19},
    {"__STD_C_STRING_SQ", 20},
    // Bit numbers of a font-style set.
    {"fsBold", 0},
    {"fsItalic", 1},
    {"fsUnderline", 2},
    {"fsStrikeout", 3},
    // Colours.
    {"clAqua", clAqua},
    {"clBlack", clBlack},
    {"clBlue", clBlue},
    {"clDkGray", clDkGray},
    {"clFuchsia", clFuchsia},
    {"clGray", clGray},
    {"clGreen", clGreen},
    {"clLime", clLime},
    {"clLtGray", clLtGray},
    {"clMaroon", clMaroon},
    {"clNavy", clNavy},
    {"clOlive", clOlive},
    {"clPurple", clPurple},
    {"clRed", clRed},
    {"clSilver", clSilver},
    {"clTeal", clTeal},
    {"clWhite", clWhite},
    {"clYellow", clYellow},
    // Editor commands (caSETBOOKMARKn and caGOTOBOOKMARKn are entered below).
    {"caLEFT", caLEFT},
    {"caRIGHT", caRIGHT},
    {"caLINEHOME", caLINEHOME},
    {"caLINEEND", caLINEEND},
    {"caUP", caUP},
    {"caDOWN", caDOWN},
    {"caPAGEUP", caPAGEUP},
    {"caPAGEDOWN", caPAGEDOWN},
    {"caWORDLEFT", caWORDLEFT},
    {"caWORDRIGHT", caWORDRIGHT},
    {"caDOCSTART", caDOCSTART},
    {"caDOCEND", caDOCEND},
    {"caCUT", caCUT},
    {"caCOPY", caCOPY},
    {"caPASTE", caPASTE},
    {"caDELETE", caDELETE},
    {"caBACKSPACE", caBACKSPACE},
    {"caBLOCKIND", caBLOCKIND},
    {"caBLOCKUND", caBLOCKUND},
    {"caINSTOGGLE", caINSTOGGLE},
    {"caDELETELINE", caDELETELINE},
    {"caUNDO", caUNDO},
    {"caREDO", caREDO},
    {"caDELPREVWORD", caDELPREVWORD},
    {"caPRINTSEL", caPRINTSEL},
    {"caDELNEXTWORD", caDELNEXTWORD},
    // Virtual keys (F1 to F12 are entered below).
    {"LEFT", VK_LEFT},
    {"UP", VK_UP},
    {"RIGHT", VK_RIGHT},
    {"DOWN", VK_DOWN},
    {"PGUP", VK_PRIOR},
    {"PGDN", VK_NEXT},
    {"END", VK_END},
    {"HOME", VK_HOME},
    {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE},
    {"BACKSPACE", VK_BACK},
    {"None", 0},
    // Character sets.
    {"ANSI_CHARSET", 0},
    {"DEFAULT_CHARSET", 1},
    {"SYMBOL_CHARSET", 2},
    {"SHIFTJIS_CHARSET", 128},
    {"HANGEUL_CHARSET", 129},
    {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136},
    {"OEM_CHARSET", 255},
    {"JOHAB_CHARSET", 130},
    {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},
    {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162},
    {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238},
    {"RUSSIAN_CHARSET", 204},
    {"MAC_CHARSET", 77},
    {"BALTIC_CHARSET", 186},
};
}  // namespace

const TWordStore& PredefinedMacros() {
  // The lambda runs on the first call only, and C++ initialises a function-local static once even
  // when first calls come from several threads.
  static const TWordStore macros = [] {
    TWordStore m;
    // Meant for #ifdef; using it as text expands it into itself, which is reported as recursion.
    m.AddMacro("ver200", "ver200");
    // The table is entered in order after ver200.
    for (const Numbered& n : kNumbered) m.AddMacro(n.name, std::to_string(n.value));
    // Names built with Format: GCC 12 warns falsely on a literal + to_string.
    for (int i = 0; i <= 9; ++i) {
      // For example, i = 3 gives caSETBOOKMARK3 as caSETBOOKMARK0 + 3, which relies on the ten
      // bookmark commands having consecutive values.
      m.AddMacro(Format("caSETBOOKMARK%d", i), std::to_string(caSETBOOKMARK0 + i));
      // The same holds for the ten goto-bookmark commands counted from caGOTOBOOKMARK0.
      m.AddMacro(Format("caGOTOBOOKMARK%d", i), std::to_string(caGOTOBOOKMARK0 + i));
    }
    // For example, F5 is VK_F1 + 4, which relies on the codes of F1 to F12 being consecutive.
    for (int i = 1; i <= 12; ++i) m.AddMacro(Format("F%d", i), std::to_string(VK_F1 + i - 1));
    return m;
  }();
  // Returned by const reference; callers wanting their own macros copy it, as TSYM_Compiler's
  // macros_ does.
  return macros;
}
