#pragma once
// The commands of the script tabs: New, Open (into the first tab, a new tab, a module), Close,
// Close All, Select Active Script, Save, Save As, Save All, the recent files, dropped files,
// the start timer's first file, and what activation and deactivation of the program do.
// They work on what TDocumentsOwner hands them of the IDE's state; questions go through the
// prompter, what other windows show through IDocumentHooks. The main window binds its items to them.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ide/documents/document_hooks.h"
#include "ide/documents/project_file.h"
#include "ide/state/documents_owner.h"
#include "ide/state/editor_rec.h"
#include "ide/state/script_editor.h"
#include "platform/prompter.h"

class TPrompter;

inline constexpr const char* kAppTitle = "Quillmate";
inline constexpr const char* kMainScriptCaption = "Main Script";
inline constexpr const char* SCannotOpenFile = "Cannot open file.";

// Told when a reload failed: FAILURE names the file and why ("Cannot open file "PATH".
// Permission denied").
std::string ReloadFailedMessage(const std::string& failure);

// How a save ended.
enum class TSaveResult { Saved, Cancelled, Failed };

// The caption of recent-file item N (0-based) for PATH: "&N path", every "&" of the path
// doubled so that the menu shows it as written.
std::string RecentItemCaption(int n, const std::string& path);
// The name Save As gives a script: NAME with ".pl" appended when it has no "." at all.
std::string SaveAsName(const std::string& name);
// The backup copy autosave keeps: PATH with its extension replaced by ".bak"; PATH itself
// when its file name has no "." (then no copy is made).
std::string BackupPath(const std::string& path);
// Whether a tab of PATH gets step calls in its run copy: the path contains ".pl", ".cgi",
// ".pm" or ".plx" in any letter case.
bool DebugEnabledFor(const std::string& path);
// The command line as a path: double quotes removed, made absolute against the current
// folder when relative; letter case and blanks kept.
std::string CommandLinePath(const std::string& commandLine);

class TDocumentCommands {
 public:
  TDocumentCommands(TDocumentsOwner owner, TPrompter& prompter, IDocumentHooks& hooks);

  // ---- Opening and switching
  void FileNew();
  void NewTab();
  // Open: into the first tab when it is empty, else into a new tab. PATH is opened without
  // the open dialog (recent files, dropped files, the start timer, chaining).
  void FileOpen(std::optional<std::string> path = std::nullopt);
  void OpenIntoNewTab(std::optional<std::string> path = std::nullopt);
  // From the File menu (no path: the module dialog) or from the module list window (PATH).
  void OpenModuleLibrary(std::optional<std::string> moduleListPath = std::nullopt);
  void NewModuleLibrary();
  // The show handler of script tab INDEX: it becomes the active document.
  void TabShown(int index);
  // Opens the first dropped file as Open does; the others are ignored.
  void FilesDropped(const std::vector<std::string>& paths);

  // ---- Closing and the main script. Close and Close All answer false when the user
  // cancelled a save question (or a save failed): the tab stays.
  bool Close();
  bool CloseAll();
  // The captions the Select Active Script dialog lists (tabs that may be the main script, in
  // order) and the index of the one to select first.
  std::vector<std::string> ScriptCaptions(int* selected) const;
  // The dialog's Ok with the caption chosen (nothing: no selection).
  void SelectActiveScript(const std::optional<std::string>& caption);
  // Script tab CHOSEN becomes the main script (a module tab never does): the old project is
  // kept first, and nothing changes when it cannot be written.
  void SelectMainScript(int chosen);

  // ---- Saving and recent files
  TSaveResult FileSave();
  TSaveResult FileSaveAs();
  void SaveAll();
  // Writes tab INDEX to its path (LF line ends when `unixsave` is on); false, with the error
  // shown and the tab left modified, when it could not be written.
  bool WriteTab(int index);
  // At start-up: the recent files that still exist.
  void LoadRecentFiles();
  void AddRecentFile(const std::string& path);
  const std::vector<std::string>& RecentFiles() const { return recent_; }
  // Recent item N (0-based) clicked.
  void RecentClick(int n);

  // ---- Start
  // Whether the start timer has anything to do: a command line, or `autolastscr`.
  bool StartTimerWanted() const;
  void StartTimer();

  // ---- Activation (the window calls these from the application's state changes; the
  // waiting script's control code is parked and restored by the run's writer)
  // Saves every changed tab that has a file, keeping a backup of the old file.
  void Autosave();
  // Offers to reload every file changed by another program. Does nothing while a question of
  // an earlier check is still open. FOCUS: the active editor takes the focus afterwards (at an
  // activation; not for a check while the user works elsewhere in the window).
  void CheckReloads(bool focus = true);
  // The files of the open tabs.
  std::vector<std::string> OpenPaths() const;

