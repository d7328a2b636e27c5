// The highlighter component: its editors, copies, the options entry and custom procedures.
#include "highlighter/vizodi_vidu_parser.h"

#include <gtest/gtest.h>

#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "support/lexer_table_builder.h"

namespace {
void Identifiers(TVizodiViduParser& p, uint8_t code) {
  TTableBuilder b(p);
  b.ProcToken("[a-z]", code, piSTD_IDENTIFIER);
}

// The codes of every row, as painting reads them (given to rows that have none).
std::string Codes(TCustomVizodiVidu& c) {
  c.HighlightRows(c.Document().FirstLine(), c.Document().NumLines);
  std::string s;
  for (TLine* l = c.Document().FirstLine(); l; l = l->Next())
    for (int i = 0; i < l->Len; ++i) s += l->Formats() ? static_cast<char>('0' + l->Formats()[i]) : '-';
  return s;
}

void Load(TCustomVizodiVidu& c, std::string_view text) {
  c.BeginLoading();
  c.DoReplaceSel(text);
  c.EndLoading();
}
}  // namespace

TEST(VizodiViduParser, ANewComponentIsInItsResetState) {
  TVizodiViduParser p;
  const TParserTables& t = p.Tables();
  EXPECT_EQ(t.AnchorSet, TStateSet::Of({0}));
  EXPECT_EQ(t.DefaultSet, TStateSet::Of({0}));
  EXPECT_TRUE(t.BoundedSet.IsEmpty());
  EXPECT_TRUE(t.NoStateTables);
  EXPECT_EQ(t.UsesCustomProcedures, 0);
  EXPECT_EQ(t.Keywords->Words().size(), 0u);
  EXPECT_EQ(p.Settings().LanguageName, "<Custom language>");
  // Reset throws the tables and the settings away.
  Identifiers(p, 3);
  p.Settings().LanguageName = "PERL";
  p.Reset();
  EXPECT_EQ(p.Tables().StartTable['a'], nullptr);
  EXPECT_EQ(p.Settings().LanguageName, "<Custom language>");
  EXPECT_EQ(LexAll(p, "ab"), (std::vector<TLexed>{{"a", 0}, {"b", 0}}));
}

TEST(VizodiViduParser, EditorsAttachOnceAndGoWhenTheyGo) {
  TVizodiViduParser p;
  {
    TCustomVizodiVidu c;
    p.AttachEditor(&c);
    p.AttachEditor(&c);
    EXPECT_EQ(p.Editors().size(), 1u);
    EXPECT_EQ(p.Settings().ResourceUsers, 1);
    p.DetachEditor(&c);
    EXPECT_EQ(p.Settings().ResourceUsers, 0);
    // The first lexing call attaches the editor it lexes for.
    Identifiers(p, 3);
    c.InstallNewParser(2, &p);
    TControlParts::Slots(c).FParsers[1] = nullptr;
    p.DetachEditor(&c);
    TControlParts::Slots(c).FParsers[0] = &p;
    Load(c, "ab");
    c.ParseAllRequired();
    EXPECT_EQ(p.Editors().size(), 1u);
    EXPECT_EQ(Codes(c), "33");
  }
  // An editor that is freed leaves the list and the settings without being detached.
  EXPECT_TRUE(p.Editors().empty());
  EXPECT_EQ(p.Settings().ResourceUsers, 0);
  EXPECT_TRUE(p.Settings().Editors.empty());
}

TEST(VizodiViduParser, AssignCopiesTablesAndSettingsButNotTheProperties) {
  TVizodiViduParser source, target;
  Identifiers(source, 7);
  source.Settings().LanguageName = "PERL";
  source.RegistryKey = "Software\\Source";
  target.RegistryKey = "Software\\Target";
  target.Assign(source);
  EXPECT_EQ(LexAll(target, "ab c"), LexAll(source, "ab c"));
  EXPECT_EQ(target.Settings().LanguageName, "PERL");
  EXPECT_EQ(target.RegistryKey, "Software\\Target");
  try {
    target.Assign(source.Settings());
    ADD_FAILURE();
  } catch (const EVizodiVidu& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TSM_Settings to TVizodiViduParser");
  }
}

