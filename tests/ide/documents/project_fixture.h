#pragma once
// A project with the tables it fills, on an IDE state whose tabs hold no editors.
#include <array>
#include <memory>
#include <string>

#include "cgi/form/form_field_table.h"
#include "cgi/mail/email_rec.h"
#include "ide/documents/project_file.h"
#include "ide/state/ide_state.h"

class NoSheet : public ITabSheet {
 public:
  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& c) override { caption = c; }
  bool TabVisible() const override { return visible; }
  void SetTabVisible(bool v) override { visible = v; }
  IScriptEditor* Editor() const override { return nullptr; }
  void PlaceEditor(IScriptEditor*) override {}
  std::string caption;
  bool visible = false;
};

struct ProjectData {
  std::array<NoSheet, kMaxDocuments> sheetStore;
  std::array<ITabSheet*, kMaxDocuments> sheets{};
  std::unique_ptr<TIdeState> state;
  TFormFieldTable fields;
  TMailTable mails;
  TProject project;

  ProjectData() {
    for (size_t i = 0; i < sheets.size(); ++i) sheets[i] = &sheetStore[i];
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
