#pragma once
// The main window's side of the shared editing components: the host they work through and
// the components themselves, bound to the ten script editors and to the window's commands.
#include <memory>

#include "ide/ui/edit_components.h"
#include "ide/ui/edit_host.h"

class TMainForm;

class TMainFormEditHost : public TEditHost {
 public:
  explicit TMainFormEditHost(TMainForm& form) : form_(form) {}
  TVizodiViduWidget* ActiveEditor() override;
  TPage ActivePage() override;
  int DocumentCount() override;
  TVizodiViduWidget* DocumentEditor(int index) override;
  int ActiveDocument() override;
  void ActivateDocument(int index) override;
  std::string DocumentCaption() override;
  int* HighlightAll() override;
  int TabBlockIndent() override;
  int AutoIndent() override;
  int FunctionPrompting() override;
  TSettingsFile* Settings() override;
  std::string InstallFolder() override;
  TPrompter& Prompter() override;
  THelpService& Help() override;
  void Beep() override;
  QWidget* PanelParent() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;

 private:
  TMainForm& form_;
};

// Owned by the main window; the host goes after the components that call it.
struct TMainFormEditing {
  explicit TMainFormEditing(TMainForm& form) : host(form), components(host) {}
  TMainFormEditHost host;
  TEditComponents components;
};
