#pragma once
// The prompter of the programs: QMessageBox for messages, Qt's own file dialogs for open
// and save (the same look and behaviour on every desktop, default extensions included).
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/prompter.h"

class TQtPrompter : public TPrompter {
 public:
  // OWNER: the window the boxes and dialogs belong to, or the active window when that is one
  // of OWNER's own; none: the active window.
  explicit TQtPrompter(QWidget* owner = nullptr) : owner_(owner) {}

  TModalResult MessageBox(const TMessageBoxRequest& request) override;
  std::optional<std::string> OpenFile(const TFileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const TFileDialogRequest& request) override;

 private:
  QWidget* Owner() const;
  std::optional<std::string> FileDialog(const TFileDialogRequest& request, bool save);

  QPointer<QWidget> owner_;
};

// Qt's name filters for a filter of description and pattern pairs joined by "|"
// ("Perl Files|*.pl;*.pm|All Files (*.*)|*.*"). The description stays as written and the
// patterns follow in parentheses, which the dialog does not show; "*.*" means every file.
QStringList QtNameFilters(const std::string& filter);
