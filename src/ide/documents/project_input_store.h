#pragma once
// The form's saved values (TFormInputs' store) as the project record holds them: the
// simulation panel reads them from the record, and a run's values go into the record, which
// is then saved whole, so that no write of the project file passes the record by.
#include <functional>

#include "cgi/simulation/form_inputs.h"

class TProject;

class TProjectInputStore : public IFormInputStore {
 public:
  // PROJECT: the main script's record. SAVE writes it whole (a failure is the next save's
  // to report).
  TProjectInputStore(TProject& project, std::function<void()> save) : project_(project), save_(std::move(save)) {}

  void ReadSaved(const std::function<void(const TSavedInput&)>& read) override;
  // Nothing is kept for a script without a project file (an untitled one).
  void WriteSaved(const TFieldValues& values) override;

 private:
  TProject& project_;
  std::function<void()> save_;
};
