#pragma once
// The window the run engine and the tool windows show when the perl interpreter cannot be
// found (the perl check before it): the user names the interpreter, or goes to the download
// page.
#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class TPrompter;
class THelpService;

// What the window hands the perl-not-found window: the setting `Perl` and where the download
// page is.
struct TDownloadOwner {
  std::function<std::string()> perl;                  // the setting `Perl`
  std::function<void(const std::string&)> storePerl;  // sets `Perl` and writes it to the settings file
  std::string installFolder;                          // the folder holding getperl.htm
};

// The perl path after the perl check: the file `Perl` names, or the perl on PATH when it names
// none; else SHOWPERLNOTFOUND is shown (the window below) and the path looked at again. Empty
// when there is still no perl.
std::string CheckedPerlPath(const TDownloadOwner& owner, const std::function<void()>& showPerlNotFound);

class TFormDownload : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 1019;

  // OPENINBROWSER shows a web page or a file in the browser ("Download Now").
  TFormDownload(TDownloadOwner owner, TPrompter& prompter, THelpService& help,
                std::function<void(const std::string&)> openInBrowser, QWidget* parent = nullptr);

  QLineEdit* EditPerl = nullptr;
  QPushButton* ButtonPerl = nullptr;  // "Select >>"
  QPushButton* ButtonDownload = nullptr;     // "Download Now"
  QPushButton* ButtonClose = nullptr;     // "Close"
  QPushButton* ButtonHelp = nullptr;     // "Help"

  void FormShow();
  void ButtonPerlClick();
  void ButtonCloseClick();
  void ButtonDownloadClick();
  void ButtonHelpClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TDownloadOwner owner_;
  TPrompter& prompter_;
  THelpService& help_;
  std::function<void(const std::string&)> openInBrowser_;
};
