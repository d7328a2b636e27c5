#pragma once
// The help window: our own HTML pages of the install folder's help folder, one per help
// context the windows use, with contents, keyword index and FAQ pages; Perl function help
// and Perl documentation pages from perldoc, run without a shell, asynchronously and with a
// time limit. Modeless; one window serves every request.
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/help_service.h"

class QPushButton;
class QTextBrowser;
class QUrl;

class THelpWindow : public QWidget, public THelpService {
  Q_OBJECT

 public:
  // One row of the Keyboard Map: the command's caption and its shortcut text.
  using TKeyRow = std::pair<std::string, std::string>;
  using TKeyboardMapSource = std::function<std::vector<TKeyRow>()>;

  // HELPFOLDER holds the pages; it ends in "/".
  explicit THelpWindow(std::string helpFolder, QWidget* parent = nullptr);
  ~THelpWindow() override;

  void ShowContext(int context) override;
  void ShowContents() override;
  void ShowKeywordIndex() override;
  void ShowFaq() override;
  void ShowPerlFunction(const std::string& word) override;
  void ShowPerlFunctionReference() override;
  void ShowPerlPage(const std::string& name) override;

  // The Keyboard Map (context 1055) asks SOURCE for the window's shortcuts when it is shown.
  void SetKeyboardMapSource(TKeyboardMapSource source) { keyboardMap_ = std::move(source); }
  // How long perldoc may take (milliseconds).
  void SetPerldocTimeLimit(int ms) { perldocLimit_.setInterval(ms); }
  // Web addresses in pages go here; without a handler they open on the desktop.
  void SetWebLinkHandler(std::function<void(const std::string&)> handler) { webLinks_ = std::move(handler); }

  // The page file of a help context; empty for a context without a page.
  static std::string PageOfContext(int context);
  // Every context the windows use.
  static std::vector<int> Contexts();

  QTextBrowser* Browser() const { return browser_; }
  // Plain text of what the window shows now.
  QString ShownText() const;

 signals:
  // A page (or perldoc's answer) is now shown.
  void PageShown();

 private:
  void ShowPage(const std::string& fileName, const QString& fragment = {});
  void ShowMessage(const QString& title, const QString& text);
  void RunPerldoc(const QStringList& args, const QString& what);
  void PerldocDone();
  void LinkClicked(const QUrl& url);
  void Present(const QString& html);

  // What was shown, to go back to: a page file (with its fragment) or a perldoc request.
  struct TVisit {
    std::string page;
    QString fragment;
    QStringList perldocArgs;
    QString perldocWhat;
  };
  void Visit(TVisit visit);
  void Back();

  std::vector<TVisit> history_;
  QPushButton* back_;
  std::string folder_;
  QTextBrowser* browser_;
  TKeyboardMapSource keyboardMap_;
  std::function<void(const std::string&)> webLinks_;
  QPointer<QProcess> perldoc_;
  QString perldocWhat_;
  QTimer perldocLimit_;
};
