#pragma once
// What the IDE hands its document commands of its state: the open tabs, which they open,
// switch and close; the main script's project, which they name, load and save; the settings
// they read; the start's command line; the caption's file, the modified mark and the hold on
// the editors' events; and the recent files and the main script the settings file keeps.
// A value made where the parts are put together; the state and the settings file stay the
// IDE's own.
#include <string>
#include <vector>

class IScriptEditor;
class TSettingsFile;
struct TIdeState;
struct editor_rec;

// The settings the document commands read, as they stand.
struct TDocumentSettings {
  std::string defdir;         // `defdir`; empty: the install folder
  std::string installFolder;  // ends in "/"
  int autosave = 0;           // `autosave`
  int autoupdate = 0;         // `autoupdate`
  int unixsave = 1;           // `unixsave`: files written end lines with LF
  int qmpfiles = 0;           // `qmpfiles`: project files beside the scripts
  int autolastscr = 1;        // `autolastscr`: the start opens the last script
};

class TDocumentsOwner {
 public:
  TDocumentsOwner(TIdeState& state, TSettingsFile& settingsFile) : state_(state), settingsFile_(settingsFile) {}

  // ---- The open tabs (see TDocumentTable)
  int DocumentCount() const;
  editor_rec* Record(int index) const;
  editor_rec* ActiveRecord() const;
  editor_rec* PlaceNewRecord();
  bool RemoveRecord(int t);
  int FindOpenTab(const std::string& path) const;
  int FirstScriptDocument() const;
  std::string UntitledCaption(int forIndex) const;
  int ActiveDocument() const;
  void SetActiveDocument(int index);
  int MainScriptDocument() const;
  void SetMainScriptDocument(int index);
  IScriptEditor* ActiveEditor() const;
  void SetActiveEditor(IScriptEditor* editor);

  // ---- The main script's project: its paths, its module list, its browser test, and its
  // file read and written with the fields, mails and watches beside it (see TProject).
  const std::string& MainScriptPath() const;
  void SetMainScriptPath(const std::string& path);
  const std::string& ProjectFilePath() const;
  void SetProjectFilePath(const std::string& path);
  const std::vector<std::string>& Modules() const;
  void AddModule(const std::string& path);
  void EndBrowserTest();
  std::string LoadProject();
  bool SaveProject(std::string* error);
  std::string ProjectImage() const;

  // ---- The rest
  TDocumentSettings DocumentSettings() const;
  // `no modify check`, read from the settings file as it stands.
  bool NoModifyCheck() const;
  // The command line the program got, taken once: empty afterwards.
  bool HasCommandLine() const;
  std::string TakeCommandLine();
  void SetCurrentFileName(const std::string& name);
  const std::string& CurrentFileName() const;
  void ModifiedNotShown();
  void HoldEditorEvents(bool held);
  std::vector<std::string> ReadRecentFiles() const;
  void WriteRecentFiles(const std::vector<std::string>& paths);
  // `project` and `source` of the settings file: the main script the next start opens.
  void KeepMainScript();

 private:
  TIdeState& state_;
  TSettingsFile& settingsFile_;
};
