/*
 * Drives a QPrinter through one document. BeginDoc starts the painter and scales it from printer
 * pixels to screen pixels, Canvas hands out a render surface over that painter, NewPage counts
 * pages, and EndDoc drops the surface before ending the painter.
 */
#include "editor/ui/qt_printer.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>

#include "platform/exceptions.h"
#include "platform/ui/text_codec.h"

TQtPrinter::TQtPrinter(QPrinter& printer) : printer_(printer) {}

TQtPrinter::~TQtPrinter() {
  if (painter_.isActive()) painter_.end();
}

// Printer dots per screen pixel: a 600 dpi printer and a 96 dpi screen give 6.25, and the surface
// then gets 1 / 6.25 as its font scale.
double TQtPrinter::Scale() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double screenDpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return printer_.resolution() / (screenDpi > 0 ? screenDpi : 96.0);
}

void TQtPrinter::BeginDoc(const std::string& title) {
  printer_.setDocName(DecodeText(title));
  if (!painter_.begin(&printer_)) throw Exception("Cannot start printing");
  painter_.scale(Scale(), Scale());
  surface_ = std::make_unique<TQtRenderSurface>(painter_, fonts_, glyphs_, 1.0 / Scale());
  page_ = 1;
}

void TQtPrinter::EndDoc() {
  surface_.reset();
  if (painter_.isActive()) painter_.end();
}

void TQtPrinter::NewPage() {
  if (!painter_.isActive()) return;
  printer_.newPage();
  ++page_;
}

TSize TQtPrinter::PageSize() const {
  const QRect paint = printer_.pageLayout().paintRectPixels(printer_.resolution());
  const double scale = Scale();
  // Dividing by the scale gives the printable area in screen pixels, the units the scaled painter
  // draws in.
  return {static_cast<int32_t>(paint.width() / scale), static_cast<int32_t>(paint.height() / scale)};
}

TRenderSurface& TQtPrinter::Canvas() {
  if (!surface_) throw Exception("Cannot start printing");
  return *surface_;
}
