// Keys and edit commands on the input and output pages reach that page's own controls, never the
// script of the hidden tab; Save and Save As there write the page's pane, never the script.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include "cgi/ui/simulation_panel.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "ide_window_fixture.h"

namespace {
constexpr const char* kScript = "print \"Content-type: text/html\\n\\n\";\nprint \"<b>order</b>\";\n";
constexpr const char* kForm = "<html><form action=\"order.cgi\" method=POST><input type=text name=item></form></html>";

// TEXT with CR LF line ends, as an editor gives its text.
std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

class IdeWindowPageKeys : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    // No start timer opening the newest recent file while the test works.
    WriteIni(std::string(kSettings) + "autolastscr=0\n");
    Start();
    script = dir.write("work/order.cgi", kScript);
    prompter.AnswerOpen(script);
    Click("FileOpen");
    ASSERT_EQ(form->State().project.mainScriptPath, script);
  }
  // The page named NAME shown as the user shows it, its tab made visible first (the mail
  // pages show once a script sent mail).
  void Show(const char* name) {
    Pages()->setTabVisible(Pages()->indexOf(Page(name)), true);
    Pages()->setCurrentWidget(Page(name));
    QApplication::processEvents();
  }
  // KEY with MODIFIERS pressed in the widget that has the focus, as the keyboard sends it.
  static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  static void Type(const char* text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
    QApplication::processEvents();
  }
  // The user clicks into CONTROL: it has the focus.
  static void FocusOn(QWidget* control) {
    control->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), control);
  }
  // The script is as it was loaded, in its editor and on disk.
  void ExpectScriptUntouched() {
    EXPECT_EQ(form->ScriptEditor(0)->Text(), Crlf(kScript)) << "the script's editor";
    EXPECT_FALSE(form->ScriptEditor(0)->Modified());
    EXPECT_EQ(FileText("work/order.cgi"), kScript) << "the script on disk";
  }
  QLineEdit* FormField() {
    prompter.AnswerOpen(dir.write("work/order.htm", kForm));
    form->Cgi().ButtonReadForm->click();
    QApplication::processEvents();
    TSimulationPanel& panel = *form->Cgi().SimulationPanel;
    EXPECT_EQ(panel.Count(), 1);
    return panel.Count() == 1 ? qobject_cast<QLineEdit*>(panel.Input(0)) : nullptr;
  }

  // The bytes of file NAME of the temporary folder; "(none)" when there is no such file.
  std::string FileText(const std::string& name) const {
    return std::filesystem::exists(dir.file(name)) ? dir.read(name) : "(none)";
  }

  std::string script;
};

std::string TextOf(QWidget* control, bool selectedOnly) {
  if (auto* line = qobject_cast<QLineEdit*>(control))
    return (selectedOnly ? line->selectedText() : line->text()).toStdString();
  auto* edit = qobject_cast<QTextEdit*>(control);
  if (!edit) return "?";
  QString text = selectedOnly ? edit->textCursor().selectedText() : edit->toPlainText();
  return text.replace(QChar(0x2029), '\n').toStdString();
}
}  // namespace

// Ctrl+A selects all of the box the user is in; what is typed next replaces that, and Ctrl+S
// afterwards leaves the script as it was.
TEST_F(IdeWindowPageKeys, SelectAllSelectsTheFocusedBoxOfTheInputAndMailPagesNotTheScript) {
  Show("InputValuesPage");
  Widget<QRadioButton>("RadioInputStd")->click();
  auto* batch = Widget<QTextEdit>("RichEditInputData");
  QLineEdit* field = nullptr;
  struct TCase {
    const char* what;
    const char* page;
    std::function<QWidget*()> control;
    const char* after;  // the box's text after Ctrl+A and typing "x"
  } cases[] = {
      {"batch input", "InputValuesPage", [&] { return batch; }, "x"},
      {"form field", "InputValuesPage",
       [&] {
         Widget<QRadioButton>("RadioInputForm")->click();
         return field = FormField();
       },
       "x"},
      // The second mail is read-only: all of it is selected, typing changes nothing.
      {"second mail", "SecondMailPage",
       [&] {
         auto* mail = Widget<QTextEdit>("SecondMailPane");
         mail->setPlainText("To: shop\nBody");
         return mail;
       },
       "To: shop\nBody"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.page);
    QWidget* control = c.control();
    ASSERT_NE(control, nullptr);
    FocusOn(control);
    Type("a=1");
    const std::string before = TextOf(control, false);
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), control);
    EXPECT_EQ(TextOf(control, true), before);
    Type("x");
    EXPECT_EQ(TextOf(control, false), c.after);
    Press(Qt::Key_S, Qt::ControlModifier);
    ExpectScriptUntouched();
  }

  // The Edit menu's Select All does the same for the box the user left the focus in.
  Show("InputValuesPage");
  FocusOn(field);
  field->setText("item one");
  field->deselect();
  Click("EditSelectAll");
  EXPECT_EQ(field->selectedText().toStdString(), "item one");
  EXPECT_EQ(form->ScriptEditor(0)->Control().GetSelLength(), 0);
  ExpectScriptUntouched();
}

