// A generated CGI script served by a real web server (lighttpd, started by the test on a free
// loopback port with its own folder and configuration) and its form submitted by a real
// headless chromium and by a small HTTP client: the answer page, the log and what the mail
// program reads, byte for byte. Skipped when lighttpd or chromium is missing.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

#include "cgi/form/form_charset.h"
#include "cgi/generator/cgi_generator.h"
#include "cgi/simulation/simulated_query.h"
#include "contact_fixture.h"
#include "perl_run.h"
#include "platform/paths.h"
#include "platform/ui/browser_session.h"
#include "support/have_chromium.h"
#include "support/run_until.h"
#include "support/temp_dir.h"

namespace {
QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "cgi_script_server_browser_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return app ? *app : *QCoreApplication::instance();
}

std::string Lighttpd() {
  std::string found = FindOnPath("lighttpd");
  if (found.empty() && access("/usr/sbin/lighttpd", X_OK) == 0) found = "/usr/sbin/lighttpd";
  return found;
}


int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
  close(fd);
  return -1;
}

// A port nobody listens on now.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t size = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  close(fd);
  return ntohs(a.sin_port);
}

// lighttpd on a free loopback port, serving ROOT and running its *.cgi files as CGI
// programs (the file itself, by its #! line); ended with the object.
class TWebServer {
 public:
  TWebServer(const TempDir& dir, const std::string& root) {
    for (int attempt = 0; attempt < 5 && port_ < 0; ++attempt) {
      const int port = FreePort();
      const std::string conf = dir.write("lighttpd.conf", "server.document-root = \"" + root +
                                                              "\"\n"
                                                              "server.bind = \"127.0.0.1\"\n"
                                                              "server.port = " +
                                                              std::to_string(port) +
                                                              "\n"
                                                              "server.modules = (\"mod_cgi\")\n"
                                                              "cgi.assign = (\".cgi\" => \"\")\n"
                                                              "mimetype.assign = (\".html\" => \"text/html\")\n"
                                                              "server.errorlog = \"" +
                                                              dir.file("lighttpd-error.log") + "\"\n");
      const std::string program = Lighttpd();
      // The path search may miss /usr/sbin, so that location is tried directly when it holds an
      // executable; an empty result means lighttpd is absent, and SetUp then skips the test.
      const std::string out = dir.file("lighttpd-out.log");
      pid_ = StartChild([&] {
        const int log = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(log, 1);
        dup2(log, 2);
        execl(program.c_str(), "lighttpd", "-D", "-f", conf.c_str(), static_cast<char*>(nullptr));
        // Returns the descriptor of an open loopback connection, which the caller must close, or
        // -1 when nothing accepts on PORT.
        return 127;
      });
      // Up when it accepts a connection; another program may have taken the port first.
      for (int i = 0; i < 20000; ++i) {
        if (const int fd = Connect(port); fd >= 0) {
          close(fd);
          port_ = port;
          break;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          break;
        }
        usleep(500);
      }
    }
  }
  ~TWebServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      WaitChild(pid_);
    }
  }
  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  pid_t pid_ = -1;
  // Up to five tries, each on a new free port; the loop ends as soon as one try has set port_, so
  // Port() stays -1 only when all five fail.
  int port_ = -1;
};

