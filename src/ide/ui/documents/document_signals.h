#pragma once
// What the document commands tell the rest of the IDE, as signals: New, Open, Close, Save and
// the project call these hooks (IDocumentHooks), and each is connected once, where the main
// window's parts are put together, to the part that acts on it (the run, the breakpoints, the
// watches, the CGI side, the pages, the window's caption and menus). The one question the
// documents ask, whether an output page shows, is answered by the function given.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "ide/documents/document_hooks.h"

class TDocumentSignals : public QObject, public IDocumentHooks {
  Q_OBJECT

 public:
  TDocumentSignals(std::function<bool()> outputPageActive, QObject* parent);

  void StopReset() override { emit StopResetWanted(); }
  void ClearTimers() override { emit TimersClearWanted(); }
  void DebuggerReady() override { emit DebuggerReadyShown(); }
  void ClearWatches() override { emit WatchesClearWanted(); }
  void ProjectLoaded() override { emit ProjectWasLoaded(); }
  void RebuildFormSimulation() override { emit FormSimulationWanted(); }
  void ClearReturnHistory() override { emit ReturnHistoryClearWanted(); }
  void OpenListAdd(const std::string& path, bool checked) override { emit OpenListAdded(path, checked); }
  void OpenListRemove(const std::string& path) override { emit OpenListRemoved(path); }
  void SetCurrentFile(const std::string& path) override { emit CurrentFileSet(path); }
  void ShowPage(int tab) override { emit PageWanted(tab); }
  void SetTabImage(int tab, int image) override { emit TabImageSet(tab, image); }
  bool OutputPageActive() const override { return outputPageActive_ && outputPageActive_(); }
  void ClearStatusPanel1() override { emit ModifiedPanelCleared(); }
  void ShowEditorStatus() override { emit EditorStatusWanted(); }
  void BeginBusy() override { emit BusyBegun(); }
  void EndBusy() override { emit BusyEnded(); }
  void OpenFilesChanged() override { emit OpenFilesHaveChanged(); }
  void RecentFilesChanged(const std::vector<std::string>& paths) override { emit RecentFilesHaveChanged(paths); }

 signals:
  // Each is its hook's call, in the words of document_hooks.h.
  void StopResetWanted();
  void TimersClearWanted();
  void DebuggerReadyShown();
  void WatchesClearWanted();
  void ProjectWasLoaded();
  void FormSimulationWanted();
  void ReturnHistoryClearWanted();
  void OpenListAdded(const std::string& path, bool checked);
  void OpenListRemoved(const std::string& path);
  void CurrentFileSet(const std::string& path);
  void PageWanted(int tab);
  void TabImageSet(int tab, int image);
  void ModifiedPanelCleared();
  void EditorStatusWanted();
  void BusyBegun();
  void BusyEnded();
  void OpenFilesHaveChanged();
  void RecentFilesHaveChanged(const std::vector<std::string>& paths);

 private:
  std::function<bool()> outputPageActive_;
};
