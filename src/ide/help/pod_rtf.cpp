/*
 * Builds RTF run by run, emitting bold and size codes only when a run's style differs from the one
 * before it, and turns each "\n" into \par. Saving writes through ReplaceFileFrom and rewraps any
 * platform error so that it names the user's chosen path.
 */
#include "ide/help/pod_rtf.h"

#include "editor/transfer/rtf_escape.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

std::string PodToRtf(const TPodDocument& doc) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n";
  // -1 matches no run's size, so the first run always emits its formatting.
  int size = -1;
  bool bold = false;
  for (const TPodRun& run : doc.Runs) {
    if (run.Size != size || run.Bold != bold) {
      size = run.Size;
      bold = run.Bold;
      out += bold ? "\\b" : "\\b0";
      // RTF's \fs counts half-points: an 8-point run writes \fs16.
      out += "\\fs" + std::to_string(size * 2) + ' ';
    }
    for (size_t from = 0;;) {
      const size_t lf = run.Text.find('\n', from);
      AppendRtfEscaped(out, std::string_view(run.Text).substr(from, lf == std::string::npos ? std::string::npos : lf - from));
      if (lf == std::string::npos) break;
      out += "\\par\r\n";
      from = lf + 1;
    }
  }
  out += "}\r\n";
  return out;
}

void SavePodRtf(const TPodDocument& doc, const std::string& path) {
  const std::string rtf = PodToRtf(doc);
  try {
    ReplaceFileFrom(path, [&rtf](TStream& stream) { stream.WriteBuffer(rtf); });
  } catch (const Exception& e) {
    // The platform names its temporary; the user chose the target.
    throw EFCreateError("Cannot save \"" + path + "\": " + e.Message());
  }
}
