// Every dialog and tool window of quillmate as a keyboard user meets it: opened from the main
// window, Tab and Shift+Tab in reading order, mnemonics unique and leading to their controls,
// Enter presses the default button, Escape closes (keyboard_faults.h).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QWindow>
#include <QComboBox>
#include <QListWidget>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include "cgi/ui/email_form.h"
#include "cgi/ui/field_palette_window.h"
#include "debugger/ui/form_watch.h"
#include "debugger/ui/run_host.h"
#include "highlighter/ui/color_button.h"
#include "highlighter/ui/options_dialog.h"
#include "ide/ui/find_dialogs.h"
#include "ide_window_fixture.h"
#include "platform/ui/help_window.h"
#include "support/keyboard_faults.h"
#include "support/widget_input.h"

namespace {

using keyboard_faults::TWindowCase;

class KeyboardWindows : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    WriteIni();
    // Scripts for the Script Manager's list.
    dir.write("inst/Editor Scripts/lower.pl", "print lc $_;\n");
    dir.write("inst/Editor Scripts/upper.pl", "print uc $_;\n");
    Start();
    Editor().LoadText("my $total = 0;\rsub add { $total += 1 }\rprint $total;\r");
  }
  // KEY with MODIFIERS pressed on the main window, as the keyboard sends it.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    form->ScriptEditor(0)->setFocus();
    QTest::keyClick(form->ScriptEditor(0), key, modifiers);
  }
  // Opens OUTER with OPEN and, once it shows, opens the window under test from it with STEP;
  // OUTER closes when that window has closed.
  static std::function<void()> Within(const char* outer, std::function<void()> open, std::function<void(QWidget&)> step) {
    return [outer, open = std::move(open), step = std::move(step)] {
      bool stepped = false;
      QTimer poll;
      poll.setInterval(5);
      QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = keyboard_faults::ShownWindow(outer);
        if (!w || stepped) return;
        stepped = true;
        poll.stop();
        step(*w);
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        else w->close();
      });
      poll.start();
      open();
      // A modeless OUTER: its step comes once it shows.
      RunUntil([&] { return stepped; });
    };
  }
  // The shown button of WINDOW captioned CAPTION (mnemonic marks left out).
  static QPushButton* Button(QWidget& window, const QString& caption) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
      if (b->isVisible() && keyboard_faults::Caption(b) == caption) return b;
    ADD_FAILURE() << caption.toStdString();
    return nullptr;
  }
  // The user picks page INDEX of the window's first page control.
  static std::function<void(QWidget&)> Page(int index) {
    return [index](QWidget& w) {
      auto* tabs = w.findChild<QTabWidget*>();
      ASSERT_NE(tabs, nullptr);
      tabs->setCurrentIndex(index);
      QApplication::processEvents();
    };
  }
};

// Replace filled by the keyboard: the find text, Tab, the replace text, Alt+A.
TEST_F(KeyboardWindows, ReplaceFilledByKeysReplacesWithTheTypedText) {
  Editor().SetSelStart(0);
  Key(Qt::Key_H);
  QApplication::processEvents();
  QWidget* replace = keyboard_faults::ShownWindow("TReplaceDialog");
  ASSERT_NE(replace, nullptr);
  QApplication::setActiveWindow(replace);
  QTest::keyClicks(QApplication::focusWidget(), "total");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClicks(QApplication::focusWidget(), "sum");
  prompter.AnswerMessage(mrOk, "Finished. Made 3 replacements.");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
  // A mnemonic presses its button as a click shown on the screen: it comes a moment later.
  RunUntil([&] { return prompter.Pending() == 0; });
  EXPECT_EQ(Editor().Text(), "my $sum = 0;\rsub add { $sum += 1 }\rprint $sum;\r");
  EXPECT_EQ(prompter.Pending(), 0u);
  replace->close();
}

