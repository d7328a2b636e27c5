#pragma once
// The persistable base of the editor pack: an object is copied through its own stream form.
#include "platform/stream.h"

class TSM_Base : public TObject {
 public:
  // Makes this object's contents equal to SOURCE's by saving SOURCE to a memory stream
  // and loading it here. A source that is not a TSM_Base raises EVizodiVidu
  // "Cannot assign a %s to %s" and leaves this object unchanged.
  virtual void Assign(const TObject& source);
  virtual void SaveToStream(TStream& stream) const;
  virtual void LoadFromStream(TStream& stream);

  const char* ClassName() const override { return "TSM_Base"; }
};
