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
  Label1 = new QLabel("Output:", this);
  Label1->setObjectName("Label1");
  RichEditOut = new TVizodiViduWidget(this);
  RichEditOut->setObjectName("RichEditOut");
  RichEditOut->Control().SetReadOnly(true);
  output_ = new TOutputPane(RichEditOut->Control(), this);
  Label2 = new QLabel("Enter input below:", this);
  Label2->setObjectName("Label2");
  EditInput = new QLineEdit(this);
  EditInput->setObjectName("EditInput");
  Button1 = new QPushButton("Enter", this);
  Button1->setObjectName("Button1");
  Button1->setAutoDefault(false);
  layout->addWidget(Label1);
  layout->addWidget(RichEditOut, 1);
  layout->addWidget(Label2);
  auto* row = new QHBoxLayout;
  row->addWidget(EditInput, 1);
  row->addWidget(Button1);
  layout->addLayout(row);
  Label1->setBuddy(RichEditOut);
  Label2->setBuddy(EditInput);
  EditInput->installEventFilter(this);
  connect(Button1, &QPushButton::clicked, this, &TFormIO::Button1Click);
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

void TFormIO::Button1Click() {
  // One write of the line and its LF; the script's standard input is a pipe.
  std::string line = EncodeText(EditInput->text());
  if (OnSendLine) OnSendLine(line);
  EditInput->clear();
}

void TFormIO::EditInputKeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) Button1Click();
}

bool TFormIO::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditInput && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      EditInputKeyDown(key);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
