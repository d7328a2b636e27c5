#include "ide/help/pod_document.h"

#include <algorithm>
#include <string_view>

std::string TPodDocument::PlainText() const {
  std::string text;
  for (const TPodRun& run : Runs) text += run.Text;
  return text;
}

std::string StripPodCodes(std::string line) {
  static constexpr std::string_view kCodes[] = {"B<", "I<", "S<", "C<", "L<", "F<"};
  for (;;) {
    size_t at = std::string::npos;
    for (std::string_view code : kCodes)
      if ((at = line.find(code)) != std::string::npos) break;
    if (at == std::string::npos) return line;
    line.erase(at, 2);
    const size_t close = line.find('>', at);
    if (close != std::string::npos) line.erase(close, 1);
  }
}

TPodDocument PodFromLines(const std::vector<std::string>& lines) {
  TPodDocument doc;
  int32_t position = 0;
  bool inPod = false;
  for (const std::string& source : lines) {
    if (source.rfind("=head", 0) == 0) inPod = true;
    if (source.find("=cut") != std::string::npos) inPod = false;
    if (!inPod) continue;
    std::string line = StripPodCodes(source);
    TPodRun run;
    auto drop = [&line](size_t n) { line.erase(0, std::min(n, line.size())); };
    if (line.find("=head1") != std::string::npos) {
      drop(7);
      run.Size = 12;
      run.Bold = true;
      doc.Contents.push_back({line, position});
    } else if (line.find("=head2") != std::string::npos) {
      drop(7);
      run.Size = 10;
      run.Bold = true;
      doc.Contents.push_back({"    " + line, position});
    } else if (line.find("=item") != std::string::npos) {
      drop(6);
      run.Bold = true;
    }
    if (!line.empty() && line.front() == '=') continue;
    const char* end = line.size() <= 2                                            ? "\n\n"
                      : line.size() < 45 || line.front() == ' ' || line.front() == '\t' ? "\n"
                                                                                         : " ";
    run.Text = std::move(line);
    run.Text += end;
    position += static_cast<int32_t>(run.Text.size());
    doc.Runs.push_back(std::move(run));
  }
  doc.HasPod = !doc.Runs.empty();
  if (!doc.HasPod) doc.Runs.push_back({kNoPodText, 8, false});
  return doc;
}
