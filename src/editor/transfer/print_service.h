#pragma once
// The control's printing (printing.cpp): the printer, the print rectangle and the jobs that
// print the whole text or the selection, into a job of their own or the caller's, and one page
// on any canvas. The control owns one and forwards its published methods to it; the rows are
// laid out with the control's screen metrics, reached through its methods.
#include <cstdint>

#include "editor/transfer/print_state.h"
#include "editor/transfer/printer.h"
#include "editor/view/render_surface.h"

class TCustomVizodiVidu;

class TPrintService {
 public:
  explicit TPrintService(TCustomVizodiVidu& control) : c_(control) {}
  TPrintService(const TPrintService&) = delete;
  TPrintService& operator=(const TPrintService&) = delete;

  // The printer the jobs print on (not owned; null: printing does nothing).
  void SetPrinter(TPrinter* printer) { s_.FPrinter = printer; }
  TPrinter* Printer() const { return s_.FPrinter; }
  // Whether a print or a page rendering is running: the screen is then left alone.
  bool Printing() const { return s_.FPrinting; }
  bool MonoPrint() const { return s_.FMonoPrint; }
  void SetMonoPrint(bool value) { s_.FMonoPrint = value; }
  void SetPrintRect(const TRect& rect);
  void FetchPrintRect();
  // The whole text, or the rows of the selection (SELECTION), as a job of their own.
  void Print(bool selection);
  // The same into the job the caller has begun, from height Y of its page (negative: on a new
  // page); Y comes back as the height below the last printed row.
  void PrintInline(int32_t& y, bool selection);
  // Draws page PAGENO (from 1) into RECT of CANVAS; answers whether the text is not empty and
  // more pages follow.
  bool RenderPage(TRenderSurface& canvas, const TRect& rect, int32_t pageNo);

 private:
  // Prints DATA's rows (the control's render record) in a job of their own with OWNJOB, and
  // gives the screen back.
  template <class TData>
  void Run(TData& data, bool ownJob);

  // The editor's tests look inside through TControlParts::Print.
  friend class TControlParts;

  TCustomVizodiVidu& c_;
  TPrintState s_;
};
