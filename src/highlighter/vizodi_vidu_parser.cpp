/*
 * Runs the parser component's life: construction, Reset, the list of attached editors, loading
 * from the stored form, and calls out to the options dialog and the custom parse handler.
 * AttachEditor hands an editor the shared settings; UpdateEditors asks each editor to take them up
 * again; DetachEditor and the destructor release them. While csLoading is set UpdateEditors does
 * nothing, and Loaded performs the update at the end of loading.
 */
#include "highlighter/vizodi_vidu_parser.h"

#include <algorithm>

#include "editor/control/parser_client.h"

TVizodiViduParser::TVizodiViduParser() : settings_(std::make_unique<TSM_Settings>()) {
  compressor_.StreamMode = true;
  compressor_.Method = TCompressor::cmLZRW1KH;
  // Puts tables, state stack, settings and lexer caches into their empty state before first use.
  Reset();
}

TVizodiViduParser::~TVizodiViduParser() {
  // Set first: Notification returns early on csDestroying, so teardown callbacks do not reach
  // DetachEditor.
  ComponentState |= csDestroying;
  // Editors that still use the component empty their slots; they hold no reference after.
  std::vector<TParserClient*> editors;
  // The swap empties editors_ before any callback, so a DetachEditor made from inside one finds
  // nothing to remove.
  editors.swap(editors_);
  for (TParserClient* editor : editors) {
    editor->LeaveParserSettings(*settings_);
    editor->ParserRemoved(this);
  }
}

void TVizodiViduParser::Reset() {
  // A new tables_ replaces the old one, so currentTable_ must be pointed at its start table again.
  tables_ = TParserTables();
  currentTable_ = &tables_.StartTable;
  bounded_ = busy_ = false;
  boundEnd_ = 0;
  stack_ = std::make_unique<TRTStack>();
  settings_->Reset();
  ForgetContexts();
  ForgetPlainChars();
}

void TVizodiViduParser::AttachEditor(TParserClient* control) {
  // Null and repeats are ignored, so each editor registers with the settings once.
  if (!control || std::find(editors_.begin(), editors_.end(), control) != editors_.end()) return;
  editors_.push_back(control);
  control->UseParserSettings(*settings_);
}

void TVizodiViduParser::DetachEditor(TParserClient* control) {
  auto it = std::find(editors_.begin(), editors_.end(), control);
  if (it == editors_.end()) return;
  editors_.erase(it);
  // Cleared so that a later ParseStream from this object is not taken as coming from an attached
  // editor.
  if (lastSender_ && lastSender_ == dynamic_cast<TObject*>(control)) lastSender_ = nullptr;
  control->LeaveParserSettings(*settings_);
}

void TVizodiViduParser::Notification(TObject* component, TOperation operation) {
  if (operation != opRemove || (ComponentState & csDestroying)) return;
  // A failed cast gives null, which DetachEditor finds nowhere in the list, so it returns without
  // change.
  DetachEditor(dynamic_cast<TParserClient*>(component));
}

void TVizodiViduParser::UpdateEditors() {
  if (ComponentState & csLoading) return;
  // A copy: an editor may detach itself while it takes up the settings.
  std::vector<TParserClient*> editors = editors_;
  for (TParserClient* editor : editors) {
    // Skips an editor that an earlier editor's callback detached.
    if (std::find(editors_.begin(), editors_.end(), editor) == editors_.end()) continue;
    try {
      editor->ParserSettingsChanged();
    } catch (const std::exception&) {
      // One editor's failure must not keep the others on the old settings.
    }
  }
}

void TVizodiViduParser::Loaded() {
  if (AutoScriptUpdate) CompileScript();
  UpdateEditors();
}

void TVizodiViduParser::LoadFromForm(TStream& property) {
  ComponentState |= csLoading | csReading;
  try {
    ReadParserData(property);
  } catch (...) {
    // On failure the flags are cleared too, or UpdateEditors would stay blocked; Loaded is not
    // reached.
    ComponentState &= ~uint32_t{csLoading | csReading};
    throw;
  }
  ComponentState &= ~uint32_t{csLoading | csReading};
  Loaded();
}

void TVizodiViduParser::Assign(const TObject& source) {
  auto* parser = dynamic_cast<const TVizodiViduParser*>(&source);
  if (!parser) throw EVizodiVidu(Format("Cannot assign a %s to %s", source.ClassName(), ClassName()));
  TMemoryStream stream;
  // Round trip through memory: the source writes its stored form and this component reads it back.
  parser->EmitToStream(stream);
  stream.SetPosition(0);
  SetFromStream(stream);
}

bool TVizodiViduParser::ModifySelectedProperties(TSM_PropPages pages) {
  if (OnModifyProperties) {
    OnModifyProperties(this);
    // Answers false even though the handler ran.
    return false;
  }
  // Without an OptionsDialog runner this is false, and neither editors nor registry change.
  bool accepted = OptionsDialog && OptionsDialog(*this, pages);
  if (accepted) {
    UpdateEditors();
    if (UseRegistry && !RegistryKey.empty()) StylesToRegistry();
  }
  return accepted;
}

bool TVizodiViduParser::CustomParse(int32_t parseID, TCustomEdStream& stream, int32_t& kLength, int32_t& kValue) {
  // While designing, the handler is never called and every custom parse declines.
  if (!OnCustomParse || (ComponentState & csDesigning)) return false;
  return OnCustomParse(this, parseID, stream, kLength, kValue);
}

bool TVizodiViduParser::CustomProceduresMissing() const {
  // True when the tables need custom procedures but CustomParse would decline every call.
  return tables_.UsesCustomProcedures && (!OnCustomParse || (ComponentState & csDesigning));
}
