/*
 * Gives the editing components a live host over a fixed row of editor widgets stacked in one shown
 * window, with every editor sharing one Perl parser. TTestHost serves as both the editing host and
 * the document list, and keeps its state in public fields (active editor, page, indent settings,
 * highlight counts, beep count) so tests set and read them directly. EditUiTest binds each
 * editor's handlers to one TEditComponents built over that host, then drives the editors with real
 * key events. On teardown it fails the test if a scripted answer was never used.
 */
#pragma once
// A host for the editing components with real editors on the stored Perl highlighter, a
// scripted prompter (an unexpected message fails the test), a recording help service and a
// settings file in a fresh folder. The editors stand for a program's open documents.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "editor/control/messages.h"
#include "editor/ui/input_events.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "forms/stored_tables.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "ide/editing/quote_like_lexer.h"
#include "ide/state/settings_file.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/edit_host.h"
#include "platform/help_service.h"
#include "platform/scripted_prompter.h"
#include "platform/stream.h"
#include "platform/ui/keyboard_handback.h"
#include "support/temp_dir.h"

class TTestHost : public TEditHost, public TEditDocuments {
 public:
  // dir is declared before settings, so the folder exists before the settings file path is built
  // in it.
  explicit TTestHost(int documents = 3) : settings(dir.file("quillmate2.ini")) {
    // The parser's definition is read from stored table data through an in-memory stream rather
    // than from a file in the folder.
    TReadOnlyMemoryStream property(PerlQuillmateParser());
    perl.LoadFromForm(property);
    InstallQuoteLikeLexing(perl);
    auto* layout = new QVBoxLayout(&window);
    for (int i = 0; i < documents; ++i) {
      auto* editor = new TVizodiViduWidget(&window);
      // All editors get a pointer to the same parser object, so the parser must outlive every
      // editor.
      editor->Control().InstallNewParser(1, &perl);
      // Selections stay painted without the focus, so a test can see one in an editor other than
      // the focused one.
      editor->Control().SetHideSelection(false);
      layout->addWidget(editor);
      editors.push_back(editor);
    }
    // Each editor gets about 150 pixels of height, plus 60 for the window's frame; three editors
    // give 800 by 510.
    window.resize(800, 150 * documents + 60);
    // The window gets the keys back from a closed window, as both programs' main windows do.
    HandKeyboardBackOnClose(window);
    window.show();
  }
  // The destructor body runs before any member is destroyed, so each editor drops the shared
  // parser while both still exist.
  ~TTestHost() override {
    for (TVizodiViduWidget* editor : editors) editor->Control().InstallNewParser(1, nullptr);
  }

  // There is no bounds check, so tests must keep active between 0 and the number of editors minus
  // one.
  TVizodiViduWidget* ActiveEditor() override { return editors[static_cast<size_t>(active)]; }
  TPage ActivePage() override { return page; }
  int DocumentCount() override { return static_cast<int>(editors.size()); }
  // Out-of-range indexes, negative ones included, give null rather than failing.
  TVizodiViduWidget* DocumentEditor(int index) override {
    return index >= 0 && index < DocumentCount() ? editors[static_cast<size_t>(index)] : nullptr;
  }
  int ActiveDocument() override { return active; }
  void ActivateDocument(int index) override { active = index; }
  std::string DocumentCaption() override { return "script.pl"; }
  // The pointer points into highlightAll for the active editor, so active must also stay below 10.
  // Clearing hasHighlightAll makes the host report no such counter.
  int* HighlightAll() override { return hasHighlightAll ? &highlightAll[static_cast<size_t>(active)] : nullptr; }
  int TabBlockIndent() override { return tabblki; }
  int AutoIndent() override { return autoindent; }
  int FunctionPrompting() override { return dofpromt; }
  // A test can point settingsOverride at another settings file; otherwise the host's own file
  // serves.
  INavigatorStore* NavigatorStore() override { return settingsOverride ? settingsOverride : &settings; }
  // The trailing slash lets callers append a file name directly.
  std::string InstallFolder() override { return dir.path().string() + "/"; }
  TPrompter& Prompter() override { return prompter; }
  THelpService& Help() override { return help; }
  void Beep() override { ++beeps; }
  QWidget* PanelParent() override { return &window; }

