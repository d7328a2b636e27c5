/*
 * Shows help pages and perldoc output in one modeless window. Every request goes through Visit,
 * which records a TVisit in the history and then either loads a page file from the help folder or
 * starts perldoc. Back drops the current entry and revisits the one before it. LinkClicked routes
 * links in a page back into Visit, into perldoc requests, or out to the web handler or the
 * desktop. At most one perldoc process runs: a new request kills the previous one, the timer kills
 * one that takes too long, and PerldocDone shows its output or its error text.
 */
#include "platform/ui/help_window.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/paths.h"
#include "platform/ui/close_on_escape.h"
#include "platform/ui/text_codec.h"
#include "platform/ui/window_placement.h"

namespace {

struct TContextPage {
  int context;
  const char* page;
};

// Every help context the windows use, and its page.
constexpr TContextPage kContextPages[] = {
    {1002, "wizard_read_form.htm"},   {1003, "wizard_validate.htm"},      {7025, "wizard_text_file.htm"},
    {1004, "wizard_email.htm"},       {1005, "wizard_display_html.htm"},  {1009, "input_values.htm"},
    {1063, "browser_test.htm"},       {1013, "options_locations.htm"},    {1014, "options_cgi_wizard.htm"},
    {1033, "options_preferences.htm"}, {1019, "perl_not_found.htm"},      {1022, "compose_email.htm"},
    {1024, "tutorial.htm"},           {1025, "set_arguments.htm"},        {1028, "editor_scripts.htm"},
    {1030, "regex_tester.htm"},       {1032, "evaluate_modify.htm"},      {1051, "module_list.htm"},
    {1054, "conditional_breakpoint.htm"}, {1055, "keyboard_map.htm"},
};
// Must match an entry of kContextPages, since ShowPage recognises the Keyboard Map by comparing
// the file name with this context's page.
constexpr int kKeyboardMapContext = 1055;
// The Keyboard Map page holds this marker, which is replaced by the table of shortcuts. On a page
// without it, the replace changes nothing and no table appears.
constexpr const char* kKeyboardMapMark = "<!--KEYBOARD MAP-->";
constexpr int kPerldocSeconds = 20;

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace

THelpWindow::THelpWindow(std::string helpFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(IncludeTrailingPathDelimiter(helpFolder)) {
  setWindowTitle("Quillmate Help");
  CloseOnEscape(*this);
  browser_ = new QTextBrowser(this);
  browser_->setOpenLinks(false);
  browser_->setSearchPaths({DecodePath(folder_)});
  auto* back = back_ = new QPushButton("&Back", this);
  auto* contents = new QPushButton("&Contents", this);
  auto* index = new QPushButton("&Index", this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {contents, index, back}) buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_, 1);
  resize(640, 520);
  connect(back, &QPushButton::clicked, this, &THelpWindow::Back);
  back->setEnabled(false);
  connect(contents, &QPushButton::clicked, this, [this] { ShowContents(); });
  connect(index, &QPushButton::clicked, this, [this] { ShowKeywordIndex(); });
  connect(browser_, &QTextBrowser::anchorClicked, this, &THelpWindow::LinkClicked);
  perldocLimit_.setSingleShot(true);
  perldocLimit_.setInterval(kPerldocSeconds * 1000);
  // perldoc_ is cleared and the process disconnected before the kill, so its finished signal
  // cannot reach PerldocDone and overwrite the message below. The limit is shown in seconds: for
  // example, 20000 ms shows as 20.
  connect(&perldocLimit_, &QTimer::timeout, this, [this] {
    if (!perldoc_) return;
    QPointer<QProcess> p = perldoc_;
    perldoc_ = nullptr;
    p->disconnect(this);
    p->kill();
    p->waitForFinished(1000);
    p->deleteLater();
    ShowMessage("Perl Documentation", QString("perldoc gave no answer on %1 within %2 seconds.")
                                          .arg(perldocWhat_)
                                          .arg(perldocLimit_.interval() / 1000.0));
  });
}

THelpWindow::~THelpWindow() {
  // Signals are cut first, so that PerldocDone does not run on a window that is being destroyed.
  // The process itself is a child of this window.
  if (perldoc_) {
    perldoc_->disconnect(this);
    perldoc_->kill();
    perldoc_->waitForFinished(1000);
  }
}

std::string THelpWindow::PageOfContext(int context) {
  for (const TContextPage& p : kContextPages)
    if (p.context == context) return p.page;
  return {};
}

std::vector<int> THelpWindow::Contexts() {
  std::vector<int> out;
  for (const TContextPage& p : kContextPages) out.push_back(p.context);
  return out;
}

QString THelpWindow::ShownText() const { return browser_->toPlainText(); }

void THelpWindow::Present(const QString& html) {
  browser_->setHtml(html);
  PlaceOverMainClientOnce(*this);
  show();
  raise();
  activateWindow();
  emit PageShown();
}

void THelpWindow::ShowMessage(const QString& title, const QString& text) {
  Present("<html><body><h2>" + Escaped(title) + "</h2><pre>" + Escaped(text) + "</pre></body></html>");
}

void THelpWindow::ShowPage(const std::string& fileName, const QString& fragment) {
  std::string path = folder_ + fileName;
  QFile file(DecodePath(path));
  if (!file.open(QIODevice::ReadOnly)) {
    ShowMessage("Quillmate Help", QString("The help page \"%1\" is missing.").arg(DecodePath(path)));
    return;
  }
  QByteArray bytes = file.readAll();
  QString html = DecodeText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  if (fileName == PageOfContext(kKeyboardMapContext)) {
    QString rows = "<table cellpadding=\"3\">";
    if (keyboardMap_)
      for (const TKeyRow& row : keyboardMap_())
        rows += "<tr><td>" + Escaped(DecodeText(row.first)) + "</td><td>" + Escaped(DecodeText(row.second)) +
                "</td></tr>";
    rows += "</table>";
    html.replace(kKeyboardMapMark, rows);
  }
  browser_->setHtml(html);
  if (!fragment.isEmpty()) browser_->scrollToAnchor(fragment);
  PlaceOverMainClientOnce(*this);
  show();
  raise();
  activateWindow();
  emit PageShown();
}

// The entry is pushed before loading, so Back is enabled from the second entry on. A missing page
// still becomes an entry, which shows the missing-page message.
void THelpWindow::Visit(TVisit visit) {
  history_.push_back(visit);
  back_->setEnabled(history_.size() > 1);
  if (!visit.page.empty())
    ShowPage(visit.page, visit.fragment);
  else
    RunPerldoc(visit.perldocArgs, visit.perldocWhat);
}

// Pops the current entry and then the previous one too, because Visit pushes that one again.
// Example: history [A, B, C] becomes [A], and Visit(B) makes it [A, B].
void THelpWindow::Back() {
  if (history_.size() < 2) return;
  history_.pop_back();
  TVisit last = history_.back();
  history_.pop_back();
  Visit(last);
}

void THelpWindow::ShowContext(int context) {
  std::string page = PageOfContext(context);
  // A context without a page shows a message and adds no history entry.
  if (page.empty()) {
    ShowMessage("Quillmate Help", QString("There is no help page for help context %1.").arg(context));
    return;
  }
  Visit({page, {}, {}, {}});
}

void THelpWindow::ShowContents() { Visit({"contents.htm", {}, {}, {}}); }
void THelpWindow::ShowKeywordIndex() { Visit({"keyword_index.htm", {}, {}, {}}); }
void THelpWindow::ShowFaq() { Visit({"faq.htm", {}, {}, {}}); }
void THelpWindow::ShowPerlFunctionReference() { Visit({"perlfunc.htm", {}, {}, {}}); }

void THelpWindow::ShowPerlFunction(const std::string& word) {
  // perldoc gets the word's bytes; the window shows it as text.
  Visit({{}, {}, {"-T", "-o", "html", "-f", DecodePath(word)}, "\"" + DecodeText(word) + "\""});
}

void THelpWindow::ShowPerlPage(const std::string& name) {
  Visit({{}, {}, {"-T", "-o", "html", DecodePath(name)}, "\"" + DecodeText(name) + "\""});
}

void THelpWindow::RunPerldoc(const QStringList& args, const QString& what) {
  // A new request replaces a running perldoc. The old process is disconnected first, so its finish
  // cannot show stale output over the new request.
  if (perldoc_) {
    perldoc_->disconnect(this);
    perldoc_->kill();
    perldoc_->waitForFinished(1000);
    perldoc_->deleteLater();
  }
  std::string program = FindOnPath("perldoc");
  // Falls back to a fixed path when perldoc is not found on the search path. A failure to start it
  // then reaches PerldocDone through errorOccurred.
  if (program.empty()) program = "/usr/bin/perldoc";
  perldocWhat_ = what;
  perldoc_ = new QProcess(this);
  perldoc_->setStandardInputFile(QProcess::nullDevice());
  connect(perldoc_, &QProcess::finished, this, &THelpWindow::PerldocDone);
  connect(perldoc_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    // Only FailedToStart is handled here, since finished is not emitted after a failure to start.
    // Other errors, such as a crash, still end in finished.
    if (error == QProcess::FailedToStart) PerldocDone();
  });
  // The placeholder is shown and the timer started before start(), so that a failure reported
  // during start() is not overwritten by them.
  ShowMessage("Perl Documentation", "Looking up " + what + "...");
  perldocLimit_.start();
  perldoc_->start(DecodePath(program), args);
}

