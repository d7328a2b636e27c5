#pragma once
// The browser test through the real main window, against a real headless chromium and the
// real perl: the window, a small web server of the test, and the user's clicks in the page.
#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <memory>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "debugger/ui/run_controller.h"
#include "ide/ui/ide_window_fixture.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "platform/paths.h"
#include "support/have_chromium.h"
#include "support/process_tree.h"

namespace {
// A browser starts slowly: more patience than the fixture's default.
bool RunUntilSlow(const std::function<bool()>& done, int limitMs = 30000) {
  return RunUntil(done, std::chrono::milliseconds(limitMs));
}
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A submit button over the page's top left corner, where the user clicks.
constexpr const char* kSubmitButton =
    "<input type=submit value=Send style='position:fixed;left:0;top:0;width:400px;height:300px'>";

// The hidden input of a form's token, as the IDE writes it.
constexpr const char* kTokenInput = "<input name=QMT type=hidden value=";

// The script answers its first call with a page holding a form of its own.
const std::string kScript = std::string(
                                "my $q = $ENV{'QUERY_STRING'};\n"
                                "print \"Content-type: text/html\\n\\n<p>got [$q]</p>\\n\";\n"
                                "print \"<form action=\\\"t.cgi\\\"><input name=second value=yes>") +
                            kSubmitButton + "</form>\\n\" unless $q =~ /second/;\n";

// A small web server of the test on a loopback address (127.0.0.1, or 127.0.0.2 standing in
// for another host): it answers every request with a page and keeps every connection made to
// it and the request lines it got.
class TLocalWebServer {
 public:
  explicit TLocalWebServer(const QString& address = "127.0.0.1") {
    server_.listen(QHostAddress(address), 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections;
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
          QByteArray& in = pending_[socket];
          in += socket->readAll();
          if (!in.contains("\r\n\r\n")) return;
          requests.push_back(in.left(in.indexOf("\r\n")).toStdString());
          const QByteArray body = "<html><body><form action=\"/x\"><input name=email value=x></form></body></html>";
          socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
          socket->disconnectFromHost();
          pending_.erase(socket);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  bool Listening() const { return server_.isListening(); }
  std::string Address() const {
    return "http://" + server_.serverAddress().toString().toStdString() + ":" + std::to_string(server_.serverPort());
  }
  std::vector<std::string> requests;
  int connections = 0;

 private:
  QTcpServer server_;
  std::map<QTcpSocket*, QByteArray> pending_;
};

class IdeWindowBrowser : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    WriteIni();
    InstallDebuggerModule();
    Start();
    RecordDialogs();
    Cgi().browserOptions.headless = true;
    // A machine busy with other tests may take longer than a user's to start chromium.
    Cgi().browserOptions.startWaitMs = kBrowserStartPatienceMs;
    ticker.setInterval(50);
    QObject::connect(&ticker, &QTimer::timeout, [this] { ++ticks; });
    ticker.start();
  }
  TIdeWindowCgi& Cgi() { return form->Cgi(); }
  bool Red() {
    return Cgi().LabelConnect->text() == " No Connection to Browser " &&
           Cgi().LabelConnect->palette().color(QPalette::Window) == QColor(Qt::red);
  }
  void Display(const std::string& formPath) {
    Pages()->setCurrentWidget(Page("InputValuesPage"));
    if (!Cgi().CheckBoxTestInBrowser->isChecked()) Cgi().CheckBoxTestInBrowser->click();
    Cgi().EditBrowserTestPath->setText(QString::fromStdString(formPath));
    Cgi().ButtonDisplay->click();
  }
  // The answer of the followed page to METHOD; nullopt when there is none in time.
  std::optional<QJsonObject> AskPage(const QString& method, const QJsonObject& params) {
    struct Answer {
      bool done = false, ok = false;
      QJsonObject result;
    };
    auto answer = std::make_shared<Answer>();
    Cgi().Browser()->SendToPage(method, params, [answer](bool ok, const QJsonObject& result) {
      *answer = {true, ok, result};
    });
    if (!RunUntilSlow([&] { return answer->done; }, 10000) || !answer->ok) return std::nullopt;
    return answer->result;
  }
  // The user clicks the submit button of the page PAGE (qmform.htm, qmform2.htm) once the
  // browser shows it.
  bool ClickSubmit(const QString& page) {
    if (!Cgi().Browser()) return false;
    // The page written last, not one shown before under the same name (its form carries the
    // token of that page).
    const bool loaded = RunUntilSlow([&] {
      const std::string written = dir.read("inst/DEBUG2/" + page.toStdString());
      const size_t at = written.find(kTokenInput);
      if (at == std::string::npos) return false;
      const QString token = QString::fromStdString(written.substr(at + std::string(kTokenInput).size(), 32));
      const QString shown = "location.href.indexOf('" + page +
                            "') >= 0 && document.readyState == 'complete' && "
                            "document.querySelector('input[name=QMT]').value == '" + token + "'";
      std::optional<QJsonObject> r = AskPage("Runtime.evaluate", {{"expression", shown}, {"returnByValue", true}});
      return r && r->value("result").toObject().value("value").toBool();
    });
    if (!loaded) return false;
    for (const char* type : {"mousePressed", "mouseReleased"}) {
      const QJsonObject click{{"type", type}, {"x", 100}, {"y", 100}, {"button", "left"}, {"clickCount", 1}};
      if (!AskPage("Input.dispatchMouseEvent", click)) return false;
    }
    return true;
  }
  // The followed page's value of the script EXPRESSION (evaluated by the test, not the page).
  QJsonValue Evaluate(const QString& expression) {
    std::optional<QJsonObject> r = AskPage("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}});
    return r ? r->value("result").toObject().value("value") : QJsonValue();
  }
  bool Shows(const QString& address) {
    return RunUntilSlow([&] {
      return Evaluate("location.href.indexOf('" + address + "') >= 0 && document.readyState == 'complete'").toBool();
    });
  }
  // The user goes back in the followed tab's history to the last page before the current one
  // whose address holds PAGE.
  bool GoBackTo(const QString& page) {
    std::optional<QJsonObject> history = AskPage("Page.getNavigationHistory", {});
    if (!history) return false;
    const QJsonArray entries = history->value("entries").toArray();
    for (int i = history->value("currentIndex").toInt() - 1; i >= 0; --i) {
      const QJsonObject entry = entries[i].toObject();
      if (entry.value("url").toString().contains(page))
        return AskPage("Page.navigateToHistoryEntry", {{"entryId", entry.value("id").toInt()}}).has_value();
    }
    return false;
  }
  // The browser's tabs, once a poll after this call has counted them.
  int TabsAfterAPoll() {
    int polled = 0;
    auto counter = QObject::connect(&Cgi().TimerBrowser, &QTimer::timeout, [&polled] { ++polled; });
    RunUntilSlow([&] { return polled > 1; });
    QObject::disconnect(counter);
    return Cgi().Browser() ? Cgi().Browser()->TabCount() : 0;
  }
  // Waits while the browser poll ticks N times (what a page does by itself has had its time).
  bool PollsGoBy(int n) {
    int polled = 0;
    auto counter = QObject::connect(&Cgi().TimerBrowser, &QTimer::timeout, [&polled] { ++polled; });
    const bool gone = RunUntilSlow([&] { return polled >= n; });
    QObject::disconnect(counter);
    return gone;
  }
  // A script printing an answer, sent from a displayed form: the page chromium shows.
  struct TAnswerCase {
    const char* what;
    const char* print;         // the Perl code that prints the answer
    const char* shown;         // the text of the page chromium shows
    const char* message = "";  // in the error list
  };
  void ExpectAnswerPage(const TAnswerCase& c) {
    SCOPED_TRACE(c.what);
    const std::string name = "h" + std::to_string(answers_++) + ".cgi";
    const std::string script = dir.write("work/" + name, std::string(c.print) + "\n");
    prompter.AnswerOpen(script);
    Click("FileOpen");
    const int before = finished;
    Display(dir.write("work/h.htm", "<form action=\"" + name + "\"><input name=a value=1>" + kSubmitButton + "</form>"));
    ASSERT_TRUE(ClickSubmit("qmform.htm"));
    ASSERT_TRUE(RunUntilSlow([&] { return finished > before; })) << Output();
    ASSERT_TRUE(Shows("qmout.htm"));
    ASSERT_TRUE(RunUntilSlow([&] { return Evaluate("document.body.innerText.trim()").toString() == c.shown; }))
        << Evaluate("document.documentElement.outerHTML").toString().toStdString();
    if (*c.message) {
      const QListWidget* errors = Widget<QListWidget>("ListBoxErrors");
      EXPECT_FALSE(errors->findItems(c.message, Qt::MatchContains).isEmpty());
    }
  }
  bool PausedAtFirstLine() {
    return RunUntilSlow([&] {
      return form->RunController().PerlRunning() && form->RunController().Session().ExecLine(0) == 1;
    });
  }
  int ticks = 0;
  QTimer ticker;

 private:
  int answers_ = 0;
};
}  // namespace