  TempDir dir;
  TSettingsFile settings;
  TSettingsFile* settingsOverride = nullptr;
  TVizodiViduParser perl;
  QWidget window;
  std::vector<TVizodiViduWidget*> editors;
  int active = 0;
  TPage page = TPage::Script;
  bool hasHighlightAll = true;
  std::array<int, 10> highlightAll{};
  int tabblki = 1, autoindent = 2, dofpromt = 1;
  TScriptedPrompter prompter;
  TRecordingHelpService help;
  int beeps = 0;
};

class EditUiTest : public ::testing::Test {
 protected:
  EditUiTest() {
    // comp is declared after host, so both exist before the constructor body binds every editor's
    // handlers to comp.
    for (TVizodiViduWidget* editor : host.editors) BindEditingHandlers(comp, *editor);
  }
  // The scripted prompter counts answers queued with AnswerMessage; any answer still pending means
  // a message the test expected never appeared.
  ~EditUiTest() override { EXPECT_EQ(host.prompter.Pending(), 0u) << "an expected message never came"; }

  TVizodiViduWidget& W(int i = 0) { return *host.editors[static_cast<size_t>(i)]; }
  TVizodiVidu& C(int i = 0) { return W(i).Control(); }
  void SetText(const std::string& text, int i = 0) {
    C(i).LoadText(text);
  }
  std::string Text(int i = 0) { return C(i).Text(); }
  void Select(int32_t anchor, int32_t caret, int i = 0) {
    C(i).Select({anchor, caret});
  }
  TChRange Sel(int i = 0) { return C(i).Selection(); }
  // A key as the window system sends it to editor I.
  void Key(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}, int i = 0) {
    // The language's key map serves the editor that has the focus.
    if (!W(i).hasFocus()) {
      // Focus reports whether the widget got the focus; a failure here means the key would reach
      // no key map.
      EXPECT_TRUE(Focus(W(i)));
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    // Only a press is sent, with no release, and sendEvent delivers it synchronously before
    // returning.
    QApplication::sendEvent(&W(i), &press);
  }
  // Types TEXT into editor I, each character as its key.
  void Type(const std::string& text, int i = 0) {
    // '\r' and '\t' become Return and Tab, and a space becomes Key_Space. Any other character is
    // sent with its upper-case code as the key and Shift when it is a capital. For example 'a'
    // gives key 'A' with no modifier and text "a", while 'A' gives key 'A' with Shift.
    for (char ch : text) {
      if (ch == '\r') {
        Key(Qt::Key_Return, {}, "\r", i);
        continue;
      }
      if (ch == '\t') {
        Key(Qt::Key_Tab, {}, "\t", i);
        continue;
      }
      const QChar q = QChar::fromLatin1(ch);
      int key = q.toUpper().unicode();
      if (ch == ' ') key = Qt::Key_Space;
      Key(key, q.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(q), i);
    }
  }
  // The loop walks the mark chain from the first mark until the id is 0 or NextMark fails. Each
  // mark is recorded as start and length, so a mark over offsets 2 to 3 reads {2, 1}.
  std::vector<std::pair<int32_t, int32_t>> Marks(int i = 0) {
    std::vector<std::pair<int32_t, int32_t>> marks;
    TVizodiVidu& c = C(i);
    for (int32_t m = c.GetFirstMark(); m != 0;) {
      marks.emplace_back(c.GetMarkStartPos(m), c.GetMarkEndPos(m) - c.GetMarkStartPos(m));
      if (!c.NextMark(m)) break;
    }
    return marks;
  }

  TTestHost host;
  // The host is passed twice because it is both the editing host and the document list.
  TEditComponents comp{host, host};
};
