/*
 * Finds the perl interpreter's path and builds the window shown when none can be found.
 * CheckedPerlPath tries the stored setting, or PATH when the setting is empty. If that fails it
 * runs the caller's callback, which shows this window, and then looks again. Each time the window
 * is shown it refills its edit from the setting. The user may browse for a file, and Close stores
 * the edit's text through the owner. Download Now and Help go to the browser callback and the help
 * service.
 */
#include "ide/ui/main_window/download_form.h"

#include <QStandardPaths>
#include <filesystem>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/help_service.h"
#include "platform/prompter.h"
#include "platform/ui/text_codec.h"

namespace {
// The perl SETTING names, or the one on PATH when it names none; empty when there is no such
// program.
std::string PerlPath(const std::string& setting) {
  // An empty setting means a PATH lookup; when no perl is on PATH, findExecutable yields an empty
  // string, so the result is empty too.
  if (setting.empty()) return EncodePath(QStandardPaths::findExecutable("perl"));
  std::error_code ec;
  // A named setting is never replaced by PATH: a missing file or a folder gives empty. The
  // error_code form turns a filesystem error into "no file" instead of an exception.
  return std::filesystem::is_regular_file(setting, ec) ? setting : std::string();
}
}  // namespace

std::string CheckedPerlPath(const TDownloadOwner& owner, const std::function<void()>& showPerlNotFound) {
  if (std::string perl = PerlPath(owner.perl()); !perl.empty()) return perl;
  showPerlNotFound();
  // The setting is read again because the callback may have stored a new one. For example, the
  // user selects /usr/bin/perl and closes, so this lookup finds it; closing with no usable choice
  // still gives empty.
  return PerlPath(owner.perl());
}

TFormDownload::TFormDownload(TDownloadOwner owner, TPrompter& prompter, THelpService& help,
                             std::function<void(const std::string&)> openInBrowser, QWidget* parent)
    : QDialog(parent),
      owner_(std::move(owner)),
      prompter_(prompter),
      help_(help),
      openInBrowser_(std::move(openInBrowser)) {
  setObjectName("FormDownload");
  setWindowTitle("Quillmate");
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(
      "In order to run your script, you must have the Windows 32-bit\n"
      "version of Perl installed on your computer.",
      this);
  heading->setObjectName("LabelHeading");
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
  ButtonDownload = new QPushButton("Download Now", get);
  ButtonDownload->setObjectName("ButtonDownload");
  ButtonHelp = new QPushButton("Help", get);
  ButtonHelp->setObjectName("ButtonHelp");
  getRow->addWidget(ButtonDownload);
  getRow->addWidget(ButtonHelp);
  getRow->addStretch(1);
  getLayout->addLayout(getRow);
  layout->addWidget(get);

  ButtonClose = new QPushButton("Close", this);
  ButtonClose->setObjectName("ButtonClose");
  ButtonClose->setDefault(true);
  layout->addWidget(ButtonClose, 0, Qt::AlignRight);

  connect(ButtonPerl, &QPushButton::clicked, this, &TFormDownload::ButtonPerlClick);
  connect(ButtonDownload, &QPushButton::clicked, this, &TFormDownload::ButtonDownloadClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TFormDownload::ButtonCloseClick);
  connect(ButtonHelp, &QPushButton::clicked, this, &TFormDownload::ButtonHelpClick);
}

void TFormDownload::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Runs from showEvent after the base class, so every showing refreshes the edit from the stored
// setting and drops text that was never stored.
void TFormDownload::FormShow() { EditPerl->setText(DecodePath(owner_.perl())); }

void TFormDownload::ButtonPerlClick() {
  TFileDialogRequest request;
  // The edit's current text seeds the file prompt; when the prompt is cancelled it returns no
  // value and the edit keeps its text.
  request.FileName = EncodePath(EditPerl->text());
  request.Filter = "Program Files (*)|*";
  request.Options = ofHideReadOnly | ofFileMustExist;
  if (std::optional<std::string> path = prompter_.OpenFile(request)) EditPerl->setText(DecodePath(*path));
}

void TFormDownload::ButtonCloseClick() {
  // An empty edit keeps the current setting rather than clearing it. storePerl is called in both
  // cases, so the setting is written even when unchanged.
  owner_.storePerl(EditPerl->text().isEmpty() ? owner_.perl() : EncodePath(EditPerl->text()));
  accept();
}

void TFormDownload::ButtonDownloadClick() {
  // installFolder is joined with no separator added, so it must end in one for getperl.htm to be
  // found inside it.
  openInBrowser_(owner_.installFolder + "getperl.htm");
}

void TFormDownload::ButtonHelpClick() { help_.ShowContext(kHelpContext); }
