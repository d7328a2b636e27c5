#include "ide/ui/documents/select_script_form.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ide/documents/document_commands.h"
#include "platform/ui/focus_frame.h"
#include "platform/ui/text_codec.h"

TFormSelectScript::TFormSelectScript(TDocumentCommands& commands, QWidget* parent)
    : QDialog(parent), commands_(commands) {
  setObjectName("FormSelectScript");
  setWindowTitle("Select Active Script");
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ShowFocusFrame(*ListBox1);
  Button1 = new QPushButton("Ok", this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button2 = new QPushButton("Cancel", this);
  Button2->setObjectName("Button2");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBox1);
  layout->addLayout(buttons);
  resize(300, 240);

  connect(Button1, &QPushButton::clicked, this, &TFormSelectScript::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
}

void TFormSelectScript::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFormSelectScript::FormShow() {
  ListBox1->clear();
  int selected = -1;
  for (const std::string& caption : commands_.ScriptCaptions(&selected)) ListBox1->addItem(DecodeText(caption));
  if (selected >= 0) ListBox1->setCurrentRow(selected);
}

void TFormSelectScript::Button1Click() {
  std::optional<std::string> chosen;
  if (QListWidgetItem* item = ListBox1->currentItem(); item && item->isSelected()) chosen = EncodeText(item->text());
  accept();
  commands_.SelectActiveScript(chosen);
}
