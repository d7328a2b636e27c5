#pragma once
// The interactive I/O window: the run's output as it arrives, and a line edit whose text
// goes to the script's standard input, followed by one LF, when Enter is pressed. It stays
// in front of the main window (a tool window of it) so a prompt and its answer are seen
// together; a dialog opened meanwhile comes in front of it.
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;
class TCustomVizodiViduParser;
class TOutputPane;
class TVizodiViduWidget;

class TFormIO : public QWidget {
  Q_OBJECT
 public:
  explicit TFormIO(QWidget* owner = nullptr);

  // Where a typed line goes (the run's standard input); unset, a line goes nowhere.
  std::function<void(const std::string&)> OnSendLine;

  // The output pane shows PARSER's colours (the output page's highlighter).
  void SetParser(TCustomVizodiViduParser* parser);
  void AppendOutput(std::string_view text);
  void ClearOutput();
  // The output pane's text, as the run fills it (bounded, long appends in pieces).
  TOutputPane& Output() { return *output_; }
  // Shows the window centred on its owner (or brings it forward when it shows already).
  void ShowCentred();

  // Enter: EditInput's text and one LF to the script, then EditInput is emptied.
  void ButtonEnterClick();
  // A key pressed in EditInput: Return and Enter act as the button.
  void EditInputKeyDown(int key);

  QLabel* LabelOutput = nullptr;  // "Output:"
  TVizodiViduWidget* RichEditOut = nullptr;
  QLabel* LabelInput = nullptr;  // "Enter input below:"
  QLineEdit* EditInput = nullptr;
  QPushButton* ButtonEnter = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TOutputPane* output_ = nullptr;
};