// Each menu, the menu bar and the editors' pop-up menu give each shown item its own access key,
// so that a letter pressed in an open menu runs the item it names.
TEST_F(KeyboardWindows, AccessKeysAreUniquePerMenu) {
  EXPECT_EQ(keyboard_faults::MenuBarMnemonicFaults(*form->menuBar()), "");
  auto* popup = form->findChild<QMenu*>("EditorPopupMenu");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(keyboard_faults::PopupMnemonicFaults(*popup, "pop-up menu"), "");
}

// Tool windows open over the editor area, never over the menu bar and the tabs, with or
// without a window manager to place them; the POD viewer, opened by the user, takes the keys;
// Alt+Tab belongs to the desktop and types nothing.
TEST_F(KeyboardWindows, ToolWindowsOpenOverTheEditorsAndTheViewerTakesTheKeys) {
  form->move(40, 30);
  QApplication::processEvents();
  // The page shown: below the menu bar, the tool bar and the page tabs.
  const QWidget* page = form->findChild<QTabWidget*>("Pages")->currentWidget();
  const QRect area(page->mapToGlobal(QPoint(0, 0)), page->size());
  // The help window as the program makes it: owned by the main window.
  auto* help = new THelpWindow(std::string(QM_SOURCE_DIR) + "/share/help/", form.get());
  const std::function<void()> opens[] = {[&] { Click("RunViewWatch"); }, [&] { help->ShowContents(); }};
  const char* classes[] = {"TFormWatch", "THelpWindow"};
  for (int i = 0; i < 2; ++i) {
    const char* className = classes[i];
    opens[i]();
    RunUntil([&] { return keyboard_faults::ShownWindow(className) != nullptr; });
    QWidget* w = keyboard_faults::ShownWindow(className);
    ASSERT_NE(w, nullptr) << className;
    EXPECT_TRUE(area.contains(w->frameGeometry().topLeft())) << className << " at " << w->frameGeometry().x() << ","
                                                               << w->frameGeometry().y();
    w->close();
  }
  Click("ToolsPodViewer");
  RunUntil([] { return QApplication::activeWindow() && QApplication::activeWindow()->inherits("TFormPOD"); });
  ASSERT_NE(QApplication::activeWindow(), nullptr);
  EXPECT_TRUE(QApplication::activeWindow()->inherits("TFormPOD"));
  EXPECT_TRUE(qobject_cast<QTextEdit*>(QApplication::focusWidget()));
  // The viewer over the pages, and a tool window of the main window's, which a window manager
  // keeps above it when the main window is clicked.
  QWidget* pod = QApplication::activeWindow();
  EXPECT_TRUE(area.contains(pod->frameGeometry().topLeft())) << "TFormPOD at " << pod->frameGeometry().x() << ","
                                                             << pod->frameGeometry().y();
  EXPECT_EQ(pod->windowType(), Qt::Tool);
  EXPECT_EQ(pod->windowHandle()->transientParent(), form->windowHandle());
  QApplication::activeWindow()->close();
  const std::string before = Editor().Text();
  Key(Qt::Key_Tab, Qt::AltModifier);
  EXPECT_EQ(Editor().Text(), before);
}

