/*
 * Builds the Select Active Script dialog and fills it each time it is shown, from the captions the
 * document commands give. Ok or a double-click reads the selected row, closes the dialog and then
 * hands that caption, or no choice, to the commands; Cancel only rejects.
 */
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
  ScriptList = new QListWidget(this);
  ScriptList->setObjectName("ScriptList");
  ShowFocusFrame(*ScriptList);
  ButtonOk = new QPushButton("Ok", this);
  ButtonOk->setObjectName("ButtonOk");
  ButtonOk->setDefault(true);
  ButtonCancel = new QPushButton("Cancel", this);
  ButtonCancel->setObjectName("ButtonCancel");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ScriptList);
  layout->addLayout(buttons);
  resize(300, 240);

  connect(ButtonOk, &QPushButton::clicked, this, &TFormSelectScript::ButtonOkClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ScriptList, &QListWidget::itemDoubleClicked, this, [this] { ScriptListDblClick(); });
}

void TFormSelectScript::showEvent(QShowEvent* event) {
  // Filled before the base class shows the dialog, so the list is current at every opening.
  FormShow();
  QDialog::showEvent(event);
}

void TFormSelectScript::FormShow() {
  ScriptList->clear();
  int selected = -1;
  for (const std::string& caption : commands_.ScriptCaptions(&selected)) ScriptList->addItem(DecodeText(caption));
  // Stays -1 unless ScriptCaptions sets it; then no row is made current.
  if (selected >= 0) ScriptList->setCurrentRow(selected);
}

void TFormSelectScript::ButtonOkClick() {
  std::optional<std::string> chosen;
  // A current item that is not selected counts as no choice, so chosen stays empty.
  if (QListWidgetItem* item = ScriptList->currentItem(); item && item->isSelected()) chosen = EncodeText(item->text());
  accept();
  commands_.SelectActiveScript(chosen);
}