// The body of the answer to a POST of BODY to PATH, as a browser's form sends it.
std::string PostForm(int port, const std::string& path, const std::string& body) {
  const int fd = Connect(port);
  if (fd < 0) return "<no connection>";
  const std::string request = "POST " + path +
                              " HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                              "Content-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
  for (size_t sent = 0; sent < request.size();) {
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  // In the child, stdout and stderr go to lighttpd-out.log; -D keeps lighttpd in the foreground,
  // so pid_ is the server itself and the destructor's SIGTERM reaches it. The 127 is returned only
  // when execl fails.
  std::string answer;
  char buffer[65536];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  close(fd);
  const size_t head = answer.find("\r\n\r\n");
  if (answer.rfind("HTTP/1.0 200", 0) != 0 || head == std::string::npos) return "<bad answer>\n" + answer;
  return answer.substr(head + 4);
}

// How many processes wait for a lock on the file open as FD (the kernel lists them).
int LockWaiters(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return -1;
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  // The child has exited, for example because another program bound the port first, so this try is
  // abandoned and the outer loop starts the next one.
  std::ifstream locks("/proc/locks");
  int waiting = 0;
  for (std::string line; std::getline(locks, line);)
    if (line.find("-> FLOCK") != std::string::npos && line.find(inode) != std::string::npos) ++waiting;
  return waiting;
}

constexpr const char* kForm =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Order</title></head><body>\n"
    "<form action=\"form.cgi\" method=\"post\">\n"
    "<input name=\"name\" id=\"name\" style=\"display:block\">\n"
    "<textarea name=\"note\" id=\"note\"></textarea>\n"
    "<input name=\"c&quot;d\" id=\"quote\" style=\"display:block\">\n"
    "<input name=\"multi\nline\" id=\"lines\" style=\"display:block\">\n"
    "<input type=\"submit\" id=\"send\" value=\"Send\" style=\"display:block;width:200px;height:60px\">\n"
    "</form></body></html>\n";

constexpr const char* kAnswer =
    "<!DOCTYPE html>\n<html><head><title>Thanks</title></head><body>\n"
    "<p id=\"name\">[$name]</p>\n<pre id=\"note\">[$note]</pre>\n"
    "<p id=\"quote\">[$c_d]</p>\n<p id=\"lines\">[$multi__line]</p>\n</body></html>\n";

struct TValues {
  std::string name, note, quote, lines;  // as typed; the note's line breaks as LF
};

// HTTP/1.0 makes the server close the connection after its answer, which is what ends the
// read-until-EOF loop below.
std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // Any status other than 200, or a missing header end, returns a marked text with the whole
      // reply, so the comparison fails and shows what the server sent.
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// The form data a browser sends for V (text-area line breaks as CR LF, the names as sent).
std::string Body(const TValues& v) {
  return "name=" + UrlEncodeValue(v.name) + "&note=" + UrlEncodeValue(Crlf(v.note)) + "&" + UrlEncodeValue("c\"d") +
         "=" + UrlEncodeValue(v.quote) + "&" + UrlEncodeValue("multi\r\nline") + "=" + UrlEncodeValue(v.lines);
}

std::string ExpectedPage(const TValues& v) {
  return "<!DOCTYPE html>\n<html><head><title>Thanks</title></head><body>\n<p id=\"name\">" + Escaped(v.name) +
         "</p>\n<pre id=\"note\">" + Escaped(Crlf(v.note)) + "</pre>\n<p id=\"quote\">" + Escaped(v.quote) +
         "</p>\n<p id=\"lines\">" + Escaped(v.lines) + "</p>\n</body></html>\n";
}

std::string ExpectedRecord(const TValues& v) {
  std::string note = v.note;
  for (size_t p; (p = note.find('\n')) != std::string::npos;) note.replace(p, 1, " / ");
  return v.name + "\t" + note + "\t" + v.quote + "\t" + v.lines + "\n";
}

// Each [$...] placeholder is filled in by the script; ExpectedPage gives the exact bytes the test
// expects, with values HTML-escaped.
std::string ExpectedMail(const TValues& v) {
  return "ARG: -t\nINPUT:\nTo: orders@example.com\nReply-to: shop@example.com\nFrom: shop@example.com\n"
         "Subject: Order from " + v.name +
         "\nMIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n\n\n"
         "Name: " + v.name + "\nNote: " + Crlf(v.note) + "\nQuote: " + v.quote + "\nLines: " + v.lines + "\n\n\n";
}

class CgiScriptServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Turns each LF into CR LF, for example "a\nb" becomes "a\r\nb", the line break a browser
    // sends for a text area.
    if (Lighttpd().empty()) GTEST_SKIP() << "no lighttpd installed";
    std::filesystem::create_directories(dir.file("www"));
    std::filesystem::create_directories(dir.file("data"));
    // The mail program: its arguments and input, in a file named after its process.
    const std::string stub = dir.write("data/sendmail",
                                       "#!" + PerlPath() +
                                           "\nmy $f = '" + dir.file("data/mail-") +
                                           "' . $$;\nopen(my $o, '>', \"$f.tmp\") or die;\nbinmode($o); binmode(STDIN);\n"
                                           "print $o \"ARG: $_\\n\" foreach @ARGV;\nlocal $/; my $in = <STDIN>;\n"
                                           "print $o \"INPUT:\\n$in\"; close($o) or die;\nrename(\"$f.tmp\", \"$f.txt\") or die;\n");
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    const std::string form = dir.write("www/form.html", kForm);
    TFormFieldTable fields;
    ParseHtmlForm(form, fields);
    TCgiWizardOptions o;
    o.headerLine = "#!" + PerlPath();
    o.mailProg = stub;
    o.mainDir = std::string(QM_SOURCE_DIR) + "/share/";
    o.charset = FormCharsetOfFile(form);
    // The field names are URL-encoded as well; the second one is sent with CR LF, just as its
    // value would be.
    o.writeLog = true;
    o.logFile = dir.file("data/log.txt");
    o.replaceNewLines = true;
    o.newLineChar = " / ";
    o.recordFormat = "$name\\t$note\\t$c_d\\t$multi__line";
    o.htmlOutputPath = dir.write("answer.html", kAnswer);
    TMailTable mails = OneMail("orders@example.com", "shop@example.com", "Order from [$name]",
                               "Name: [$name]\r\nNote: [$note]\r\nQuote: [$c_d]\r\nLines: [$multi__line]\r\n");
    const std::string script = dir.write("www/form.cgi", WithLf(GenerateCgiScript(o, fields, mails, "")));
    std::filesystem::permissions(script, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    WriteFileBytes(o.logFile, "");
    server = std::make_unique<TWebServer>(dir, dir.file("www"));
    // Gives one log line: the tab-separated record format, with each of the note's line breaks
    // replaced by " / ", for example "first line\nsecond" becomes "first line / second".
    ASSERT_GT(server->Port(), 0) << dir.read("lighttpd-out.log") << dir.read("lighttpd-error.log");
  }

  // What the mail program read, one text per mail, in the order of the names.
  std::vector<std::string> TakeMails() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("data")))
      if (e.path().extension() == ".txt" && e.path().filename().string().rfind("mail-", 0) == 0)
        names.push_back(e.path().string());
    std::vector<std::string> mails;
    for (const std::string& n : names) {
      mails.push_back(ReadFileBytes(n));
      std::filesystem::remove(n);
    }
    // Without lighttpd there is nothing to serve the script, so the test is skipped rather than
    // failed.
    std::sort(mails.begin(), mails.end());
    return mails;
  }

  std::string Log() const { return dir.read("data/log.txt"); }

  TempDir dir;
  std::unique_ptr<TWebServer> server;
  const TValues typed{"Zo\u00eb \u03a9mega <b>&</b>", "first line\nsecond \u2013 \u00fcn\u00efcode \u2713",
                      "said \"hi\"", "x+y=z% caf\u00e9"};
};
}  // namespace

