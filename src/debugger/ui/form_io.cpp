#include "debugger/ui/form_io.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "debugger/ui/output_pane.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "platform/ui/close_on_escape.h"
#include "platform/ui/text_codec.h"

// A tool window of its owner, in front of it but never of a dialog opened over it.
TFormIO::TFormIO(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName("FormIO");
  setWindowTitle("Interactive I/O");
  CloseOnEscape(*this);
  auto* layout = new QVBoxLayout(this);
  LabelOutput = new QLabel("Output:", this);
  LabelOutput->setObjectName("LabelOutput");
  RichEditOut = new TVizodiViduWidget(this);
  RichEditOut->setObjectName("RichEditOut");
  RichEditOut->Control().SetReadOnly(true);
  output_ = new TOutputPane(RichEditOut->Control(), this);
  LabelInput = new QLabel("Enter input below:", this);
  LabelInput->setObjectName("LabelInput");
  EditInput = new QLineEdit(this);
  EditInput->setObjectName("EditInput");
  ButtonEnter = new QPushButton("Enter", this);
  ButtonEnter->setObjectName("ButtonEnter");
  ButtonEnter->setAutoDefault(false);
  layout->addWidget(LabelOutput);
  layout->addWidget(RichEditOut, 1);
  layout->addWidget(LabelInput);
  auto* row = new QHBoxLayout;
  row->addWidget(EditInput, 1);
  row->addWidget(ButtonEnter);
  layout->addLayout(row);
  LabelOutput->setBuddy(RichEditOut);
  LabelInput->setBuddy(EditInput);
  EditInput->installEventFilter(this);
  connect(ButtonEnter, &QPushButton::clicked, this, &TFormIO::ButtonEnterClick);
  resize(520, 380);
}

void TFormIO::SetParser(TCustomVizodiViduParser* parser) {
  RichEditOut->Control().InstallNewParser(1, parser);
}

void TFormIO::AppendOutput(std::string_view text) { output_->Append(text); }

void TFormIO::ClearOutput() { output_->Clear(); }

void TFormIO::ShowCentred() {
  if (!isVisible()) {
    QWidget* owner = parentWidget();
    QRect area = owner ? owner->frameGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
    move(area.center() - rect().center());
  }
  show();
  raise();
  activateWindow();
  EditInput->setFocus();
}

void TFormIO::ButtonEnterClick() {
  // One write of the line and its LF; the script's standard input is a pipe.
  std::string line = EncodeText(EditInput->text());
  if (OnSendLine) OnSendLine(line);
  EditInput->clear();
}

void TFormIO::EditInputKeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) ButtonEnterClick();
}

bool TFormIO::eventFilter(QObject* watched, QEvent* event) {
  // A click into the input line gives the window the keys, as a click into any window does
  // on a desktop (also beside a dialog that leaves it usable).
  if (watched == EditInput && event->type() == QEvent::MouseButtonPress && !isActiveWindow()) activateWindow();
  if (watched == EditInput && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      EditInputKeyDown(key);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
