#pragma once
// The project of the main script: every value its project file (NAME.qmp, see
// ide/documents/project_file.h) holds, and where that file is. This record is the one place
// those values live; the run, the dialogs and the windows read and set them here, and a load
// or save takes the whole record.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cgi/generator/wizard_settings.h"

class TProfileFile;
struct TProjectSections;

inline constexpr const char* kChainNotSpecified = "<not specified>";
inline constexpr const char* kBrowserTestPathDefault = "*.htm";

// The project record. The sections that are lists of their own (the form fields, the mails, the
// watch expressions) have their owner beside it (TProjectSections): a load fills them and a
// save writes them with the rest; the record keeps no copy.
class TProject {
 public:
  // Where the record lives: the main script (empty when untitled; key `script`, read only
  // while it is empty) and its project file (empty after New). A load keeps both.
  std::string mainScriptPath;
  std::string filePath;

  std::string scriptArguments;  // key `args`
  std::string pathInfo;         // PATH_INFO of a run, key `pathinfo`
  std::string executionFolder;  // empty: the script's folder; key `exec_dir`
  std::string chainTo = kChainNotSpecified;  // text of EditChain
  int itype = 0;        // input mode: 0 form simulation, 1 batch standard input, 2 interactive;
                        // any other value is written as 0
  int brwstest = 0;     // test in the browser
  std::string brwtstPath = kBrowserTestPathDefault;
  std::vector<std::string> modules;  // the module list, in order
  TWizardSettings wizard;
  // Section `INPUTS`: the value a run last gave each form field, by field name, in file order
  // (the simulation panel starts from these).
  std::vector<std::pair<std::string, std::string>> inputs;

  // The saved value of field NAME (names match without case, as the file's keys do); nullopt
  // when none is saved.
  std::optional<std::string> SavedInput(std::string_view name) const;
  // A run's VALUES become the saved ones: each replaces the value saved under its name or is
  // added; the values of other fields stay. A value is kept as the file keeps it (cut to
  // kInputValueMax - 1 characters).
  void SetInputs(const std::vector<std::pair<std::string, std::string>>& values);

  // Whether "Go" of the chain may be pressed.
  bool ChainGoEnabled() const { return !chainTo.empty() && chainTo != kChainNotSpecified; }

  // Reads the project file at filePath into this record (the main script path only when it
  // is empty) and SECTIONS (fields, mails, watch expressions). A missing file, or an empty path, gives every default. A
  // file that cannot be read or is not text, or that belongs to another user (not root), also
  // gives the defaults; the answer is then the message to show (it names the file, and the
  // owner), else empty.
  std::string Load(TProjectSections& sections);

  // Writes the whole record back, in one write of the file, when filePath contains ".qmp"
  // (any case); otherwise nothing. False with ERROR set when the file or a mail's side file
  // could not be written (what was written by then stays; nothing else changes), or belongs
  // to another user (then nothing is written).
  bool Save(const TProjectSections& sections, std::string* error = nullptr) const;

  // Everything Save would write (the file's path, its text as written into an empty file,
  // the mail bodies): two equal images make the same project file.
  std::string Image(const TProjectSections& sections) const;

 private:
  void WriteTo(TProfileFile& file, const TProjectSections& sections) const;
};
