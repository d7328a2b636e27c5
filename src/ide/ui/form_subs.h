#pragma once
// "Subroutine Navigator": the `sub` definitions of the editor it was shown for, with their
// line numbers; Go! (or a double click) moves that editor's caret to the chosen one.
// Sorting by line (`subsort` 0) or by name (1) and "Max Size" (`submax`) are read when the
// window is shown and written when it closes.
#include <QDialog>
#include <QPointer>
#include <vector>

#include "ide/editing/sub_scan.h"

class QCheckBox;
class QPushButton;
class QTreeWidget;
class TEditHost;
class TVizodiViduWidget;

class TFormSubs : public QDialog {
  Q_OBJECT

 public:
  TFormSubs(TEditHost& host, QWidget* parent = nullptr);

  // Lists the definitions of EDITOR (read now) in the sort order of `subsort`.
  void Load(TVizodiViduWidget& editor);
  QTreeWidget& Subroutines() { return *list_; }
  QPushButton& ButtonGo() { return *go_; }
  QPushButton& ButtonCancel() { return *cancel_; }
  QCheckBox& CheckMaximized() { return *maxSize_; }
  TSubSort SortMode() const { return sort_; }
  const std::vector<TSubItem>& Items() const { return items_; }
  // A click on column COLUMN's header: 2 ("Subroutine") sorts by name, any other by line.
  void ColumnClick(int column);
  // Go!: with an item selected, moves the caret and closes the window.
  void ButtonGoClick();

 protected:
  void done(int result) override;

 private:
  void Fill();
  void MaxSizeClick();

  TEditHost& host_;
  QTreeWidget* list_;
  QPushButton* go_;
  QPushButton* cancel_;
  QCheckBox* maxSize_;
  QPointer<TVizodiViduWidget> editor_;
  std::vector<TSubItem> items_;
  TSubSort sort_ = TSubSort::ByLine;
};