  // The project of the main script, loaded and saved whole (errors shown; false on a failed
  // save). QUIETLY (a run saving its field values): a failed save is not shown here; the next
  // save tries again and shows it.
  void LoadProject();
  bool SaveProject(bool quietly = false);
  // The project of SCRIPT (the main script's record, or another script's project read whole)
  // leaves its browser test (`brwstest` 0) and is written whole. False with ERROR, the message
  // to show, when it could not be written.
  bool LeaveBrowserTest(const std::string& script, std::string& error);
  // The project file of SCRIPT: never the path of an open tab's file, nor of the script.
  std::string ProjectPathFor(const std::string& script) const;

 private:
  TModalResult Ask(const std::string& text, TMsgDlgButtons buttons, TModalResult defaultResult = mrNone);
  void ShowMessage(const std::string& text, TMsgDlgType type = mtInformation);
  void ShowError(const std::string& text);
  void TenFilesOpen();
  // Marks EDITOR not modified and empties status panel 1, as after every load or save. A
  // load starts a fresh undo log; a save (SAVED) keeps it.
  void Settled(IScriptEditor* editor, bool saved = false);
  // Reads PATH into EDITOR (errors shown); READ, when given, gets the file's stamp as it was
  // read. With FAILURE given, a failed read is not shown but said there (the file and why).
  bool Load(IScriptEditor* editor, const std::string& path, TFileStamp* read = nullptr,
            std::string* failure = nullptr);
  // REC now holds what PATH held as STAMP (just read or written): its write time and stamp.
  void Stamped(editor_rec* rec, const std::string& path, const TFileStamp& stamp);
  // REC's file is gone (NOW): said once while the tab holds unsaved text.
  void TellGone(editor_rec& rec, const TFileStamp& now);
  // Whether tab INDEX may be written over its file: the file is still what the tab loaded or
  // last saved (or is gone), or the user chose to write over another program's change.
  bool MayWriteOver(int index);
  // The file's last-write time into TIME; false (TIME unchanged) when it cannot be read.
  bool FileTime(const std::string& path, TFileTime& time);
  void SetCurrentFile(const std::string& path);
  void SetMainScriptDocument(int index);
  void Activate(int index);
  void FocusUnlessOutput();
  int FindOpenTab(const std::string& path) const;
  std::string DefaultFolder() const;
  // PATH when given, else the open dialog's answer; nothing for a cancelled dialog.
  std::optional<std::string> TakeOpenPath(const TFileDialogRequest& request, std::optional<std::string> path);
  // Places a new tab with CAPTION; nullptr after the ten-tab message.
  editor_rec* PlaceTab(int isScript);
  void FinishPlace(editor_rec* rec, const std::string& caption);
  // Places a new tab of kind ISSCRIPT for PATH (room for it checked), captioned with the
  // file's name, shows it and reads the file into it (unmodified, its debugging flag and file
  // time taken). nullptr when the file could not be read: the tab is closed again and the tab
  // active before is shown.
  editor_rec* OpenInNewTab(const std::string& path, int isScript);
  // Closes the tab just placed at INDEX again (its file could not be read) and goes back to
  // tab PREVIOUS.
  void DiscardNewTab(int index, int previous);
  // New on the first tab (in Close's form: also when it has a file). False when the user
  // cancelled, or the project could not be saved: nothing was reset.
  bool ResetFirstTab();
  // Asks QUESTION (Yes/No/Cancel) about unsaved text before it is discarded: Cancel, or Yes
  // with a save that did not write it, answers false (the close is cancelled).
  bool SaveChangesBeforeClose(const std::string& question);
  bool WriteTabTo(int index, const std::string& path);
  // After the main script was written: its project saved, `project` and `source` set.
  bool MainScriptSaved();
  // Whether the project file is not kept: its path is a name no file can have, or the file
  // belongs to another user (told, with TELL, once per project file in a session, with what
  // is not kept).
  bool ProjectNotKept(bool tell = true);
  // Moves the project file path off a file that a tab now holds (a tab opened or saved
  // under it), so that no project write reaches that file.
  void KeepProjectApart();

  TDocumentsOwner owner_;
  TPrompter& prompter_;
  IDocumentHooks& hooks_;
  std::vector<std::string> recent_;
  std::string moduleDialogFile_;  // the module dialog's file name, kept between uses
  std::string projectImage_;      // the project as its file holds it (TProject::Image)
  bool checkingReloads_ = false;
  std::set<std::string> projectNotKeptTold_;  // project files told of as unable to exist
};
