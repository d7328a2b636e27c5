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
  TSM_HotKey* Key1() { return key1_; }
  TSM_HotKey* Key2() { return key2_; }
  QPushButton* NextButton() { return next_; }
  QPushButton* BackButton() { return back_; }
  QPushButton* Clear1Button() { return clear1_; }
  QPushButton* Clear2Button() { return clear2_; }

 private:
  void UpdateButtons();
  void GoToStep(int step);
  void NextClick();

  QStackedLayout* steps_;
  QLabel* info1_;
  QLabel* info2_;
  TSM_HotKey* key1_;
  TSM_HotKey* key2_;
  QPushButton* clear1_;
  QPushButton* clear2_;
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* cancel_;
  int step_ = 1;
};
