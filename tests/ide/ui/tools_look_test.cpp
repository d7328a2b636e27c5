// Renders the tool windows to PNG files in $QM_LOOK_DIR when it is set, for a person to
// look at; without it, checks only that every window lays out at a usable size.
#include <QPixmap>
#include <cstdlib>

#include "ide/ui/tools/regex_form.h"
#include "ide/ui/tools/run_settings_forms.h"
#include "ide/ui/tools/scripting_form.h"
#include "tools_fixture.h"

namespace {

class ToolsLookTest : public ToolsTest {
 protected:
  void Look(QWidget& w, const char* name) {
    w.show();
    QApplication::processEvents();
    EXPECT_GE(w.width(), w.minimumSizeHint().width()) << name;
    EXPECT_GE(w.height(), w.minimumSizeHint().height()) << name;
    if (const char* out = std::getenv("QM_LOOK_DIR")) w.grab().save(QString(out) + "/" + name + ".png");
    w.hide();
  }
};

TEST_F(ToolsLookTest, WindowsLayOut) {
  TFormRegEx regex(Context());
  Look(regex, "regex");
  TFormScripting scripting(Context());
  Look(scripting, "scripting");
  TFormModList modules(Context());
  Look(modules, "modlist");
  TFormArgs args(Context());
  Look(args, "args");
  TFormExecDir exec(Context());
  Look(exec, "execdir");
}

}  // namespace