void THelpWindow::PerldocDone() {
  if (!perldoc_) return;
  perldocLimit_.stop();
  QPointer<QProcess> p = perldoc_;
  perldoc_ = nullptr;
  p->disconnect(this);
  QByteArray out = p->readAllStandardOutput();
  QByteArray err = p->readAllStandardError();
  bool ok = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && p->error() != QProcess::FailedToStart;
  QString startProblem = p->error() == QProcess::FailedToStart ? p->errorString() : QString();
  p->deleteLater();
  // Success needs a normal exit with code 0. Output that is empty or only whitespace falls through
  // to the message path.
  if (ok && !out.trimmed().isEmpty()) {
    Present(DecodeText(std::string_view(out.constData(), static_cast<size_t>(out.size()))));
    return;
  }
  // perldoc's own words: its message for an unknown name, or the stub's advice.
  const QByteArray said = err + out;
  // Standard error comes first in the combined text, so perldoc's complaint leads.
  QString message = DecodeText(std::string_view(said.constData(), static_cast<size_t>(said.size()))).trimmed();
  if (message.isEmpty())
    message = startProblem.isEmpty() ? QString("perldoc found no documentation for %1.").arg(perldocWhat_)
                                     : "perldoc could not be started: " + startProblem;
  ShowMessage("Perl Documentation", message);
}

void THelpWindow::LinkClicked(const QUrl& url) {
  QString scheme = url.scheme().toLower();
  if (scheme == "perldoc") {
    // The path of a perldoc: link is the function name. For example, perldoc:split looks up split
    // with -f.
    ShowPerlFunction(EncodeText(url.path()));
    return;
  }
  if ((scheme == "http" || scheme == "https") && url.host() == "metacpan.org" && url.path().startsWith("/pod/")) {
    ShowPerlPage(EncodeText(url.path().mid(5)));
    return;
  }
  if (scheme.isEmpty() || scheme == "file") {
    QString name = url.isLocalFile() ? url.toLocalFile() : url.path();
    // A link to an anchor on the same page only scrolls and leaves the history unchanged.
    if (name.isEmpty() && !url.fragment().isEmpty()) {
      browser_->scrollToAnchor(url.fragment());
      return;
    }
    // ShowPage joins whatever ExtractFileName returns to the help folder.
    Visit({ExtractFileName(EncodePath(name)), url.fragment(), {}, {}});
    return;
  }
  if (webLinks_)
    webLinks_(EncodePath(url.toString()));
  else
    QDesktopServices::openUrl(url);
}
