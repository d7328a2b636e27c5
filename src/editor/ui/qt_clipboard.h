#pragma once
// The desktop's clipboard behind the editor control's clipboard interface: plain text as
// "text/plain", RTF as "text/rtf", HTML as "text/html"; text crosses through the text codec.
#include "editor/transfer/clipboard.h"

class QClipboard;

class TQtClipboard : public TClipboard {
 public:
  // CLIPBOARD null: the application's.
  explicit TQtClipboard(QClipboard* clipboard = nullptr) : clipboard_(clipboard) {}
  void SetContents(const std::vector<std::pair<TClipFormat, std::string>>& formats) override;
  bool HasFormat(TClipFormat format) const override;
  std::optional<std::string> GetFormat(TClipFormat format) const override;

 private:
  QClipboard* Board() const;
  QClipboard* clipboard_;
};

// The one clipboard object the program's editor controls share.
TClipboard& DesktopClipboard();