TEST(VizodiViduParser, TheOptionsEntry) {
  TVizodiViduParser p;
  int dialogs = 0, handlers = 0;
  TSM_PropPages shown = 0;
  p.OptionsDialog = [&](TVizodiViduParser& parser, TSM_PropPages pages) {
    EXPECT_EQ(&parser, &p);
    shown = pages;
    ++dialogs;
    Identifiers(parser, 4);  // what the user changed
    return true;
  };
  // Accepted: every editor takes the new settings up and is highlighted again.
  TCustomVizodiVidu c;
  Identifiers(p, 3);
  c.InstallNewParser(1, &p);
  Load(c, "ab");
  EXPECT_EQ(Codes(c), "33");
  EXPECT_TRUE(p.ModifyProperties());
  EXPECT_EQ(shown, kAllPropPages);
  EXPECT_EQ(Codes(c), "44");
  EXPECT_TRUE(p.ModifySelectedProperties(1u << ppKEYS));
  EXPECT_EQ(shown, 1u << ppKEYS);
  // An OnModifyProperties handler takes the place of the dialog and the answer is false.
  p.OnModifyProperties = [&](TObject* sender) {
    EXPECT_EQ(sender, &p);
    ++handlers;
  };
  EXPECT_FALSE(p.ModifyProperties());
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(handlers, 1);
  // Without a dialog there is nothing to accept.
  p.OnModifyProperties = nullptr;
  p.OptionsDialog = nullptr;
  EXPECT_FALSE(p.ModifyProperties());
}

TEST(VizodiViduParser, OneEditorsFailureDoesNotStopTheUpdate) {
  TVizodiViduParser p;
  Identifiers(p, 3);
  TCustomVizodiVidu failing, fine;
  for (TCustomVizodiVidu* c : {&failing, &fine}) {
    c->InstallNewParser(1, &p);
    Load(*c, "ab");
  }
  failing.OnTokenSeen = [](TObject*, int32_t& code, int32_t, int32_t) {
    if (code >= 0) throw Exception("failed");
  };
  p.Reset();
  Identifiers(p, 5);
  p.UpdateEditors();
  EXPECT_EQ(Codes(fine), "55");
  // While the component loads, its editors wait for Loaded.
  p.Reset();
  Identifiers(p, 6);
  p.ComponentState |= csLoading;
  p.UpdateEditors();
  EXPECT_EQ(Codes(fine), "55");
  p.ComponentState = 0;
  p.Loaded();
  EXPECT_EQ(Codes(fine), "66");
}

TEST(VizodiViduParser, CustomParseNeedsAHandlerOutsideDesign) {
  TVizodiViduParser p;
  TStringEdStream s("abc");
  int32_t length = 0, value = 9;
  EXPECT_FALSE(p.CustomParse(65, s, length, value));
  EXPECT_FALSE(p.CustomProceduresMissing());
  p.Tables().UsesCustomProcedures = 1;
  EXPECT_TRUE(p.CustomProceduresMissing());
  p.OnCustomParse = [](TObject*, int32_t id, TCustomEdStream&, int32_t& kLength, int32_t& kValue) {
    kLength = id;
    kValue = 16;
    return true;
  };
  EXPECT_FALSE(p.CustomProceduresMissing());
  EXPECT_TRUE(p.CustomParse(65, s, length, value));
  EXPECT_EQ(length, 65);
  EXPECT_EQ(value, 16);
  p.ComponentState |= csDesigning;
  EXPECT_FALSE(p.CustomParse(65, s, length, value));
  EXPECT_TRUE(p.CustomProceduresMissing());
}