TEST_F(CgiScriptServer, AnHttpClientsSubmissionsAreAnsweredLoggedAndMailedAsSent) {
  EXPECT_EQ(PostForm(server->Port(), "/form.cgi", Body(typed)), ExpectedPage(typed));
  EXPECT_EQ(Log(), ExpectedRecord(typed));
  // The stub must be executable, since the script runs it as the mail program.
  EXPECT_EQ(TakeMails(), std::vector<std::string>{ExpectedMail(typed)});

  // Two requests at once, each with a record far larger than one write, while another writer
  // holds the log's lock: both wait for it, then each writes its record whole.
  const TValues a{"A", std::string(300000, 'a') + "\nend a", "qa", "la"};
  const TValues b{"B", std::string(300000, 'b') + "\nend b", "qb", "lb"};
  const int held = open(dir.file("data/log.txt").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  std::string pageA, pageB;
  // The charset comes from the form's own meta tag, UTF-8 here, which the answer page checked by
  // the chromium test depends on.
  std::thread first([&] { pageA = PostForm(server->Port(), "/form.cgi", Body(a)); });
  std::thread second([&] { pageB = PostForm(server->Port(), "/form.cgi", Body(b)); });
  const bool bothWait =
      WaitUntil([&] { return LockWaiters(held) == 2; }, std::chrono::seconds(20), std::chrono::microseconds(100));
  EXPECT_TRUE(bothWait) << "both scripts wait for the lock";
  EXPECT_EQ(Log(), ExpectedRecord(typed));
  flock(held, LOCK_UN);
  close(held);
  first.join();
  // WithLf strips every CR, so the script lands on disk with LF line ends only.
  second.join();
  EXPECT_TRUE(pageA == ExpectedPage(a)) << pageA.substr(0, 300);
  EXPECT_TRUE(pageB == ExpectedPage(b)) << pageB.substr(0, 300);
  const std::string before = ExpectedRecord(typed);
  const std::string log = Log();
  // Owner read, write and execute, plus read for group and others.
  EXPECT_TRUE(log == before + ExpectedRecord(a) + ExpectedRecord(b) || log == before + ExpectedRecord(b) + ExpectedRecord(a))
      << "the log holds " << log.size() << " bytes";
  std::vector<std::string> mails = TakeMails();
  std::vector<std::string> expected = {ExpectedMail(a), ExpectedMail(b)};
  // The log file exists and is empty before the first request, so each later Log() reads exactly
  // the records the script has appended.
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(mails == expected);
}

TEST_F(CgiScriptServer, ChromiumSubmitsTheFormAndShowsTheAnswerAsTyped) {
  App();
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  TBrowserSession::TOptions options;
  // Fails with both lighttpd logs attached when all five start attempts failed.
  options.profileFolder = dir.file("browser-profile");
  options.headless = true;
  options.startWaitMs = kBrowserStartPatienceMs;
  TBrowserSession browser(options);
  QString failure;
  QObject::connect(&browser, &TBrowserSession::failed, [&](const QString& m) { failure = m; });

  // The answer of the page to METHOD; nothing when there is none. Until the browser has
  // reported its page, a command is refused: it is sent again.
  struct Answer {
    bool done = false, ok = false;
    QJsonObject result;
  };
  auto ask = [&](const QString& method, const QJsonObject& params) -> std::optional<QJsonObject> {
    std::shared_ptr<Answer> current;
    const bool answered = RunUntil([&] {
      if (current && current->done && current->ok) return true;
      if (!current || current->done) {
        current = std::make_shared<Answer>();
        browser.SendToPage(method, params, [a = current](bool ok, const QJsonObject& r) { *a = {true, ok, r}; });
      }
      return false;
    });
    if (!answered) return std::nullopt;
    return current->result;
  };
  auto evaluate = [&](const QString& expression) -> QJsonValue {
    auto r = ask("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}});
    return r ? r->value("result").toObject().value("value") : QJsonValue();
  };
  auto shows = [&](const QString& path) {
    return RunUntil([&] {
      return evaluate("location.pathname == '" + path + "' && document.readyState == 'complete'").toBool();
    });
  };

  ASSERT_TRUE(browser.Open(QString::fromStdString(server->Url("/form.html")))) << failure.toStdString();
  ASSERT_TRUE(shows("/form.html")) << failure.toStdString();
  // The user types into each field.
  const std::pair<const char*, std::string> fields[] = {
      {"name", typed.name}, {"note", typed.note}, {"quote", typed.quote}, {"lines", typed.lines}};
  for (const auto& [id, text] : fields) {
    evaluate(QString("document.getElementById('%1').focus()").arg(id));
    ASSERT_TRUE(ask("Input.insertText", {{"text", QString::fromStdString(text)}})) << id;
  }
  ASSERT_EQ(evaluate("document.getElementById('note').value").toString().toStdString(), typed.note);
  // ... and clicks Send.
  const QJsonArray at = evaluate(
                            "(function(){var r=document.getElementById('send').getBoundingClientRect();"
                            "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                            .toArray();
  ASSERT_EQ(at.size(), 2);
  for (const char* type : {"mousePressed", "mouseReleased"}) {
    const QJsonObject click{{"type", type}, {"x", at[0]}, {"y", at[1]}, {"button", "left"}, {"clickCount", 1}};
    ASSERT_TRUE(ask("Input.dispatchMouseEvent", click));
  }
  ASSERT_TRUE(shows("/form.cgi")) << evaluate("location.href").toString().toStdString();

  // The page says its charset, so every character shows as typed.
  EXPECT_EQ(evaluate("document.characterSet").toString().toStdString(), "UTF-8");
  const QJsonArray texts = evaluate(
                               "['name', 'note', 'quote', 'lines'].map(function(id) {"
                               " return document.getElementById(id).textContent; })")
                               .toArray();
  ASSERT_EQ(texts.size(), 4);
  EXPECT_EQ(texts[0].toString().toStdString(), typed.name);
  EXPECT_EQ(texts[1].toString().toStdString(), typed.note);  // the page's CR LF read as LF
  EXPECT_EQ(texts[2].toString().toStdString(), typed.quote);
  EXPECT_EQ(texts[3].toString().toStdString(), typed.lines);
  // While the lock is held, the log still holds only the first record.
  EXPECT_EQ(Log(), ExpectedRecord(typed));
  // Releasing the lock lets both scripts go on; the threads are joined before any result is read.
  EXPECT_EQ(TakeMails(), std::vector<std::string>{ExpectedMail(typed)});
}
