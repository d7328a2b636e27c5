#pragma once
// Word wrap set as the user sets it: Tools > Editor Options, the wrap box, the wrap column 24
// typed in, OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "highlighter/ui/options_dialog.h"
#include "ide/ui/main_window/ide_window.h"

inline void SetWordWrapByOptions(TIdeWindow& form, bool on) {
  QTimer::singleShot(0, [on] {
    auto* d = qobject_cast<TOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    if (d->DispWrapBox->isChecked() != on) d->DispWrapBox->click();
    if (on) {
      d->WrapColumnBox->selectAll();
      QTest::keyClicks(d->WrapColumnBox, "24");
      QTest::keyClick(d->WrapColumnBox, Qt::Key_Return);
    }
    if (d->isVisible()) d->OKButton->click();
  });
  form.MenuItem("ToolsEditorOptions")->trigger();
  QApplication::processEvents();
}
