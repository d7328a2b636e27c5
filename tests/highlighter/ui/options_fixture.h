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

// A key press and release sent to TARGET itself.
inline void KeyTo(QWidget* target, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

// Types TEXT into TARGET, one key per character.
inline void TypeInto(QWidget* target, const QString& text) {
  for (QChar ch : text) KeyTo(target, ch.toUpper().unicode(), {}, QString(ch));
}

// A left click at POINT of TARGET.
inline void ClickAt(QWidget* target, QPoint point) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(point), QPointF(target->mapToGlobal(point)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {},
                      QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(target, &event);
  }
}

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
