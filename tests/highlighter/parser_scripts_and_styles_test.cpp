// The highlighter component's script compilation and its styles in the registry.
#include <gtest/gtest.h>

#include "highlighter/storage/registry_styles.h"
#include "highlighter/storage/style_string.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "platform/registry_store.h"
#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"

namespace {
// The key Enable points the parser at; a failed read at start-up reports it with the value name
// appended.
const char kKey[] = "Software\\Harrowgate\\Quillmate";

// Wires a parser to a registry file in a temporary directory and to a scripted prompter; with
// language PERL, the tests read and write the value "Highlighting - PERL".
struct ParserFixture : ::testing::Test {
  TempDir dir;
  TRegistryStore registry{dir.file("registry.reg")};
  TScriptedPrompter prompter;
  TVizodiViduParser parser;
  ParserFixture() {
    parser.Name = "PerlHighlighter";
    parser.Registry = &registry;
    parser.Prompter = &prompter;
    parser.Settings().LanguageName = "PERL";
  }
  // Both are needed: with either UseRegistry off or an empty key, writing and reading the parser's
  // own key throw, quoting the component name, and nothing is written.
  void Enable() {
    parser.UseRegistry = true;
    parser.RegistryKey = kKey;
  }
};
}  // namespace

TEST_F(ParserFixture, RegistryInterfaceMustBeEnabled) {
  for (bool use : {false, true}) {
    parser.UseRegistry = use;
    parser.RegistryKey = use ? "" : kKey;
    try {
      parser.StylesToRegistry();
      ADD_FAILURE();
    } catch (const EVizodiVidu& e) {
      EXPECT_EQ(e.Message(), "Registry interface disabled in: PerlHighlighter");
    }
    EXPECT_THROW(parser.StylesFromRegistry(true), EVizodiVidu);
  }
  EXPECT_FALSE(registry.KeyExists(kKey));
  // Another key may be read without the interface.
  ASSERT_TRUE(registry.WriteString("Other", "Highlighting - PERL", "Tavren6:FOS#2#13"));
  // An explicitly named key is read even with the interface off.
  parser.StylesFromRegistry(false, "Other");
  EXPECT_EQ(parser.Settings().FontSize, 13);
}

TEST_F(ParserFixture, StylesRoundTripThroughTheRegistry) {
  Enable();
  parser.Settings().FontSize = 15;
  parser.Settings().MarginColor = clInfoBk;
  parser.StylesToRegistry();
  // A second parser with neither a name nor a prompter reads back the same styles, the margin
  // colour included.
  TVizodiViduParser other;
  other.Registry = &registry;
  other.UseRegistry = true;
  other.RegistryKey = kKey;
  other.Settings().LanguageName = "PERL";
  other.StylesFromRegistry(true);
  EXPECT_EQ(other.StylesAsString(), parser.StylesAsString());
  EXPECT_EQ(other.Settings().MarginColor, clInfoBk);
}

TEST_F(ParserFixture, AFailedWriteIsReported) {
  Enable();
  // A directory where the registry file should be makes the write fail, and that failure surfaces
  // as EVizodiVidu.
  std::filesystem::create_directory(dir.file("registry.reg"));
  EXPECT_THROW(parser.StylesToRegistry(), EVizodiVidu);
}

// At start-up a bad value is reported once and the program goes on with the styles it has.
TEST_F(ParserFixture, StartUpReportsABadValueOnce) {
  Enable();
  ASSERT_TRUE(registry.WriteString(kKey, "Highlighting - PERL", "Tavren6:FOS#2#20EFF#11#1,999,0,0,;"));
  const std::string before = parser.StylesAsString();
  // The prompter answers the one message expected. TryStylesFromRegistry returns false after
  // showing it once and leaves the styles as they were.
  prompter.AnswerMessage(mrOk, "Invalid data in registry entry \"Software\\Harrowgate\\Quillmate\\Highlighting - PERL\"");
  EXPECT_FALSE(parser.TryStylesFromRegistry());
  EXPECT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(parser.StylesAsString(), before);
  // Without the interface there is nothing to read and nothing to report.
  parser.UseRegistry = false;
  EXPECT_TRUE(parser.TryStylesFromRegistry());
  EXPECT_EQ(prompter.Messages().size(), 1u);
}

