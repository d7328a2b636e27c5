// Form parser and generator scaling: ten times the input must cost at most sixteen times the
// time. Each case is timed at a base size and at ten times that size in the same run (best
// of several repetitions), and the ratio is reported. Exit status 1 when a ratio is too high.
// Linear work gives ten where both sizes meet the same caches, which is why the two inputs that
// once took the square of their size ("<" without ">", overlapping tags) start at 1 to 2 MB:
// with a 100 KB base the base stayed in a core's own cache and a build beside the benchmark
// slowed only the large size (ratios up to 23 for the same code). The form itself stays at 400
// and 4000 fields, as the field table holds at most 4000. Work that grows with the square of
// the input gives a hundred.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "bench_support.h"
#include "cgi/generator/cgi_generator.h"
#include "cgi/form/html_form_parser.h"

namespace {
constexpr double kMaxRatio = 16.0;

// A form of real-world shape with FIELDS fields, about 512 bytes per field.
std::string Form(int fields) {
  std::string html = "<html><head><title>Order</title></head><body>\n<form action=\"/cgi-bin/x.cgi\" method=post>\n";
  for (int i = 0; i < fields; ++i) {
    std::string n = std::to_string(i);
    std::string block;
    switch (i % 4) {
      case 0:
        block = "<p class=\"row\"><label for=\"f" + n + "\">Field " + n + "</label> <INPUT TYPE=\"text\" NAME=\"first-name." + n +
                "\" VALUE=\"Guest " + n + "\" size=30 maxlength=60></p>\n";
        break;
      case 1:
        block = "<p><select name='choice_" + n + "' multiple>\n<option value=a>Alpha\n<option selected>Beta\n<option value=\"c\">Gamma</select></p>\n";
        break;
      case 2:
        block = "<!-- notes for " + n + " --><textarea name=\"notes" + n + "\" rows=4 cols=40>Some text</textarea>\n";
        break;
      default:
        block = "<input type=checkbox name=\"opt" + n + "\" value=\"yes\" checked> <input type=radio name=\"r" + n +
                "\" value=1><input type=radio name=\"r" + n + "\" value=2>\n";
        break;
    }
    block.resize(std::max<size_t>(block.size(), 500), ' ');
    html += block + "\n";
  }
  return html + "<input type=submit name=go value=Send>\n</form></body></html>\n";
}

double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best time of each size, the two sizes taking turns so that a busy moment of the machine
// falls on both alike, over five seconds: a busy spell of a few seconds (a neighbour that
// shares the processor's caches slows the large size more than the small one) leaves quiet
// rounds to find.
bool Report(const char* what, size_t smallSize, size_t largeSize, const std::function<void()>& small,
            const std::function<void()>& large) {
  double a = 1e9, b = 1e9, total = 0;
  for (int round = 0; round < 500 && (round < 5 || total < 5.0); ++round) {
    double s = Seconds(small);
    double l = Seconds(large);
    a = std::min(a, s);
    b = std::min(b, l);
    total += s + l;
  }
  double ratio = b / a;
  bool ok = ratio <= kMaxRatio;
  std::printf("%-34s %9zu bytes %9.3f ms | %9zu bytes %9.3f ms | ratio %5.2f (limit %.0f) %s\n", what, smallSize,
              a * 1000, largeSize, b * 1000, ratio, kMaxRatio, ok ? "ok" : "TOO SLOW");
  return ok;
}

void Parse(const std::string& html) {
  TFormFieldTable table;
  ParseHtmlFormText(html, table);
}

void Generate(const std::string& html) {
  TFormFieldTable table;
  ParseHtmlFormText(html, table);
  for (int i = 0; i < table.Count(); i += 3) table.At(i).kind = vkNonBlank;
  TMailTable mails;
  TCgiWizardOptions o;
  o.parseMethod = pmCgiPm;
  o.writeLog = true;
  o.recordFormat = "$first_name_0\\t$datetime";
  GenerateCgiScript(o, table, mails, "");
}
}  // namespace

int main() {
  KeepFreedMemory();
  std::string small = Form(400), large = Form(4000);
  std::string ltSmall(1024 * 1024, '<'), ltLarge(10 * 1024 * 1024, '<');
  std::string tagSmall, tagLarge;  // "<input" tags that all run to one ">" far away
  for (int i = 0; i < 100000; ++i) tagSmall += "<input name=x" + std::to_string(i) + " ";
  for (int i = 0; i < 1000000; ++i) tagLarge += "<input name=x" + std::to_string(i) + " ";
  tagSmall += ">";
  tagLarge += ">";

  bool ok = true;
  ok &= Report("form, 400 vs 4000 fields", small.size(), large.size(), [&] { Parse(small); }, [&] { Parse(large); });
  ok &= Report("\"<\" without \">\"", ltSmall.size(), ltLarge.size(), [&] { Parse(ltSmall); }, [&] { Parse(ltLarge); });
  ok &= Report("overlapping unclosed input tags", tagSmall.size(), tagLarge.size(), [&] { Parse(tagSmall); },
               [&] { Parse(tagLarge); });
  ok &= Report("generate, 400 vs 4000 fields", small.size(), large.size(), [&] { Generate(small); },
               [&] { Generate(large); });
  return ok ? 0 : 1;
}