// Copy, cut, paste and undo in a form-simulation field act on that field.
TEST_F(IdeWindowPageKeys, ClipboardKeysWorkInAFormSimulationField) {
  Show("InputValuesPage");
  QLineEdit* field = FormField();
  ASSERT_NE(field, nullptr);
  // Paste stays enabled for the field although the clipboard was empty at the last look.
  QApplication::clipboard()->clear();
  OpenMenu("EditMenu");
  FocusOn(field);
  Type("widget");
  Press(Qt::Key_A, Qt::ControlModifier);
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "widget");
  Press(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(field->text().toStdString(), "");
  Press(Qt::Key_V, Qt::ControlModifier);
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text().toStdString(), "widgetwidget");
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(field->text().toStdString(), "widget");
  EXPECT_EQ(QApplication::focusWidget(), field);
  ExpectScriptUntouched();
}

// Save and Save As on "Output: HTML/Text" and the first mail page ask for a file and write
// the pane there; the script, its tab and the main script stay as they were.
TEST_F(IdeWindowPageKeys, SaveOnAnOutputPageWritesThePaneNotTheScript) {
  form->ScriptEditor(0)->Control().SetSelText("# unsaved\n");
  ASSERT_TRUE(form->ScriptEditor(0)->Modified());
  const std::string edited = form->ScriptEditor(0)->Text();
  OutputPane()->Control().LoadText("<b>order</b>\r");
  Widget<QTextEdit>("MailPane")->setPlainText("To: shop\nBody");
  struct TCase {
    const char* page;
    std::function<void()> save;
    const char* file;
    const char* expected;
  } cases[] = {
      {"OutputPage", [&] { Press(Qt::Key_S, Qt::ControlModifier); }, "out.html", "<b>order</b>\r\n"},
      {"OutputPage", [&] { Click("FileSaveAs"); }, "out.txt", "<b>order</b>\r\n"},
      {"MailPage", [&] { form->Button("SaveButton")->trigger(); }, "mail.txt", "To: shop\r\nBody\r\n"},
      {"MailPage", [&] { Click("FileSaveAs"); }, "mail2.txt", "To: shop\r\nBody\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.file);
    Show(c.page);
    FocusOn(std::string(c.page) == "OutputPage" ? static_cast<QWidget*>(OutputPane())
                                               : Widget<QTextEdit>("MailPane"));
    prompter.AnswerSave(dir.file(std::string("work/") + c.file));
    c.save();
    EXPECT_EQ(prompter.Pending(), 0u) << "no file was asked for";
    EXPECT_EQ(FileText(std::string("work/") + c.file), c.expected);
    EXPECT_EQ(FileText("work/order.cgi"), kScript);
    EXPECT_EQ(form->State().project.mainScriptPath, script);
    EXPECT_EQ(Pages()->tabText(0).toStdString(), "order.cgi");
    EXPECT_TRUE(form->ScriptEditor(0)->Modified());
    EXPECT_EQ(form->ScriptEditor(0)->Text(), edited);
  }
  // A last line without a line break is saved with one, as every other line is.
  OutputPane()->Control().LoadText("Y");
  Show("OutputPage");
  FocusOn(OutputPane());
  prompter.AnswerSave(dir.file("work/y.txt"));
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(FileText("work/y.txt"), "Y\r\n");
  EXPECT_EQ(OutputPane()->Control().Text(), "Y");
  // A cancelled dialog writes nothing.
  Show("OutputPage");
  prompter.AnswerSave(std::nullopt);
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(FileText("work/order.cgi"), kScript);
  EXPECT_TRUE(form->ScriptEditor(0)->Modified());
}