// The output page after a run: Tab and Shift+Tab go round its buttons and the output pane,
// typing nothing into the output, and the buttons work by keys: View in Browser writes the page
// the output holds.
TEST_F(KeyboardWindows, TheOutputPageServesTheKeyboard) {
  const std::string page = "Content-type: text/html\r\r<p>out</p>\r";
  form->IdePages().ShowReport(page);  // as an editor script's report shows it
  Widget<QLineEdit>("EditChain")->setText(QString::fromStdString(dir.file("next.pl")));  // the project's chain target
  OutputPane()->setFocus();
  QApplication::processEvents();
  const std::vector<QWidget*> order = keyboard_faults::TabControls(form.get());
  EXPECT_EQ(keyboard_faults::Names(order),
            "ButtonViewBrowse 'View in Browser', ButtonOutputOptions 'Options...', ButtonChain 'Use as input for...', "
            "EditChain, ButtonChainGo 'Go', RichEditOutput");
  EXPECT_EQ(keyboard_faults::TabFaults(form.get(), order), std::vector<std::string>{});
  EXPECT_EQ(Output(), page);
  OutputPane()->setFocus();
  Keys(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), Widget("ButtonViewBrowse"));
  Keys(Qt::Key_Space);
  const std::string html = dir.read("inst/htmlout.htm");
  EXPECT_NE(html.find("<p>out</p>"), std::string::npos) << html;
  EXPECT_EQ(html.find('\t'), std::string::npos) << html;
  EXPECT_EQ(launcher.Launches.size(), 1u);
  Keys(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), OutputPane());
  EXPECT_EQ(Output(), page);
}

// Without a window manager the two watch windows open side by side, neither hiding the other;
// each closes by a click on its Close button, and by its View command chosen again (the keys'
// way: the windows take no focus).
TEST_F(KeyboardWindows, TheWatchWindowsShowApartAndClose) {
  Click("RunViewWatch");
  Click("RunStandardVariableWatch");
  auto* watches = static_cast<TFormWatchBase*>(keyboard_faults::ShownWindow("TFormWatch"));
  auto* standard = static_cast<TFormWatchBase*>(keyboard_faults::ShownWindow("TFormWatchStd"));
  ASSERT_NE(watches, nullptr);
  ASSERT_NE(standard, nullptr);
  EXPECT_FALSE(watches->frameGeometry().intersects(standard->frameGeometry()));
  const struct {
    TFormWatchBase* window;
    const char* view;
  } windows[] = {{watches, "RunViewWatch"}, {standard, "RunStandardVariableWatch"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.view);
    ClickOn(w.window->ButtonClose);
    EXPECT_FALSE(w.window->isVisible());
    Click(w.view);
    EXPECT_TRUE(w.window->isVisible());
    Click(w.view);
    EXPECT_FALSE(w.window->isVisible());
    EXPECT_TRUE(form->ScriptEditor(0)->hasFocus());
  }
}

// Ctrl+Tab turns the page from a drop-down list as it does from the page's other controls.
TEST_F(KeyboardWindows, CtrlTabTurnsThePageFromADropDownList) {
  const auto check = [](QWidget& window) {
    auto* tabs = window.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int page = 0; page < tabs->count(); ++page) {
      tabs->setCurrentIndex(page);
      QApplication::processEvents();
      QWidget* shown = tabs->currentWidget();
      QWidget* other = nullptr;  // a control of the page that is no drop-down list
      std::vector<QComboBox*> boxes;
      for (QWidget* w : keyboard_faults::TabControls(&window)) {
        if (!shown->isAncestorOf(w)) continue;
        if (auto* box = qobject_cast<QComboBox*>(w); box && !box->isEditable()) boxes.push_back(box);
        else if (!other && !keyboard_faults::TypesTab(w)) other = w;
      }
      if (boxes.empty() || !other) continue;
      for (bool back : {false, true}) {
        const Qt::KeyboardModifiers mods = back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
        tabs->setCurrentIndex(page);
        other->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(other, Qt::Key_Tab, mods);
        const int expected = tabs->currentIndex();
        ASSERT_NE(expected, page) << keyboard_faults::Name(other);
        for (QComboBox* box : boxes) {
          tabs->setCurrentIndex(page);
          box->setFocus(Qt::OtherFocusReason);
          QTest::keyClick(box, Qt::Key_Tab, mods);
          EXPECT_EQ(tabs->currentIndex(), expected) << window.metaObject()->className() << " page " << page << ": "
                                                    << keyboard_faults::Name(box) << (back ? " Ctrl+Shift+Tab" : " Ctrl+Tab");
        }
      }
    }
  };
  int checked = 0;
  for (const char* name : {"ToolsOptions", "ToolsCgiWizard", "ToolsEditorOptions"}) {
    const char* className = std::string(name) == "ToolsOptions" ? "TFormOptions"
                            : std::string(name) == "ToolsCgiWizard" ? "TCgiWizardForm" : "TOptionsDialog";
    Within(className, [&] { Click(name); }, [&](QWidget& w) {
      check(w);
      ++checked;
    })();
  }
  EXPECT_EQ(checked, 3);
}

