#pragma once
// The files through which the IDE and the debugger module of a running script talk, all in
// the debug folder of the installation folder. The IDE never holds them open between two
// looks; whole files that the other side reads (the breakpoint file, an evaluation request)
// are written under a temporary name and renamed, so that a reader never sees half a file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

extern const char* const kControlFileName;      // "qmcntr.qmt": one short code at offset 0
extern const char* const kPositionFileName;     // "qmpos.qmt": where the script stopped
extern const char* const kBreakpointFileName;   // "qmbrks.qmt": the breakpoints of all tabs
extern const char* const kRequestFileName;      // "qmevali.qmt": Perl text ending in 0x1A
extern const char* const kResultFileName;       // "qmevalo.qmt": the module's answer
extern const char* const kOutputFileName;       // "qm_out.qmt": the script's standard output
extern const char* const kErrorFileName;        // "qm_err.qmt": the script's standard error
extern const char* const kModuleFileName;       // "QM2DB.pm": the installed module
extern const char* const kTabsFileName;         // "qmtabs.qmt": the open tabs' files and copies
constexpr char kRequestEnd = '\x1A';            // ends the text of an evaluation request
constexpr size_t kPositionReadSize = 399;       // the most of the position file that is read

// The protocol files of one debug folder.
class TProtocolFiles {
 public:
  // FOLDER is the debug folder; a missing final "/" is added.
  explicit TProtocolFiles(std::string folder);

  const std::string& Folder() const { return folder_; }
  std::string Control() const { return folder_ + kControlFileName; }
  std::string Position() const { return folder_ + kPositionFileName; }
  std::string Breakpoints() const { return folder_ + kBreakpointFileName; }
  std::string Request() const { return folder_ + kRequestFileName; }
  std::string Result() const { return folder_ + kResultFileName; }
  std::string Output() const { return folder_ + kOutputFileName; }
  std::string Errors() const { return folder_ + kErrorFileName; }
  std::string Module() const { return folder_ + kModuleFileName; }
  std::string Tabs() const { return folder_ + kTabsFileName; }

 private:
  std::string folder_;
};

// Writes TEXT over the start of the open file FD (offset 0 on), all of it.
bool WriteFileHead(int fd, std::string_view text);

// Writes TEXT as the whole new content of PATH: under the hidden name ".NAME.tmp" beside
// it, synced, then renamed over it (WriteFileWhole, platform/atomic_file.h), so the module
// polling it reads the old file or the new one. False, with PATH untouched, when that fails.
bool WriteProtocolFile(const std::string& path, const std::string& text);

// The first MAX_BYTES of PATH (all of it when MAX_BYTES is 0); nothing when it cannot be
// opened (missing, or not a file that can be read without waiting).
std::optional<std::string> ReadProtocolFile(const std::string& path, size_t maxBytes = 0);

// Writes an evaluation request: TEXT followed by the end byte 0x1A.
bool WriteRequestFile(const TProtocolFiles& files, const std::string& text);

// At the first show of the main window: "-1" into the request file (in place when it exists,
// created otherwise) and into fresh position and result files, so that nothing is left from
// an earlier start; the control file's "-1" goes through the run's one writer. False when
// one of them could not be written.
bool ResetProtocolFiles(const TProtocolFiles& files);
