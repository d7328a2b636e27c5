// Files and clipboard benchmark (Release):
//  - loading and saving a 20 MB Perl file with LF line ends, against QScintilla in the same
//    run (QsciScintilla::read from the file, QsciScintilla::write through a QSaveFile, which
//    like our save writes a temporary file, flushes it to the disk and renames it), in
//    alternating rounds, best of seven; each save follows its own load, as a save after
//    editing does; QScintilla's second save in a round finds its buffer already in one piece;
//  - copying 1 MB of highlighted Perl as RTF, against copying it as plain text;
//  - printing 5,000 lines to a PDF file, against QsciPrinter printing them from QScintilla.
// Usage: editor_files_bench [megabytes]
#include <QApplication>
#include <QPrinter>
#include <QFile>
#include <QSaveFile>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/ui/qt_clipboard.h"
#include "editor/ui/qt_printer.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "platform/stream.h"

#ifdef QM_HAVE_QSCINTILLA
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>
#endif

namespace fs = std::filesystem;

namespace {
// Highlight bytes by character class, so that runs change as often as in highlighted Perl.
void Highlight(TCustomVizodiVidu& c) {
  std::vector<uint8_t> formats;
  for (const TLine* line = c.Document().FirstLine(); line; line = line->Next())
    for (int i = 0; i < line->Len; ++i) {
      const auto ch = static_cast<unsigned char>(line->Data()[i]);
      formats.push_back(std::isalpha(ch) ? 1 : std::isdigit(ch) ? 2 : std::isspace(ch) ? 0 : 3);
    }
  c.Perform(SM_SETFORMATS, 0, reinterpret_cast<intptr_t>(formats.data()));
  for (int f = 1; f <= 3; ++f) {
    TFormatEntry e;
    e.Style = f == 1 ? fsBold : 0;
    e.TextColor = RGB(40 * f, 0, 255 - 40 * f);
    e.InUse = 1;
    c.Settings().SetFormatEntry(static_cast<uint8_t>(f), e);
    c.Settings().SetMapEntry(static_cast<uint8_t>(f), static_cast<uint8_t>(f));
  }
}

void Report(const char* what, double ours, double theirs, const char* baseline) {
  std::printf("%-34s %9.1f ms   %-22s %9.1f ms   ratio %.2f\n", what, ours * 1e3, baseline, theirs * 1e3,
              ours / theirs);
}
}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
  const fs::path dir = fs::temp_directory_path() / ("qm-files-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string source = (dir / "in.pl").string();
  {
    const std::string text = PerlText(megabytes << 20);
    QFile f(QString::fromStdString(source));
    f.open(QIODevice::WriteOnly);
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  std::printf("%zu MB Perl file, LF line ends\n", megabytes);

  // Alternating rounds, best of each, so that both meet the disk in the same state.
  TCustomVizodiVidu ours;
  double load = 1e9, saveLf = 1e9, saveCrLf = 1e9;
  auto best = [](double& best, const std::function<void()>& work) { best = std::min(best, Best(1, work)); };
#ifdef QM_HAVE_QSCINTILLA
  QsciScintilla sci;
  sci.setUtf8(false);
  double sciLoad = 1e9, sciSave = 1e9, sciSaveAgain = 1e9;
  auto sciWrite = [&] {
    QSaveFile f(QString::fromStdString((dir / "sci.pl").string()));
    f.open(QIODevice::WriteOnly);
    sci.write(&f);
    f.commit();
  };
#endif
  for (int round = 0; round < 7; ++round) {
    best(load, [&] { ours.LoadFromFile(source); });
    ours.SetSaveFormat(TCustomVizodiVidu::sfUNIX);
    best(saveLf, [&] { ours.SaveToFile((dir / "ours-lf.pl").string()); });
    ours.SetSaveFormat(TCustomVizodiVidu::sfTEXT);
    best(saveCrLf, [&] { ours.SaveToFile((dir / "ours-crlf.pl").string()); });
#ifdef QM_HAVE_QSCINTILLA
    best(sciLoad, [&] {
      QFile f(QString::fromStdString(source));
      f.open(QIODevice::ReadOnly);
      sci.read(&f);
    });
    best(sciSave, sciWrite);
    best(sciSaveAgain, sciWrite);  // with its buffer already in one piece
#endif
  }
#ifdef QM_HAVE_QSCINTILLA
  Report("load", load, sciLoad, "QScintilla read");
  Report("save, LF line ends", saveLf, sciSave, "QScintilla write");
  Report("save, CR LF line ends", saveCrLf, sciSave, "QScintilla write");
  Report("save, LF line ends", saveLf, sciSaveAgain, "QScintilla write again");
#else
  std::printf("load %.1f ms, save LF %.1f ms, save CR LF %.1f ms (QScintilla not found)\n", load * 1e3,
              saveLf * 1e3, saveCrLf * 1e3);
#endif

  TCustomVizodiVidu copy;
  TMemoryClipboard clipboard;
  copy.SetClipboard(&clipboard);
  copy.LoadText(PerlText(1 << 20));
  Highlight(copy);
  copy.SelectAll();
  copy.SetClipCopyFormats(TCustomVizodiVidu::smRTF);
  const double rtf = Best(10, [&] { copy.CopyToClipboard(); });
  copy.SetClipCopyFormats(TCustomVizodiVidu::smTEXT);
  const double text = Best(10, [&] { copy.CopyToClipboard(); });
  Report("copy 1 MB as RTF", rtf, text, "copy as plain text");
  copy.SetClipCopyFormats(TCustomVizodiVidu::smTEXT | TCustomVizodiVidu::smRTF);
  copy.SetClipboard(&DesktopClipboard());
  const double both = Best(10, [&] { copy.CopyToClipboard(); });
  std::printf("%-34s %9.1f ms\n", "copy 1 MB to the desktop clipboard", both * 1e3);
  // Printing: 5,000 lines of Perl, the same font, to PDF.
  std::string lines;
  {
    const std::string perl = PerlText(1 << 20);
    size_t at = 0;
    for (int i = 0; i < 5000 && at < perl.size(); ++i) {
      const size_t end = perl.find('\n', at);
      lines.append(perl, at, end - at + 1);
      at = end + 1;
    }
  }
  auto pdf = [&](const char* name) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString((dir / name).string()));
    return printer;
  };
  TVizodiViduWidget widget;
  widget.show();
  TVizodiVidu& printed = widget.Control();
  printed.LoadText(lines);
  const double print = Best(3, [&] {
    auto qprinter = pdf("ours.pdf");
    TQtPrinter printer(*qprinter);
    printed.SetPrinter(&printer);
    printed.Print();
    printed.SetPrinter(nullptr);
  });
#ifdef QM_HAVE_QSCINTILLA
  QsciScintilla sciPrinted;
  sciPrinted.setUtf8(false);
  sciPrinted.setText(QString::fromLatin1(lines.data(), static_cast<qsizetype>(lines.size())));
  sciPrinted.setFont(QFont("Courier New", 10));
  const double sciPrint = Best(3, [&] {
    QsciPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir / "sci.pdf").string()));
    printer.printRange(&sciPrinted);
  });
  Report("print 5,000 lines to PDF", print, sciPrint, "QsciPrinter");
#else
  std::printf("%-34s %9.1f ms\n", "print 5,000 lines to PDF", print * 1e3);
#endif
  fs::remove_all(dir);
  return 0;
}