// Compose Email's Cut, Copy and Paste are reached by the keys before the field list, and act on
// the body's selection by Space.
TEST_F(KeyboardWindows, ComposeEmailsCutCopyAndPasteServeTheKeys) {
  bool checked = false;
  Within("TCgiWizardForm", [&] { Click("ToolsCgiWizard"); }, [&](QWidget& wizard) {
    Page(3)(wizard);
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* mail = keyboard_faults::ShownWindow("TFormEmail");
      if (!mail || seen) return;
      seen = true;
      poll.stop();
      QApplication::setActiveWindow(mail);
      auto& d = static_cast<TFormEmail&>(*mail);
      d.RichEditBody->setFocus();
      QTest::keyClicks(d.RichEditBody, "hello");
      QTest::keyClick(d.RichEditBody, Qt::Key_A, Qt::ControlModifier);
      d.ComboBoxFields->setFocus(Qt::OtherFocusReason);
      for (QWidget* previous : std::initializer_list<QWidget*>{d.PasteButton, d.CopyButton, d.CutButton}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), previous) << keyboard_faults::Name(QApplication::focusWidget());
      }
      ASSERT_EQ(QApplication::focusWidget(), d.CutButton);
      QTest::keyClick(d.CutButton, Qt::Key_Space);
      RunUntil([&] { return d.RichEditBody->toPlainText().isEmpty(); });
      EXPECT_EQ(d.RichEditBody->toPlainText(), "");
      EXPECT_EQ(QApplication::clipboard()->text(), "hello");
      checked = true;
      d.reject();
    });
    poll.start();
    ClickOn(Button(wizard, "Message #1"));
    RunUntil([&] { return seen; });
  })();
  EXPECT_TRUE(checked);
}

// The navigator starts on its list with the first sub drawn as the current one, each time,
// wherever the keys were left: Return goes there at once, Down goes to the second sub.
TEST_F(KeyboardWindows, TheNavigatorStartsAtItsFirstSubEachTime) {
  Editor().LoadText("sub one { 1 }\rsub two { 2 }\rsub three { 3 }\r");
  Editor().SetSelStart(Editor().Text().size());
  auto open = [this] {
    Key(Qt::Key_U);
    RunUntil([] { return keyboard_faults::ShownWindow("TFormSubs") != nullptr; });
    QWidget* w = keyboard_faults::ShownWindow("TFormSubs");
    if (w) QApplication::setActiveWindow(w);
    QApplication::processEvents();
    return w;
  };
  QWidget* navigator = open();
  ASSERT_NE(navigator, nullptr);
  Button(*navigator, "Cancel")->setFocus();  // left on Cancel, closed with Escape
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  RunUntil([] { return keyboard_faults::ShownWindow("TFormSubs") == nullptr; });
  navigator = open();
  ASSERT_NE(navigator, nullptr);
  auto* list = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
  ASSERT_NE(list, nullptr) << keyboard_faults::Name(QApplication::focusWidget());
  EXPECT_EQ(list->currentIndex().row(), 0);
  EXPECT_TRUE(list->selectionModel()->isSelected(list->currentIndex()));
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentIndex().row(), 1);
  QTest::keyClick(list, Qt::Key_Home);
  QTest::keyClick(list, Qt::Key_Return);
  RunUntil([] { return keyboard_faults::ShownWindow("TFormSubs") == nullptr; });
  EXPECT_EQ(keyboard_faults::ShownWindow("TFormSubs"), nullptr);
  EXPECT_EQ(Editor().Caret().GetVisibleRow(), 1);  // the first sub's line
}

