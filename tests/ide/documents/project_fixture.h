#pragma once
// A project with the tables it fills, on an IDE state whose tabs hold no editors.
#include <array>
#include <memory>
#include <string>

#include "cgi/form/form_field_table.h"
#include "cgi/mail/email_rec.h"
#include "ide/documents/project_file.h"
#include "ide/state/ide_state.h"
#include "support/fake_tab_sheet.h"

struct ProjectData {
  std::array<TFakeTabSheet, kMaxDocuments> sheetStore;  // tabs that hold no editors
  std::array<ITabSheet*, kMaxDocuments> sheets = HiddenSheets(sheetStore);
  std::unique_ptr<TIdeState> state = std::make_unique<TIdeState>(sheets);
  TProject& project = state->project;
  // The sections beside the record, which the state owns.
  TFormFieldTable& fields = state->sections.fields;
  TMailTable& mails = state->sections.mails;
  TWatchList& watches = state->sections.watches;

  ProjectData() = default;
  ProjectData(const ProjectData&) = delete;
  ProjectData& operator=(const ProjectData&) = delete;

  std::string Load(const std::string& path) {
    project.filePath = path;
    return project.Load(state->sections);
  }
  bool Save(const std::string& path) {
    project.filePath = path;
    return project.Save(state->sections);
  }

 private:
  static std::array<ITabSheet*, kMaxDocuments> HiddenSheets(std::array<TFakeTabSheet, kMaxDocuments>& store) {
    std::array<ITabSheet*, kMaxDocuments> sheets{};
    for (size_t i = 0; i < sheets.size(); ++i) {
      store[i].visible = false;
      sheets[i] = &store[i];
    }
    return sheets;
  }
};
