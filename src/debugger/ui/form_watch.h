#pragma once
// "Watch List" and "Standard Variables": tool windows that stay on top without taking the
// focus, each showing one TWatchList as expr="value" lines. The evaluation controller owns
// the models and refreshes them; the windows show and edit them.
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "debugger/inspect/watch_list.h"

class QHBoxLayout;
class QListWidget;
class QToolButton;

class TFormWatchBase : public QWidget {
  Q_OBJECT
 public:
  TFormWatchBase(TWatchList& model, const char* objectName, const char* caption, QWidget* parent);

  QListWidget* WatchList;
  // Closes the window: with no window manager there is no title bar to do it.
  QToolButton* ButtonClose;
  TWatchList& Model() { return model_; }

  // Shows the model's items again, keeping the selection.
  void Reload();
  void SetWatchValue(int index, const std::string& value);
  void ClearWatchValues();
  bool GetWatch(int index, std::string& expr, std::string& name) const { return model_.GetWatch(index, expr, name); }
  int Selected() const;

  // Inspect (double click, ButtonInspect): the selected item's text in the inspect window.
  void InspectClick();

  std::function<void()> onFocusEditor;                // the main window's active editor takes the focus
  std::function<void(const std::string&)> onInspect;  // shows the inspect window modally
  std::function<void()> onShown;
  std::function<void()> onHidden;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

  TWatchList& model_;
  QHBoxLayout* bottom_;  // the buttons below the list
};

class TFormWatch : public TFormWatchBase {
  Q_OBJECT
 public:
  TFormWatch(TWatchList& model, QWidget* parent = nullptr);

  // Adds EXPR (or gives the item with that very expression VALUE); selects it; shows the
  // window.
  void AddWatch(const std::string& expr, const std::string& value);
  // The watches of a loaded project, which the load put into the list with empty values:
  // shown as Add Watch shows them (the window shows when there is any).
  void WatchesLoaded();

  QToolButton* ButtonDelete;  // Delete Watch
  QToolButton* ButtonAdd;  // Add Watch
  QToolButton* ButtonInspect;  // Inspect

  void ButtonDeleteClick();  // Delete Watch

  std::function<void()> onAddWatch;  // the Evaluate window, modally
  std::function<void()> onWatchesChanged;
};

class TFormWatchStd : public TFormWatchBase {
  Q_OBJECT
 public:
  TFormWatchStd(TWatchList& model, QWidget* parent = nullptr);
};