TEST_F(ParserFixture, AnAcceptedDialogStoresTheStyles) {
  Enable();
  // ModifyProperties runs OptionsDialog; only a dialog that returns true gets its styles stored,
  // so the later rejected 19 leaves 18 in the registry.
  parser.OptionsDialog = [](TVizodiViduParser& p, TSM_PropPages) {
    p.Settings().FontSize = 18;
    return true;
  };
  EXPECT_TRUE(parser.ModifyProperties());
  EXPECT_NE(registry.ReadString(kKey, "Highlighting - PERL")->find("FOS#2#18"), std::string::npos);
  parser.OptionsDialog = [](TVizodiViduParser& p, TSM_PropPages) {
    p.Settings().FontSize = 19;
    return false;
  };
  EXPECT_FALSE(parser.ModifyProperties());
  EXPECT_NE(registry.ReadString(kKey, "Highlighting - PERL")->find("FOS#2#18"), std::string::npos);
}

TEST_F(ParserFixture, StylesFromStringIsAllOrNothing) {
  parser.StylesFromString("Tavren6:FOS#2#12");
  EXPECT_EQ(parser.Settings().FontSize, 12);
  // The string fails after its font size part, yet FontSize stays 12: nothing from a failing
  // string is applied.
  EXPECT_THROW(parser.StylesFromString("Tavren6:FOS#2#14GWD#1#x"), EConvertError);
  EXPECT_EQ(parser.Settings().FontSize, 12);
}

TEST_F(ParserFixture, CompileScriptReadsIncludesBesideTheScript) {
  // The include is found beside the script, in the same temporary directory.
  dir.write("colours.inc", "#define KEYWORD_COLOUR clNavy\n");
  parser.Script = dir.write("lang.hls",
                            "#include <colours.inc>\n"
                            "%%language name = 'TINY'\n"
                            "%%effects 0 [] clBlack clWhite 14 [fsBold] KEYWORD_COLOUR clWhite\n"
                            "%%words 'if' '[^a-z]' 14\n");
  parser.CompileScript();
  EXPECT_EQ(parser.Settings().LanguageName, "TINY");
  EXPECT_EQ(parser.Settings().GetFormatEntry(14).TextColor, clNavy);
  EXPECT_EQ(parser.Tables().Keywords->Words().size(), 1u);
  EXPECT_EQ(parser.CompiledAt.Line, 4);  // at the end of the script

  // A script with an error: the exception passes on, the position is kept.
  parser.Script = dir.write("bad.hls", "%%language\n  name = 'X'\n  fontsize = 'big'\n");
  try {
    parser.CompileScript();
    ADD_FAILURE();
  } catch (const ESYM_COMP_ERROR& e) {
    EXPECT_EQ(e.Message(), "** ERROR near line 3, Column 14: Expression expected");
  }
  EXPECT_EQ(parser.CompiledAt.Line, 2);
  EXPECT_EQ(parser.CompiledAt.Column, 13);
  EXPECT_EQ(parser.Settings().LanguageName, "X");  // compiled up to the error

  // A path that names no file compiles nothing.
  parser.Script = dir.file("missing.hls");
  // A script path that names no file compiles nothing and throws nothing.
  parser.CompileScript();
  EXPECT_EQ(parser.Settings().LanguageName, "X");
}

TEST_F(ParserFixture, ScriptCompiledOnlyWhereTheComponentSaysSo) {
  const std::string script = dir.write("lang.hls", "%%language name = 'TINY'\n");
  // SetScript compiles only while ComponentState is csDesigning, and Loaded compiles only when
  // AutoScriptUpdate is set.
  parser.SetScript(script);  // not designed: nothing compiled
  EXPECT_EQ(parser.Settings().LanguageName, "PERL");
  parser.ComponentState = csDesigning;
  parser.SetScript(script);
  EXPECT_EQ(parser.Settings().LanguageName, "TINY");

  TVizodiViduParser loaded;
  loaded.Script = script;
  loaded.Loaded();
  EXPECT_NE(loaded.Settings().LanguageName, "TINY");
  loaded.AutoScriptUpdate = true;
  loaded.Loaded();
  EXPECT_EQ(loaded.Settings().LanguageName, "TINY");
}
