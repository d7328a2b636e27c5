#pragma once
// "POD Viewer": the POD of the editor it was shown for, as formatted read-only text with a
// table of contents. It can save the text as RTF, print it and copy the selection (as plain
// text and RTF).
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ide/help/pod_document.h"

class QComboBox;
class QPrinter;
class QTextEdit;
class QToolButton;
class TEditDocuments;
class TEditHost;
class TVizodiViduWidget;

class TFormPOD : public QWidget {
  Q_OBJECT

 public:
  TFormPOD(TEditHost& host, TEditDocuments& docs, QWidget* parent = nullptr);

  // Renders EDITOR's POD (read now) and captions the window "pod: " + the document caption.
  void Load(TVizodiViduWidget& editor);
  QTextEdit& PodText() { return *richEdit_; }
  QComboBox& PodContents() { return *contents_; }
  QToolButton& SaveButton() { return *save_; }
  QToolButton& PrintButton() { return *print_; }
  QToolButton& CopyButton() { return *copy_; }
  const TPodDocument& Document() const { return doc_; }
  // The contents entry INDEX (0: the top) brought to the top of the view.
  void ContentsChoice(int index);
  // Save: asks for a file name and writes RTF; a failure is reported and changes nothing.
  void SaveButtonClick();
  // Prints the text on PRINTER with the caption as the document title.
  void PrintTo(QPrinter& printer);
  void CopyButtonClick();
  // Runs the print dialog (the program's own; a real one by default): true to print.
  std::function<bool(QPrinter&)> AskPrint;

 protected:
  // The text takes the keys as the window shows, to be read and scrolled.
  void showEvent(QShowEvent* event) override;

 private:
  // The selection as runs, with the formats it shows.
  TPodDocument SelectionRuns() const;

  TEditHost& host_;
  TEditDocuments& docs_;
  QTextEdit* richEdit_;
  QComboBox* contents_;
  QToolButton* save_;
  QToolButton* print_;
  QToolButton* copy_;
  TPodDocument doc_;
};
