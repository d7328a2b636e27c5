#pragma once
// The options dialog's working copy of a highlighter's settings. While the scope lives the
// highlighter serves the copy, and only to the editors attached meanwhile (the dialog's
// previews): the real editors neither see nor repaint what is being edited. Leaving the
// scope, on every path, gives the highlighter back its own settings and editors; only
// Accept copies the edits into them. The previews are attached explicitly: a lexing call
// attaches no editor meanwhile (the real ones are still lexed for the rows they paint).
#include <memory>
#include <vector>

#include "editor/settings/editor_settings.h"

class TParserClient;
class TVizodiViduParser;

class TWorkingSettingsScope {
 public:
  explicit TWorkingSettingsScope(TVizodiViduParser& parser);
  ~TWorkingSettingsScope();
  TWorkingSettingsScope(const TWorkingSettingsScope&) = delete;
  TWorkingSettingsScope& operator=(const TWorkingSettingsScope&) = delete;

  TSM_Settings& Working();
  // The highlighter's own settings, as they stand.
  TSM_Settings& Original() { return *original_; }
  // The highlighter's own settings release their fonts and take the working copy.
  void Accept();

 private:
  TVizodiViduParser& parser_;
  std::unique_ptr<TSM_Settings> original_;
  std::vector<TParserClient*> editors_;
};
