#pragma once
// Keeps an editor's modified state around a change of its marks, whatever way it ends: marks
// are no change of the text.
#include "editor/ui/vizodi_vidu_widget.h"

class TKeepModified {
 public:
  explicit TKeepModified(TVizodiVidu& c) : c_(c), modified_(c.GetModified()) {}
  ~TKeepModified() {
    if (c_.GetModified() != modified_) c_.SetModified(modified_);
  }
  TKeepModified(const TKeepModified&) = delete;
  TKeepModified& operator=(const TKeepModified&) = delete;

 private:
  TVizodiVidu& c_;
  bool modified_;
};
