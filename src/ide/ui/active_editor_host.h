#pragma once
// The editor the commands work on, as the window's parts ask for it (the editing
// components, the tool windows). Each part's host interface that needs
// it derives from this one (virtually), so a window answers it once.
class TVizodiViduWidget;

class IActiveEditorHost {
 public:
  virtual ~IActiveEditorHost() = default;
  // The editor of the active page (quillmate: the output pane on "Output: HTML/Text", else
  // the active tab's; quilledit: its one editor); null when there is none.
  virtual TVizodiViduWidget* ActiveEditor() = 0;
};
