// The Code Templates page of the editor options dialog.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "editor/control/lines_adapter.h"
#include "editor/input/drag_drop.h"
#include "base/string_scanner.h"
#include "editor/settings/code_templates.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "highlighter/options/list_button_rules.h"
#include "highlighter/ui/options_dialog.h"
#include "highlighter/ui/sm_hot_key.h"
#include "highlighter/ui/two_column_item_delegate.h"
#include "highlighter/options/working_settings_scope.h"
#include "platform/string_table.h"
#include "platform/ui/focus_frame.h"
#include "platform/ui/text_codec.h"

// Controls sit at fixed pixel positions. While updating_ is set, the handlers wired below do
// nothing, so code that fills the boxes does not trigger them.
void TOptionsDialog::BuildTemplatesPage() {
  QWidget* page = TemplatesPage;
  (new QLabel(LoadQStr(4356), page))->move(18, 14);
  (new QLabel(LoadQStr(4357), page))->move(180, 14);
  cteListBox = new QListWidget(page);
  cteListBox->setGeometry(16, 32, 484, 73);
  ShowFocusFrame(*cteListBox);
  cteListBox->setItemDelegate(new TTwoColumnItemDelegate(this));
  cteListBox->setUniformItemSizes(true);
  cteNameBox = new QLineEdit(page);
  cteNameBox->setGeometry(16, 106, 161, 21);
  cteDescBox = new QLineEdit(page);
  cteDescBox->setGeometry(177, 106, 323, 21);
  (new QLabel(LoadQStr(4342), page))->move(16, 135);
  TemplateEditor = new TVizodiViduWidget(page);
  TemplateEditor->setGeometry(16, 151, 484, 129);
  CodeTemplateAddButton = new QPushButton(LoadQStr(4350), page);
  CodeTemplateAddButton->setGeometry(16, 289, 70, 21);
  CodeTemplateReplaceButton = new QPushButton(LoadQStr(4352), page);
  CodeTemplateReplaceButton->setGeometry(104, 289, 70, 21);
  for (QPushButton* b : {CodeTemplateAddButton, CodeTemplateReplaceButton}) b->setAutoDefault(false);
  auto* hotLabel = new QLabel(LoadQStr(4355), page);
  hotLabel->adjustSize();
  // The label ends 4 pixels left of the hot key box at x 360, whatever the width of its text.
  hotLabel->move(360 - 4 - hotLabel->width(), 290);
  cteHotkey = new TSM_HotKey(page);
  cteHotkey->setGeometry(360, 288, 140, 21);
  cteHotkey->AddAltToPlainKeys = true;
  connect(cteListBox, &QListWidget::currentRowChanged, this, [this] {
    if (!updating_) Guard([this] { cteListBoxClick(); });
  });
  for (QLineEdit* box : {cteNameBox, cteDescBox})
    connect(box, &QLineEdit::textChanged, this, [this] {
      if (!updating_) Guard([this] { UpdateTemplateButtons(); });
    });
  // Editor changes update the buttons only with scope_ set and not while updating.
  TemplateEditor->Control().OnChange = [this](TObject*) {
    if (!updating_ && scope_) Guard([this] { UpdateTemplateButtons(); });
  };
  // HTML data loses stAsText and gains stExtractHTML; file names, when no HTML is present, lose
  // stAsText and gain stFileDropEvent; other drops keep their types.
  TemplateEditor->Control().OnDataDrop = [](TObject*, uint16_t& types) {
    if (types & stHTML) {
      types = static_cast<uint16_t>((types & ~stAsText) | stExtractHTML);
    } else if (types & stFileNames) {
      types = static_cast<uint16_t>((types & ~stAsText) | stFileDropEvent);
    }
  };
  connect(CodeTemplateAddButton, &QPushButton::clicked, this, [this] {
    Guard([this] { CodeTemplateAddClick(); });
    KeysToListAfter(CodeTemplateAddButton, cteListBox);
  });
  connect(CodeTemplateReplaceButton, &QPushButton::clicked, this, [this] {
    Guard([this] { CodeTemplateReplaceClick(); });
    KeysToListAfter(CodeTemplateReplaceButton, cteListBox);
  });
  connect(cteHotkey, &TSM_HotKey::ShortCutChanged, this, [this] {
    // The hot key goes straight into the working templates, with no Add or Replace needed.
    if (!updating_ && scope_) Working().Templates().ActivationKey = cteHotkey->ShortCut();
  });
}

