#pragma once
// The printer as the editor control sees it: a print job of pages with a canvas in the same
// units as the screen's pixels (the view layer scales its page device to that), so the
// control's screen metrics lay out printed rows as well.
#include <cstdint>
#include <string>

#include "editor/view/render_surface.h"

class TPrinter {
 public:
  virtual ~TPrinter() = default;
  // Starts a job titled TITLE on its first page.
  virtual void BeginDoc(const std::string& title) = 0;
  virtual void EndDoc() = 0;
  virtual void NewPage() = 0;
  // The number of the page being printed, from 1.
  virtual int32_t PageNumber() const = 0;
  // The page's printable size.
  virtual TSize PageSize() const = 0;
  // Where the job draws; valid between BeginDoc and EndDoc.
  virtual TRenderSurface& Canvas() = 0;
};
