#pragma once
// The two-step wizard in which the user presses a key pair: step 1 the first key, step 2 the
// optional second key.
#include <QDialog>
#include <string>

#include "platform/shortcut.h"

class QLabel;
class QPushButton;
class QStackedLayout;
class TSM_HotKey;

enum TKeyPairStyle { kpeEDIT = 0, kpeADD = 1 };

class TKeyAssignDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TKeyAssignDialog(QWidget* parent = nullptr);

  // Shows the dialog modally. Whatever the outcome, FIRST and SECOND take the captured keys
  // (the caller ignores them unless the answer is true); true exactly for Finish.
  bool Execute(TShortCut& first, TShortCut& second, const std::string& commandName, const std::string& step1Text,
               const std::string& step2Text, TKeyPairStyle mode);
  // Prepares the window as Execute does, without running it (for Execute and tests).
  void Prepare(TShortCut first, TShortCut second, const std::string& commandName, const std::string& step1Text,
               const std::string& step2Text, TKeyPairStyle mode);

  int Step() const { return step_; }
  TSM_HotKey* FirstKey() { return firstKey_; }
  TSM_HotKey* SecondKey() { return secondKey_; }
  QPushButton* NextButton() { return next_; }
  QPushButton* BackButton() { return back_; }
  QPushButton* ClearFirstKeyButton() { return clearFirstKey_; }
  QPushButton* ClearSecondKeyButton() { return clearSecondKey_; }

 private:
  void UpdateButtons();
  void GoToStep(int step);
  void NextClick();

  QStackedLayout* steps_;
  QLabel* firstKeyInfo_;
  QLabel* secondKeyInfo_;
  TSM_HotKey* firstKey_;
  TSM_HotKey* secondKey_;
  QPushButton* clearFirstKey_;
  QPushButton* clearSecondKey_;
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* cancel_;
  int step_ = 1;
};
