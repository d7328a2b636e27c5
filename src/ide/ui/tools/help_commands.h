#pragma once
// The Help menu's commands that open help, the manual, Perl's documentation and web pages,
// and OpenInBrowser, through which the whole program shows a page in the browser.
#include <QObject>
#include <string>

#include "ide/ui/tools/tools_host.h"

inline constexpr const char* SNoManualApplication =
    "Quillmate could not find an application to open the manual. To view the manual, open the file "
    "\"GettingStarted.rtf\" in the main Quillmate directory. You can use Microft Word, WordPad or other "
    "applications which support RTF.";

class THelpCommands : public QObject {
  Q_OBJECT

 public:
  explicit THelpCommands(TToolsContext context, QObject* parent = nullptr);

  // Starts the browser launcher with TARGET (an address or a file); a launcher that cannot
  // be started or fails is reported.
  void OpenInBrowser(const std::string& target);

  void GettingStartedClick();
  void FaqClick();
  void KeyboardMapClick();
  void TutorialClick();
  void PerlFunctionReferenceClick();
  void PerlDocumentationClick();
  void PerlDocumentationOnlineClick();
  void PerlResourcesOnlineClick();
  void CheckForUpdatesClick();

 signals:
  // The program that opens the manual has answered (tests wait for it).
  void ManualOpenerDone();
  // Perl's documentation is not where the settings say: the Options dialog, modally, on its
  // "Locations" page.
  void LocationsOptionsWanted();

 private:
  TToolsContext ctx_;
};
