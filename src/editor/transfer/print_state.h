#pragma once
// What printing (printing.cpp) keeps: the printer, the print rectangle and whether a print
// is running.
#include "editor/transfer/printer.h"
#include "editor/view/render_surface.h"

struct TPrintState {
  TPrinter* FPrinter = nullptr;  // not owned; null: printing does nothing
  TRect FPrintRect;
  bool FPrintRectIsDefault = true;
  bool FPrinting = false;
  bool FMonoPrint = true;  // MonoPrint: black on white
};
