#pragma once
// The main window's side of the Options dialog: what the dialog asks of the window, and the
// dialog itself, made at start-up and kept until exit.
#include <QPointer>

#include "ide/ui/options/form_options.h"
#include "ide/ui/options/options_host.h"

class TMainForm;

class TMainFormOptions : public TOptionsHost {
 public:
  explicit TMainFormOptions(TMainForm& form);
  ~TMainFormOptions() override;

  bool IntegratedDebugging() const override;
  void SetIntegratedDebugging(bool on) override;
  void ResetRunAndDropRunCopies() override;
  void ShowExtEditButton(bool shown) override;
  void SetMenuShortCut(const std::string& itemName, TShortCut key) override;
  TCustomVizodiVidu* ActiveEditor() override;
  void ShowHelp(int context) override;

  QPointer<TFormOptions> dialog;

 private:
  TMainForm& form_;
};
