// The editor's entry to its highlighter's options dialog.
#include "editor/control/custom_vizodi_vidu.h"
#include "platform/prompter.h"
#include "platform/string_table.h"

bool TCustomVizodiVidu::ModifyProperties() {
  TCustomVizodiViduParser* parser = GetCurrentParser();
  if (!parser) {
    if (Prompter) MessageDlg(*Prompter, LoadStr(SNoActiveParser), mtInformation, mbOKOnly);
    return false;
  }
  // The extra registration keeps the display resources alive while the editor is detached.
  FSettings->AddRef(this);
  parser->Notification(this, opRemove);
  // Whatever the dialog does, the editor is attached again and the extra registration goes.
  struct TReattach {
    TCustomVizodiVidu& editor;
    TCustomVizodiViduParser& parser;
    ~TReattach() {
      // Released first: Release also takes the editor off the settings' editor list, which
      // the attachment then puts it back on.
      editor.FSettings->Release(&editor);
      parser.AttachEditor(&editor);
      editor.FSavedOptions = editor.FSettings->Options;
      editor.FSavedWrapColumn = editor.FSettings->WordWrapColumn;
    }
  };
  bool accepted = false;
  {
    TReattach reattach{*this, *parser};
    accepted = parser->ModifySelectedProperties(static_cast<uint32_t>(FVisiblePropEdPages));
    if (accepted) {
      FWrapChanged = ((FSavedOptions ^ FSettings->Options) & smoWordWrap) != 0 ||
                     FSavedWrapColumn != FSettings->WordWrapColumn;
    }
  }
  if (accepted) ShowChangesInUI(true, false);
  return accepted;
}
