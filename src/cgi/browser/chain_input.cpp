#include "cgi/browser/chain_input.h"

#include "cgi/browser/form_rewrite.h"
#include "cgi/generator/wizard_settings.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/stream.h"

std::string ProjectPathBesideScript(const std::string& scriptPath) {
  return ChangeFileExt(scriptPath, ".qmp");
}

TChainResult WriteChainInput(const std::string& target, std::string_view outputText,
                             const TProjectPathFor& projectPathFor) {
  TChainResult r;
  r.chainInputPath = ExtractFilePath(target) + "chaininput.htm";
  r.projectPath = projectPathFor ? projectPathFor(target) : ProjectPathBesideScript(target);
  // What is written for the script has no more access than the script.
  const unsigned access = AccessOf(target);
  try {
    const std::string text = TextAfterContentType(outputText);
    ReplaceFileFrom(r.chainInputPath, [&](TStream& s) { s.WriteBuffer(text); }, access);
  } catch (const std::exception&) {
    r.error = "Cannot write " + r.chainInputPath + ".";
    return r;
  }
  TProfileFile project(r.projectPath, access);
  project.BeginBatch();
  project.WriteString(kWizardSection, WizardFormKey().name, "");
  project.WriteInt("Settings", "brwstest", 0);
  if (!project.EndBatch()) r.error = "Cannot write " + r.projectPath + ".";
  return r;
}
