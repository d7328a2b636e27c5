/*
 * Carries out the Help menu's commands from a tools context. Most of them pass a help context or
 * page to the help service. The others open files with the desktop opener, or a page in the
 * browser through OpenInBrowser. The manual opener is watched without blocking and signals
 * ManualOpenerDone whether it succeeds or fails. Missing local Perl documentation asks for the
 * Locations options through LocationsOptionsWanted.
 */
#include "ide/ui/tools/help_commands.h"

#include <QPointer>
#include <QProcess>
#include <QWidget>

#include "platform/open_in_browser.h"
#include "ide/help/perl_documentation.h"
#include "ide/ui/tools/tool_files.h"
#include "platform/ui/keyboard_handback.h"
#include "platform/ui/text_codec.h"

THelpCommands::THelpCommands(TToolsContext context, QObject* parent) : QObject(parent), ctx_(context) {}

void THelpCommands::OpenInBrowser(const std::string& target) {
  // QPointer guards the callbacks, which may run after this object has gone; in that case the
  // message and the key handback are dropped.
  QPointer<THelpCommands> self(this);
  // Without a window manager the browser's window took the keys with it: when it has gone, the
  // window these commands belong to takes them back, as after the edit window.
  ::OpenInBrowser(
      ctx_.launcher, ctx_.owner.installFolder, target,
      [self](const std::string& message) {
        if (self) QuillmateMessage(self->ctx_.prompter, message);
      },
      [self] {
        // The keys go back to the top-level window of the parent widget; with no widget parent
        // nothing happens.
        if (auto* owner = self ? qobject_cast<QWidget*>(self->parent()) : nullptr) TakeKeyboardBack(*owner->window());
      });
}

void THelpCommands::GettingStartedClick() {
  // Watched without waiting: the window goes on while the desktop finds a program.
  auto* opener = new QProcess(this);
  opener->setStandardInputFile(QProcess::nullDevice());
  // fail disconnects first so that a later finished signal cannot report a second time, then
  // schedules the process for deletion.
  auto fail = [this, opener] {
    opener->disconnect(this);
    opener->deleteLater();
    QuillmateMessage(ctx_.prompter, SNoManualApplication);
    emit ManualOpenerDone();
  };
  connect(opener, &QProcess::errorOccurred, this, [fail](QProcess::ProcessError e) {
    // Only a failed start counts here; other errors come to an end through finished below.
    if (e == QProcess::FailedToStart) fail();
  });
  connect(opener, &QProcess::finished, this, [this, opener, fail](int code, QProcess::ExitStatus status) {
    // A crash or a non-zero exit also counts as no application found.
    if (status != QProcess::NormalExit || code != 0) {
      fail();
      return;
    }
    opener->deleteLater();
    emit ManualOpenerDone();
  });
  opener->start("xdg-open", {DecodePath(ctx_.owner.installFolder + "GettingStarted.rtf")});
}

void THelpCommands::FaqClick() { ctx_.help.ShowFaq(); }
void THelpCommands::KeyboardMapClick() { ctx_.help.ShowContext(1055); }
void THelpCommands::TutorialClick() { ctx_.help.ShowContext(1024); }
void THelpCommands::PerlFunctionReferenceClick() { ctx_.help.ShowPerlFunctionReference(); }

void THelpCommands::PerlDocumentationClick() {
  // The plan picks one of four actions from the documentation location setting and the install
  // folder.
  TPerlDocsAction action = PlanLocalPerlDocumentation(ctx_.owner.docsdir(), ctx_.owner.installFolder);
  switch (action.kind) {
    case TPerlDocsAction::PerldocPerl:
      ctx_.help.ShowPerlPage("perl");
      return;
    case TPerlDocsAction::OpenFile:
      if (!ctx_.launcher.StartDetached("xdg-open", {action.target}))
        QuillmateMessage(ctx_.prompter, "Cannot start xdg-open to show \"" + action.target + "\".");
      return;
    case TPerlDocsAction::Missing:
      QuillmateMessage(ctx_.prompter, SNoPerlDocumentation);
      emit LocationsOptionsWanted();
      return;
    case TPerlDocsAction::Browse:
      // Each listed file is copied if missing before browsing; the first failure is reported and
      // the browser is not opened.
      for (const auto& [from, to] : action.copies) {
        std::string problem = CopyFileIfMissing(from, to);
        if (!problem.empty()) {
          QuillmateMessage(ctx_.prompter, problem);
          return;
        }
      }
      OpenInBrowser(action.target);
      return;
  }
}

void THelpCommands::PerlDocumentationOnlineClick() { OpenInBrowser(ctx_.owner.installFolder + "quillmateframe.htm"); }
void THelpCommands::PerlResourcesOnlineClick() {
  OpenInBrowser(ctx_.owner.installFolder + "resources.htm");
}
void THelpCommands::CheckForUpdatesClick() { OpenInBrowser(ctx_.owner.installFolder + "ckupdate.htm"); }