// On the code templates page: Ctrl+A selects the template's whole text, Ctrl+Tab leaves it,
// and after Add the keys are on the list, showing the new template, not in the hot-key box
// that would take Return as a key.
TEST_F(KeyboardWindows, TheTemplateEditorSelectsAllAndAddLeavesTheKeysOnTheList) {
  bool checked = false;
  Within("TOptionsDialog", [&] { Click("ToolsEditorOptions"); }, [&](QWidget& window) {
    auto& d = static_cast<TOptionsDialog&>(window);
    Page(4)(window);
    d.cteNameBox->setFocus();
    QTest::keyClicks(d.cteNameBox, "zzkeys");
    d.TemplateEditor->setFocus();
    QTest::keyClicks(d.TemplateEditor, "body");
    QTest::keyClick(d.TemplateEditor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(d.TemplateEditor->Control().GetSelText(), "body");
    QTest::keyClick(d.TemplateEditor, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), d.CodeTemplateAddButton);
    QTest::keyClick(d.CodeTemplateAddButton, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.cteListBox);
    ASSERT_NE(d.cteListBox->currentItem(), nullptr);
    EXPECT_TRUE(d.cteListBox->currentItem()->text().startsWith("zzkeys"));
    checked = true;
  })();
  EXPECT_TRUE(checked);
}

