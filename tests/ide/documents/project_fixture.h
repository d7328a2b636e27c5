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
  std::array<ITabSheet*, kMaxDocuments> sheets{};
  std::unique_ptr<TIdeState> state;
  TFormFieldTable fields;
  TMailTable mails;
  TProject project;

  ProjectData() {
    for (size_t i = 0; i < sheets.size(); ++i) {
      sheetStore[i].visible = false;
      sheets[i] = &sheetStore[i];
    }
    state = std::make_unique<TIdeState>(sheets);
  }
  std::string Load(const std::string& path) {
    state->projectFilePath = path;
    return project.Load(*state, fields, mails);
  }
  bool Save(const std::string& path) {
    state->projectFilePath = path;
    return project.Save(*state, fields, mails);
  }
};
