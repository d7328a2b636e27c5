#pragma once
// The wizard's edit boxes as the tables hold them: texts in the stored code page, paths in the
// file system's encoding.
#include <QLineEdit>
#include <string>

#include "platform/ui/text_codec.h"

inline std::string Text(const QLineEdit* e) { return EncodeText(e->text()); }
inline void SetText(QLineEdit* e, const std::string& text) { e->setText(DecodeText(text)); }
inline std::string PathOf(const QLineEdit* e) { return EncodePath(e->text()); }
inline void SetPath(QLineEdit* e, const std::string& path) { e->setText(DecodePath(path)); }
