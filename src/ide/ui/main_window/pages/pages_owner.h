#pragma once
// What the pages read of the IDE's open tabs, handed once where the parts are put together:
// the tabs' count, the active and the main script's tab, a tab's record and the active
// editor; and the flag that holds the selection handler while the CGI wizard replaces the
// main script's text.
#include <functional>

class IScriptEditor;
struct editor_rec;

struct TPagesOwner {
  std::function<int()> documentCount;
  std::function<int()> activeDocument;
  std::function<int()> mainScriptDocument;      // -1 while a close chooses the next one
  std::function<editor_rec*(int tab)> record;   // nullptr for a tab not open
  std::function<IScriptEditor*()> activeEditor;
  std::function<void(bool)> generatingScript;
};
