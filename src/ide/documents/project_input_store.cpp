/*
 * Reads saved inputs from the project record; a write sets them in the record, then saves the
 * record whole through the callback.
 */
#include "ide/documents/project_input_store.h"

#include "ide/documents/project_file.h"
#include "platform/paths.h"

void TProjectInputStore::ReadSaved(const std::function<void(const TSavedInput&)>& read) {
  read([this](const std::string& name) { return project_.SavedInput(name); });
}

void TProjectInputStore::WriteSaved(const TFieldValues& values) {
  // A path without the project extension has no project file, so nothing is kept.
  if (!ContainsText(project_.filePath, kProjectExt)) return;
  project_.SetInputs(values);
  if (save_) save_();
}
