/*
 * Lets a dialog edit a copy of the parser's settings. The constructor swaps in the copy and takes
 * the parser's editor list, and the destructor undoes both. Accept, called before destruction,
 * writes the copy into the original.
 */
#include "highlighter/options/working_settings_scope.h"

#include "editor/control/parser_client.h"
#include "highlighter/vizodi_vidu_parser.h"

TWorkingSettingsScope::TWorkingSettingsScope(TVizodiViduParser& parser) : parser_(parser) {
  auto copy = std::make_unique<TSM_Settings>();
  copy->Assign(*parser.settings_);
  copy->GutterFont = parser.settings_->GutterFont;
  copy->Resources = parser.settings_->Resources;
  original_ = std::move(parser.settings_);
  parser.settings_ = std::move(copy);
  editors_.swap(parser.editors_);
  parser.servingCopy_ = true;
}

TWorkingSettingsScope::~TWorkingSettingsScope() {
  parser_.servingCopy_ = false;
  // Editors still attached to the copy (a preview the dialog did not detach) leave it first.
  std::vector<TParserClient*> previews = parser_.editors_;
  for (TParserClient* preview : previews) {
    parser_.DetachEditor(preview);
    preview->ParserRemoved(&parser_);
  }
  parser_.settings_ = std::move(original_);
  parser_.editors_.swap(editors_);
  // Resources are rebuilt when they are in use, since Accept frees the original's resources before
  // copying into it.
  if (parser_.settings_->ResourceUsers > 0) parser_.settings_->MakeResources();
}

TSM_Settings& TWorkingSettingsScope::Working() { return *parser_.settings_; }

void TWorkingSettingsScope::Accept() {
  original_->FreeResources();
  original_->Assign(*parser_.settings_);
}
