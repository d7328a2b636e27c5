/*
 * Assign copies through a memory stream, and the base save and load do nothing.
 */
#include "base/sm_base.h"

void TSM_Base::Assign(const TObject& source) {
  auto* persistable = dynamic_cast<const TSM_Base*>(&source);
  if (!persistable) throw EVizodiVidu(Format("Cannot assign a %s to %s", source.ClassName(), ClassName()));
  TMemoryStream stream;
  persistable->SaveToStream(stream);
  // Rewound so loading starts at the first saved byte.
  stream.SetPosition(0);
  LoadFromStream(stream);
}

void TSM_Base::SaveToStream(TStream&) const {}
void TSM_Base::LoadFromStream(TStream&) {}
