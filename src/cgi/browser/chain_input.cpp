#include "cgi/browser/chain_input.h"

#include <fstream>

#include "cgi/browser/form_rewrite.h"
#include "cgi/generator/wizard_settings.h"
#include "platform/paths.h"
#include "platform/profile.h"

std::string ProjectPathBesideScript(const std::string& scriptPath) {
  return ChangeFileExt(scriptPath, ".qmp");
}

TChainResult WriteChainInput(const std::string& target, std::string_view outputText,
                             const TProjectPathFor& projectPathFor) {
  TChainResult r;
  r.chainInputPath = ExtractFilePath(target) + "chaininput.htm";
  r.projectPath = projectPathFor ? projectPathFor(target) : ProjectPathBesideScript(target);
  {
    std::ofstream out(r.chainInputPath, std::ios::binary | std::ios::trunc);
    std::string text = TextAfterContentType(outputText);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      r.error = "Cannot write " + r.chainInputPath + ".";
      return r;
    }
  }
  TProfileFile project(r.projectPath);
  project.BeginBatch();
  project.WriteString(kWizardSection, WizardFormKey().name, "");
  project.WriteInt("Settings", "brwstest", 0);
  if (!project.EndBatch()) r.error = "Cannot write " + r.projectPath + ".";
  return r;
}
