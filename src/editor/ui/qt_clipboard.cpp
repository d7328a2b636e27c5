/*
 * Puts the editor's clipboard formats on a Qt clipboard and reads them back. Text and HTML pass
 * through the text codec between the program's byte strings and QString. RTF is carried as raw
 * bytes under the text/rtf MIME type. Each call uses the clipboard given at construction or, when
 * none was given, the application's.
 */
#include "editor/ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/ui/text_codec.h"

namespace {
const QString kRtf = QStringLiteral("text/rtf");
}  // namespace

QClipboard* TQtClipboard::Board() const { return clipboard_ ? clipboard_ : QGuiApplication::clipboard(); }

void TQtClipboard::SetContents(const std::vector<std::pair<TClipFormat, std::string>>& formats) {
  // Allocated with new and never deleted here, because setMimeData below hands it to Qt.
  auto* data = new QMimeData;
  for (const auto& [format, bytes] : formats) {
    switch (format) {
      // A format listed more than once replaces the earlier entry of that kind.
      case TClipFormat::cfText: data->setText(DecodeText(bytes)); break;
      case TClipFormat::cfRichText: data->setData(kRtf, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))); break;
      case TClipFormat::cfHTML: data->setHtml(DecodeText(bytes)); break;
    }
  }
  Board()->setMimeData(data);  // the clipboard takes it over
}

bool TQtClipboard::HasFormat(TClipFormat format) const {
  const QMimeData* data = Board()->mimeData();
  // A clipboard with no MIME data has no format at all.
  if (!data) return false;
  switch (format) {
    case TClipFormat::cfText: return data->hasText();
    case TClipFormat::cfRichText: return data->hasFormat(kRtf);
    case TClipFormat::cfHTML: return data->hasHtml();
  }
  // Reached only for a value outside the three cases.
  return false;
}

std::optional<std::string> TQtClipboard::GetFormat(TClipFormat format) const {
  // An absent format gives nullopt before the data is converted.
  if (!HasFormat(format)) return std::nullopt;
  const QMimeData* data = Board()->mimeData();
  switch (format) {
    case TClipFormat::cfText: return EncodeText(data->text());
    case TClipFormat::cfRichText: {
      const QByteArray bytes = data->data(kRtf);
      return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    case TClipFormat::cfHTML: return EncodeText(data->html());
  }
  return std::nullopt;
}

TClipboard& DesktopClipboard() {
  // Created on first call and shared by every later caller.
  static TQtClipboard clipboard;
  return clipboard;
}
