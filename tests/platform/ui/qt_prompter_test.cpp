/*
 * Checks the Qt prompter's message boxes and file dialogs. Each prompter call blocks in the
 * dialog's own loop, so the test first arms WhenShown, whose timer polls for the modal window and
 * then reads its state or presses a button or key. The message box tests cover title, plain text,
 * icon, buttons, and the Enter and Escape results. QtNameFilters turns "description|patterns"
 * filter strings into Qt name filters, which the open and save dialog tests then see applied with
 * a selected filter index and a default extension.
 */
#include "platform/ui/qt_prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "support/qt_print.h"
#include "support/temp_dir.h"

namespace {

// Runs ACT on the modal window of type W once it is shown. Should none appear, every
// dialog is rejected so that the test fails instead of hanging.
template <typename W>
void WhenShown(std::function<void(W*)> act) {
  // The timer has no parent and outlives this function; both stopping paths release it with
  // deleteLater.
  auto* timer = new QTimer;
  // The counter is shared through a pointer because the lambda holds copies and cannot change them
  // directly.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    // qobject_cast gives null when no modal window is up yet or it is of another type, so polling
    // continues.
    if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      act(w);
      return;
    }
    // At the 5 ms interval, 1000 tries mean at least five seconds of waiting.
    if (++*tries > 1000) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal window was shown";
      for (QWidget* top : QApplication::topLevelWidgets()) {
        // Rejecting returns control from the blocked exec, so the prompter call ends and the
        // test's checks run.
        if (auto* d = qobject_cast<QDialog*>(top)) d->reject();
      }
    }
  });
  timer->start(5);
}

void PressKey(QWidget* w, int key) {
  // Only a press is sent, synchronously and straight to the box, with no release.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

TEST(QtPrompter, MessageBoxShowsWhatWasAskedAndAnswersTheButtonPressed) {
  TQtPrompter prompter;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::StandardButtons buttons;
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    format = box->textFormat();
    buttons = box->standardButtons();
    box->button(QMessageBox::No)->click();
  });
  // The text holds markup and UTF-8 bytes; it is expected to show as plain text with the bytes
  // decoded as UTF-8, and mtConfirmation gives the Question icon.
  TModalResult r = prompter.MessageBox({"Quillmate", "Save changes to <b>caf\xC3\xA9</b>?", mbYesNoCancel, mtConfirmation});
  EXPECT_EQ(r, mrNo);
  EXPECT_EQ(title, "Quillmate");
  EXPECT_EQ(text, QString::fromUtf8("Save changes to <b>caf\xC3\xA9</b>?"));
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

TEST(QtPrompter, EnterPressesTheDefaultAndEscapeCancels) {
  TQtPrompter prompter;
  struct Case {
    TMsgDlgButtons buttons;
    TModalResult defaultResult;
    int key;
    TModalResult expected;
  } cases[] = {
      {mbYesNo, mrNo, Qt::Key_Return, mrNo},
      {mbYesNo, mrNone, Qt::Key_Return, mrYes},
      {mbYesNoCancel, mrNone, Qt::Key_Escape, mrCancel},
      {mbYesNo, mrNone, Qt::Key_Escape, mrNo},
      {mbOKOnly, mrNone, Qt::Key_Escape, mrOk},
      {mbOKCancel, mrNone, Qt::Key_Return, mrOk},
  };
  for (const auto& c : cases) {
    // Re-armed on every case, since each timer acts on one box and then stops.
    WhenShown<QMessageBox>([&](QMessageBox* box) { PressKey(box, c.key); });
    EXPECT_EQ(prompter.MessageBox({"Quillmate", "Question", c.buttons, mtWarning, c.defaultResult}), c.expected)
        << c.buttons << " key " << c.key;
  }
}

TEST(QtPrompter, AllButton) {
  TQtPrompter prompter;
  WhenShown<QMessageBox>([](QMessageBox* box) {
    for (QAbstractButton* b : box->buttons()) {
      // The button is found by its text, which keeps the ampersand of its mnemonic.
      if (b->text() == "&All") b->click();
    }
  });
  EXPECT_EQ(prompter.MessageBox({"c", "t", MsgDlgButton(mbAll) | MsgDlgButton(mbCancel), mtCustom}), mrAll);
}

TEST(QtPrompter, NameFilters) {
  // Descriptions stay as written; patterns split at ';' are joined with spaces and "*.*" becomes
  // "*".
  EXPECT_EQ(QtNameFilters("Perl Files (*.cgi; *.pl*; *.pm;*.plx)|*.cgi;*.pl;*.pm;*.plx|Alll Files (*.*)|*.*"),
            QStringList({"Perl Files (*.cgi; *.pl*; *.pm;*.plx) (*.cgi *.pl *.pm *.plx)", "Alll Files (*.*) (*)"}));
  // A string with no '|' is not a description and pattern pair, so it yields no filter.
  EXPECT_EQ(QtNameFilters("*.rtf"), QStringList());
  // An empty pattern list becomes "*".
  EXPECT_EQ(QtNameFilters("Text|"), QStringList({"Text (*)"}));
  EXPECT_EQ(QtNameFilters(""), QStringList());
}

TEST(QtPrompter, OpenDialog) {
  TempDir dir;
  std::string existing = dir.write("a.pl", "1;");
  TQtPrompter prompter;
  QString title, shownDir, filter;
  QStringList filters;
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    title = d->windowTitle();
    shownDir = d->directory().absolutePath();
    filters = d->nameFilters();
    filter = d->selectedNameFilter();
    d->selectFile(QString::fromStdString(existing));
    static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, which checks the choice
  });
  // Filter index 2 picks the second filter, "All Files", counting from 1; the empty title falls
  // back to "Open".
  TFileDialogRequest request{"", dir.path().string(), "", "Perl Files|*.pl;*.pm|All Files (*.*)|*.*", 2, "",
                             ofFileMustExist};
  EXPECT_EQ(prompter.OpenFile(request), existing);
  EXPECT_EQ(title, "Open");
  EXPECT_EQ(shownDir, QString::fromStdString(dir.path().string()));
  EXPECT_EQ(filters, QStringList({"Perl Files (*.pl *.pm)", "All Files (*.*) (*)"}));
  EXPECT_EQ(filter, "All Files (*.*)");  // the patterns Qt adds stay hidden

  WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
  // A rejected dialog gives no path rather than an empty one.
  EXPECT_EQ(prompter.OpenFile(request), std::nullopt);
}

TEST(QtPrompter, SaveDialogAddsTheDefaultExtension) {
  TempDir dir;
  TQtPrompter prompter;
  QString title;
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    title = d->windowTitle();
    // The chosen name has no extension and no file exists, so no overwrite question is shown.
    d->selectFile(QString::fromStdString(dir.file("script")));
    static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, which checks the choice
  });
  TFileDialogRequest request{"Save Script As", dir.path().string(), "", "Perl Files|*.pl;*.pm;*.cgi;*.plx", 1,
                             "pl", ofOverwritePrompt | ofHideReadOnly};
  // The default extension "pl" is appended to the chosen name, giving script.pl.
  EXPECT_EQ(prompter.SaveFile(request), dir.file("script.pl"));
  EXPECT_EQ(title, "Save Script As");
}

}  // namespace
