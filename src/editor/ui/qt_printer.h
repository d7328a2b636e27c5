#pragma once
// A QPrinter (a PDF file in tests) as the editor control's printer. The painter is scaled so
// that one unit is one pixel of the screen the control measures its fonts on: printed rows
// are laid out with the screen's metrics and come out at the font's size in points.
#include <QPainter>
#include <memory>

#include "editor/transfer/printer.h"
#include "editor/ui/qt_fonts.h"
#include "editor/ui/qt_render_surface.h"

class QPrinter;

class TQtPrinter : public TPrinter {
 public:
  explicit TQtPrinter(QPrinter& printer);
  ~TQtPrinter() override;
  TQtPrinter(const TQtPrinter&) = delete;
  TQtPrinter& operator=(const TQtPrinter&) = delete;

  // Raises Exception "Cannot start printing" when the printer cannot begin a job.
  void BeginDoc(const std::string& title) override;
  void EndDoc() override;
  void NewPage() override;
  int32_t PageNumber() const override { return page_; }
  TSize PageSize() const override;
  TRenderSurface& Canvas() override;

 private:
  double Scale() const;

  QPrinter& printer_;
  QPainter painter_;
  TQtFontCache fonts_;
  TGlyphImages glyphs_;
  std::unique_ptr<TQtRenderSurface> surface_;
  int32_t page_ = 0;
};
