#include "ide/ui/main_window/download_form.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ide/state/ide_state.h"
#include "ide/state/settings_file.h"
#include "platform/help_service.h"
#include "platform/prompter.h"
#include "platform/ui/text_codec.h"

TFormDownload::TFormDownload(TIdeState& state, TSettingsFile& settings, TPrompter& prompter, THelpService& help,
                             QWidget* parent)
    : QDialog(parent), state_(state), settings_(settings), prompter_(prompter), help_(help) {
  setObjectName("FormDownload");
  setWindowTitle("Quillmate");
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(
      "In order to run your script, you must have\nPerl installed on your computer.", this);
  heading->setObjectName("Label1");
  heading->setStyleSheet("QLabel { color: navy; font-weight: bold; }");
  layout->addWidget(heading);

  auto* have = new QGroupBox(this);
  auto* haveLayout = new QVBoxLayout(have);
  haveLayout->addWidget(new QLabel(
      "If Perl is already installed, click the button below to specify the path to the Perl \n"
      "interpreter, for example /usr/bin/perl",
      have));
  auto* row = new QHBoxLayout;
  ButtonPerl = new QPushButton("Select >>", have);
  ButtonPerl->setObjectName("ButtonPerl");
  EditPerl = new QLineEdit(have);
  EditPerl->setObjectName("EditPerl");
  EditPerl->setMinimumWidth(260);
  row->addWidget(ButtonPerl);
  row->addWidget(EditPerl, 1);
  haveLayout->addLayout(row);
  layout->addWidget(have);

  auto* get = new QGroupBox(this);
  auto* getLayout = new QVBoxLayout(get);
  getLayout->addWidget(new QLabel(
      "Perl is a free download: your system's package manager installs it\n"
      "(on Debian: apt-get install perl), or see https://www.perl.org/get.html",
      get));
  auto* getRow = new QHBoxLayout;
  Button1 = new QPushButton("Download Now", get);
  Button1->setObjectName("Button1");
  Button1->setEnabled(false);
  Button3 = new QPushButton("Help", get);
  Button3->setObjectName("Button3");
  getRow->addWidget(Button1);
  getRow->addWidget(Button3);
  getRow->addStretch(1);
  getLayout->addLayout(getRow);
  layout->addWidget(get);

  Button2 = new QPushButton("Close", this);
  Button2->setObjectName("Button2");
  Button2->setDefault(true);
  layout->addWidget(Button2, 0, Qt::AlignRight);

  connect(ButtonPerl, &QPushButton::clicked, this, &TFormDownload::ButtonPerlClick);
  connect(Button1, &QPushButton::clicked, this, &TFormDownload::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFormDownload::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFormDownload::Button3Click);
}

void TFormDownload::SetOpenInBrowser(std::function<void(const std::string&)> open) {
  openInBrowser_ = std::move(open);
  Button1->setEnabled(static_cast<bool>(openInBrowser_));
}

void TFormDownload::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFormDownload::FormShow() { EditPerl->setText(DecodePath(state_.settings.perl)); }

void TFormDownload::ButtonPerlClick() {
  TFileDialogRequest request;
  request.FileName = EncodePath(EditPerl->text());
  request.Filter = "Program Files (*)|*";
  request.Options = ofHideReadOnly | ofFileMustExist;
  if (std::optional<std::string> path = prompter_.OpenFile(request)) EditPerl->setText(DecodePath(*path));
}

void TFormDownload::Button2Click() {
  if (!EditPerl->text().isEmpty()) state_.settings.perl = EncodePath(EditPerl->text());
  settings_.WriteText(TSetting::perl, state_.settings.perl);
  accept();
}

void TFormDownload::Button1Click() {
  if (openInBrowser_) openInBrowser_(state_.installFolder + "getperl.htm");
}

void TFormDownload::Button3Click() { help_.ShowContext(kHelpContext); }