void TOptionsDialog::FillTemplatesPage() {
  // updating_ keeps setCurrentRow(0) from calling cteListBoxClick early; it is called once at the
  // end, on an empty list too, where it clears the boxes and the editor.
  updating_ = true;
  TCodeTemplates& templates = Working().Templates();
  FillEntryList(cteListBox, templateNames_, templates, &TTemplateEntry::Description);
  cteHotkey->SetShortCut(templates.ActivationKey);
  if (cteListBox->count() > 0) cteListBox->setCurrentRow(0);
  updating_ = false;
  cteListBoxClick();
}

// Line ends become a lone CR: "a\r\nb\nc" gives "a\rb\rc". UpdateTemplateButtons compares the
// stored body with this form.
std::string TOptionsDialog::TemplateBody() const {
  std::string text = TemplateEditor->Control().Text();
  std::string body;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    body += text[i] == '\n' ? '\r' : text[i];
  }
  return body;
}

void TOptionsDialog::cteListBoxClick() {
  std::string name, description, body;
  // With no current item, name and description stay empty, so both boxes and the editor are
  // cleared.
  if (const QListWidgetItem* item = cteListBox->currentItem()) SplitListItem(EncodeText(item->text()), name, description);
  TCustomVizodiVidu& editor = TemplateEditor->Control();
  updating_ = true;
  cteNameBox->setText(DecodeText(name));
  cteDescBox->setText(DecodeText(description));
  if (!name.empty() && Working().Templates().IsTemplateKnown(name, body))
    editor.Lines().SetTextStr(body);
  else
    editor.Lines().SetTextStr("");
  editor.SetModified(false);
  updating_ = false;
  // Called after updating_ is reset, so the buttons match the newly shown template.
  UpdateTemplateButtons();
}

void TOptionsDialog::UpdateTemplateButtons() {
  const std::string name = EncodeText(cteNameBox->text());
  std::string stored;
  // True only when the name is a known template whose stored body differs from the editor text; an
  // unknown name gives false.
  const bool bodyChanged = Working().Templates().IsTemplateKnown(name, stored) && stored != TemplateBody();
  const TListButtons b = TemplateButtons(name, EncodeText(cteDescBox->text()), bodyChanged, templateNames_, Items(cteListBox));
  ShowListButtons(CodeTemplateAddButton, CodeTemplateReplaceButton, b);
}

void TOptionsDialog::CodeTemplateAddClick() {
  // Acts only while the button shows the Add caption; any other caption returns without change.
  if (CodeTemplateAddButton->text() != LoadQStr(SAddCaption)) return;
  const std::string name = TSM_Lowered(EncodeText(cteNameBox->text()));
  const std::string description = EncodeText(cteDescBox->text());
  Working().Templates().Define(name, description, TemplateBody());
  // Names are stored lowered, and lower_bound keeps templateNames_ sorted for each insert.
  templateNames_.insert(std::lower_bound(templateNames_.begin(), templateNames_.end(), name), name);
  AddSorted(cteListBox, DecodeText(ListItemText(name, description)));
  cteListBoxClick();
}

void TOptionsDialog::CodeTemplateReplaceClick() {
  const int row = cteListBox->currentRow();
  const std::string name = TSM_Lowered(EncodeText(cteNameBox->text()));
  // The Replace button deletes instead while it shows the Delete caption.
  if (CodeTemplateReplaceButton->text() == LoadQStr(SDeleteCaption)) {
    // Erase and remove drop every equal name.
    templateNames_.erase(std::remove(templateNames_.begin(), templateNames_.end(), name), templateNames_.end());
    Working().Templates().Remove(name);
    RemoveListRow(cteListBox, row);
    cteListBoxClick();
    return;
  }
  const std::string description = EncodeText(cteDescBox->text());
  Working().Templates().Define(name, description, TemplateBody());
  TemplateEditor->Control().SetModified(false);
  const QString item = DecodeText(ListItemText(name, description));
  updating_ = true;
  // Under updating_ the row change fires no selection handler; takeItem gives up the item, so it
  // is deleted here. AddSorted then puts the new text at its sorted place.
  if (row >= 0) delete cteListBox->takeItem(row);
  updating_ = false;
  AddSorted(cteListBox, item);
  cteListBoxClick();
}