// The table: each window opened as the user opens it, with the button Enter presses there.
// Where a window differs on purpose (captions kept as they are, no focus taken), the row says so.
TEST_F(KeyboardWindows, EveryWindowServesTheKeyboard) {
  // The find text typed before, the caret at the start.
  auto find = [this](QWidget& w) {
    static_cast<TFindDialog&>(w).SetFindText("total");
    Editor().SetSelStart(0);
  };
  keyboard_faults::TWindowTable table;
  table.Add("Find", "TFindDialog", [&] { Key(Qt::Key_F); }, "Find Next").prepare = find;
  table.Add("Replace", "TReplaceDialog", [&] { Key(Qt::Key_H); }, "Find Next").prepare = find;
  table.Add("Go to Line", "TFormGotoLine", [&] { Key(Qt::Key_G); }, "OK");
  table.Add("Regular-expression tester", "TFormRegEx", [&] { Key(Qt::Key_R); });
  table.Add("Subroutine Navigator", "TFormSubs", [&] { Key(Qt::Key_U); }, "Go!");
  table.Add("Set Conditional Breakpoint", "TFormBreak", [&] { Click("RunConditionalBreakpoint"); }, "Set");
  // The watch windows take no focus: the editor keeps it while they show, so no key reaches them.
  table.Add("Watch List", "TFormWatch", [&] { Click("RunViewWatch"); }).escapeCloses = false;
  table.Add("Standard Variable Watch", "TFormWatchStd", [&] { Click("RunStandardVariableWatch"); }).escapeCloses = false;
  table.Add("Evaluate/Modify", "TFormEval", [&] { Key(Qt::Key_F7); }, "Evaluate");
  table.Add("Select Active Script", "TFormSelectScript", [&] { Click("RunSelectActiveScript"); }, "Ok");
  // The input window starts in its input line, where a waiting script's input is typed.
  table.Add("Interactive I/O", "TFormIO", [&] { Click("RunShowIOWindow"); }).startsAt = "EditInput";
  table.Add("Set Arguments", "TFormArgs", [&] { Click("RunSetArguments"); }, "Ok");
  table.Add("Set Execution Directory", "TFormExecDir", [&] { Click("RunSetExecutionDirectory"); }, "OK");
  table.Add("Module List", "TFormModList", [&] { Click("FileModuleList"); });
  // The POD viewer starts in its text, to be read and scrolled.
  table.Add("POD Viewer", "TFormPOD", [&] { Click("ToolsPodViewer"); }).startsAt = "QTextEdit";
  // The list's current row is the script shown: the user opens the first one.
  table.Add("Script Manager", "TFormScripting", [&] { Click("EditorScriptsManager"); }).prepare = [](QWidget& w) {
    auto* list = w.findChild<QListWidget*>();
    if (!list->currentItem()) ClickAt(list->viewport(), list->visualItemRect(list->item(0)).center());
    RunUntil([&] { return list->currentRow() == 0; });
  };
  table.Add("About", "TAboutForm", [&] { Click("HelpAbout"); }, "Close");
  table.Add("Perl not found", "TFormDownload", [&] { form->RunWindow().ShowPerlNotFound(); }, "Close");
  for (int page = 0; page < 5; ++page) {
    TWindowCase& c = table.Add("CGI Wizard page " + std::to_string(page + 1), "TCgiWizardForm", [&] { Click("ToolsCgiWizard"); });
    c.prepare = Page(page);
  }
  for (int page = 0; page < 3; ++page) {
    TWindowCase& c = table.Add("Options page " + std::to_string(page + 1), "TFormOptions", [&] { Click("ToolsOptions"); }, "Ok");
    c.prepare = Page(page);
  }
  for (int page = 0; page < 5; ++page)
    table.Add("Editor Options page " + std::to_string(page + 1), "TOptionsDialog", [&] { Click("ToolsEditorOptions"); },
        "OK")
        .prepare = Page(page);
  TWindowCase& email = table.Add("Compose Email", "TFormEmail", Within("TCgiWizardForm", [&] { Click("ToolsCgiWizard"); }, [](QWidget& wizard) {
        Page(3)(wizard);
        ClickOn(Button(wizard, "Message #1"));
      }), "OK");
  email.returnsTo = "TCgiWizardForm";
  // The two addresses filled, so that OK takes the message.
  email.prepare = [](QWidget& w) {
    for (QComboBox* box : w.findChildren<QComboBox*>())
      if (box->isEditable()) box->setEditText("someone@example.org");
  };
  table.Add("Key assignment", "TKeyAssignDialog",
      Within("TOptionsDialog", [&] { Click("ToolsEditorOptions"); }, [](QWidget& options) {
        Page(2)(options);
        ClickOn(Button(options, "Add..."));
      })).returnsTo = "TOptionsDialog";
  // The colour palette has no controls: its squares are chosen by the mouse.
  table.Add("Colour palette", "TTSM_DFSColorButtonPalette",
      Within("TOptionsDialog", [&] { Click("ToolsEditorOptions"); }, [](QWidget& options) {
        Page(1)(options);
        ClickOn(options.findChildren<TDFSColorButton*>().front());
        // No modal loop holds the options open while the palette shows: they wait for it to
        // be checked and closed, however fast the build.
        RunUntil([] { return !keyboard_faults::ShownWindow("TTSM_DFSColorButtonPalette"); });
      })).returnsTo = "TOptionsDialog";
  // Inspect, from the Watch List's button with a watch selected.
  table.Add("Inspect", "TFormInspect", Within("TFormWatch", [&] { Click("RunViewWatch"); }, [](QWidget& watches) {
        auto& w = static_cast<TFormWatch&>(watches);
        w.AddWatch("$total", "=\"0\"");
        ClickOn(w.ButtonInspect);
      }), "Close");
  // The field palette is the one window of a program of its own: Escape does not end it.
  // The help window shows the help pages.
  TFieldPaletteWindow palette;
  table.Add("Field palette", "TFieldPaletteWindow", [&] { palette.show(); }).escapeCloses = false;
  THelpWindow help(std::string(QM_SOURCE_DIR) + "/share/help/");
  table.Add("Help", "THelpWindow", [&] { help.ShowContents(); });
  for (const TWindowCase& c : table.Rows()) EXPECT_EQ(keyboard_faults::CheckWindow(c), "") << c.name;
}

}  // namespace
