#pragma once
// The clipboard as the editor control sees it: plain text, RTF and HTML, each as bytes
// (text in the program's encoding for plain text and HTML). The program puts the desktop's clipboard
// behind it; without one a control uses a clipboard of the process, shared by every control.
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class TClipFormat { cfText, cfRichText, cfHTML };

class TClipboard {
 public:
  virtual ~TClipboard() = default;
  // Empties the clipboard and puts FORMATS on it.
  virtual void SetContents(const std::vector<std::pair<TClipFormat, std::string>>& formats) = 0;
  virtual bool HasFormat(TClipFormat format) const = 0;
  // The bytes of FORMAT, or nothing when the clipboard does not hold it.
  virtual std::optional<std::string> GetFormat(TClipFormat format) const = 0;
};

// A clipboard kept in memory.
class TMemoryClipboard : public TClipboard {
 public:
  void SetContents(const std::vector<std::pair<TClipFormat, std::string>>& formats) override { formats_ = formats; }
  bool HasFormat(TClipFormat format) const override { return Find(format) != nullptr; }
  std::optional<std::string> GetFormat(TClipFormat format) const override;

 private:
  const std::string* Find(TClipFormat format) const;
  std::vector<std::pair<TClipFormat, std::string>> formats_;
};

// The clipboard of the process, used by controls that were given none.
TClipboard& ProcessClipboard();
