#pragma once
// A real Perl highlighter with the options dialog installed, editors attached to it, and a
// way to act on the dialog while it runs modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "editor/control/lines_adapter.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "forms/stored_tables.h"
#include "highlighter/ui/options_dialog.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "platform/scripted_prompter.h"
#include "platform/stream.h"
#include "support/widget_input.h"

struct OptionsDialogTest : ::testing::Test {
  TVizodiViduParser parser;
  TScriptedPrompter prompter;
  std::vector<std::unique_ptr<TVizodiViduWidget>> editors;

  OptionsDialogTest() {
    TReadOnlyMemoryStream property(PerlQuillmateParser());
    parser.LoadFromForm(property);
    // The quote-like operators ask the window; here they decline and the tables lex on.
    parser.OnCustomParse = [](TObject*, int32_t, TCustomEdStream&, int32_t&, int32_t&) { return false; };
    InstallOptionsDialog(parser, prompter);
  }

  // A shown editor of the language with TEXT.
  TVizodiViduWidget& Editor(const std::string& text = "print 'x';\r") {
    editors.push_back(std::make_unique<TVizodiViduWidget>());
    TVizodiViduWidget& w = *editors.back();
    w.resize(400, 200);
    w.show();
    w.Control().Prompter = &prompter;
    w.Control().InstallNewParser(1, &parser);
    w.Control().Lines().SetTextStr(text);
    return w;
  }

  std::string SettingsBytes() {
    TMemoryStream stream;
    parser.Settings().SaveToStream(stream);
    return stream.Bytes();
  }

  // Runs SCRIPT on the dialog once it is shown; a dialog the script leaves open is cancelled.
  static void WhenShown(std::function<void(TOptionsDialog&)> script) {
    QTimer::singleShot(0, [script] {
      auto* dialog = qobject_cast<TOptionsDialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        ADD_FAILURE() << "no options dialog";
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
        return;
      }
      script(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
  }
};
