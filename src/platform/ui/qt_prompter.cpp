/*
 * Shows the program's message boxes and file dialogs with Qt. Request texts become QString through
 * DecodeText, paths through DecodePath, and a chosen path goes back through EncodePath. Owner
 * picks the parent for every box and dialog. MessageBox answers the result mapped to the clicked
 * button. OpenFile and SaveFile share FileDialog, which takes its filter list from QtNameFilters.
 */
#include "platform/ui/qt_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/text_codec.h"

namespace {

// mtCustom, and any value not listed, shows no icon.
QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
  }
  return QMessageBox::NoIcon;
}

// mbAll gives NoButton here, so MessageBox adds its own text button for it.
QMessageBox::StandardButton StandardButtonOf(TMsgDlgBtn button) {
  switch (button) {
    case mbYes: return QMessageBox::Yes;
    case mbNo: return QMessageBox::No;
    case mbOK: return QMessageBox::Ok;
    case mbCancel: return QMessageBox::Cancel;
    case mbAbort: return QMessageBox::Abort;
    case mbRetry: return QMessageBox::Retry;
    case mbIgnore: return QMessageBox::Ignore;
    case mbNoToAll: return QMessageBox::NoToAll;
    case mbYesToAll: return QMessageBox::YesToAll;
    case mbAll: break;  // Qt has no standard "All" button
  }
  return QMessageBox::NoButton;
}

// Escape answers as the class library's dialog: Cancel, else No, else OK.
TModalResult EscapeAnswer(const TMessageBoxRequest& request) {
  // The first one offered wins. When none is offered the result is mrNone, and MessageBox then
  // answers mrCancel for a box closed without a click.
  for (TModalResult r : {mrCancel, mrNo, mrOk}) {
    if (Offers(request, r)) return r;
  }
  return mrNone;
}

}  // namespace

// The loop climbs from the active window through each parent's window. owner_ is a QPointer, so an
// owner already destroyed reads as null and the active window is used.
QWidget* TQtPrompter::Owner() const {
  QWidget* active = QApplication::activeWindow();
  if (!owner_) return active;
  // Asked from a window of the owner's (Find, Replace), the box is that window's, which has
  // the keys again when the box closes.
  for (QWidget* w = active; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
    if (w == owner_) return active;
  // Any other active window, or no active window, gives the owner itself.
  return owner_;
}

TModalResult TQtPrompter::MessageBox(const TMessageBoxRequest& request) {
  QMessageBox box(Owner());
  box.setWindowTitle(DecodeText(request.Caption));
  box.setTextFormat(Qt::PlainText);  // a message is never markup, whatever it holds
  box.setText(DecodeText(request.Text));
  box.setIcon(IconOf(request.Type));

  // A request with no buttons shows OK. The copy leaves the caller's request as it is, and the
  // default and escape answers are taken from the copy so they match the buttons shown.
  TMessageBoxRequest shown = request;
  if (shown.Buttons == 0) shown.Buttons = mbOKOnly;
  QHash<QAbstractButton*, TModalResult> answers;
  QAbstractButton* defaultButton = nullptr;
  QAbstractButton* escapeButton = nullptr;
  TModalResult defaultAnswer = DefaultAnswer(shown);
  TModalResult escapeAnswer = EscapeAnswer(shown);
  for (TMsgDlgBtn b : kMsgDlgButtons) {
    if (!(shown.Buttons & MsgDlgButton(b))) continue;
    // Buttons are added in the order of kMsgDlgButtons. The hash maps each button back to its
    // result, including the text button made for mbAll.
    QAbstractButton* button = b == mbAll ? box.addButton(QMessageBox::tr("&All"), QMessageBox::YesRole)
                                         : box.addButton(StandardButtonOf(b));
    TModalResult answer = ModalResultOf(b);
    answers.insert(button, answer);
    if (answer == defaultAnswer) defaultButton = button;
    if (answer == escapeAnswer) escapeButton = button;
  }
  // setDefaultButton takes only a QPushButton; a null button leaves Qt's own choice.
  if (auto* push = qobject_cast<QPushButton*>(defaultButton)) box.setDefaultButton(push);
  if (escapeButton) box.setEscapeButton(escapeButton);
  box.exec();
  // A click, or Escape on the escape button, gives that button's result. A box closed any other
  // way answers the escape answer, or mrCancel when there is none.
  return answers.value(box.clickedButton(), escapeAnswer == mrNone ? mrCancel : escapeAnswer);
}

std::optional<std::string> TQtPrompter::FileDialog(const TFileDialogRequest& request, bool save) {
  QFileDialog dialog(Owner());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  QString title = DecodeText(request.Title);
  if (title.isEmpty()) title = save ? QFileDialog::tr("Save As") : QFileDialog::tr("Open");
  dialog.setWindowTitle(title);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Only an open request with ofFileMustExist insists on an existing file; a save asks before
  // overwriting only with ofOverwritePrompt.
  dialog.setFileMode(!save && (request.Options & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (save && !(request.Options & ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters = QtNameFilters(request.Filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    int index = request.FilterIndex - 1;
    // FilterIndex counts from 1: with three filters, 2 picks the second, while 0 or 7 picks the
    // first.
    dialog.selectNameFilter(filters.value(index >= 0 && index < filters.size() ? index : 0));
  }
  if (!request.DefaultExt.empty()) dialog.setDefaultSuffix(DecodePath(request.DefaultExt));
  if (!request.InitialDir.empty()) dialog.setDirectory(DecodePath(request.InitialDir));
  if (!request.FileName.empty()) dialog.selectFile(DecodePath(request.FileName));

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return EncodePath(chosen.first());
}

std::optional<std::string> TQtPrompter::OpenFile(const TFileDialogRequest& request) {
  return FileDialog(request, false);
}

std::optional<std::string> TQtPrompter::SaveFile(const TFileDialogRequest& request) {
  return FileDialog(request, true);
}

// Parts are read in description and pattern pairs, and a trailing odd part is dropped. "Perl
// Files|*.pl; *.pm|All|*.*" gives "Perl Files (*.pl *.pm)" and "All (*)". An empty filter gives an
// empty list, so FileDialog sets no filters.
QStringList QtNameFilters(const std::string& filter) {
  QStringList parts = DecodeText(filter).split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      QString pattern = p.trimmed();
      if (pattern == u"*.*") pattern = QStringLiteral("*");
      if (!pattern.isEmpty() && !patterns.contains(pattern)) patterns << pattern;
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    out << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return out;
}
