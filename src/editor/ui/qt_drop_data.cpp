#include "editor/ui/qt_drop_data.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "platform/ui/text_codec.h"

TDropData DropDataFromMime(const QMimeData& mime) {
  TDropData data;
  if (mime.hasUrls()) {
    std::vector<std::string> files;
    for (const QUrl& url : mime.urls()) {
      if (!url.isLocalFile()) continue;
      const QByteArray name = QFile::encodeName(url.toLocalFile());
      files.emplace_back(name.constData(), static_cast<size_t>(name.size()));
    }
    if (!files.empty()) {
      data.FileNames = std::move(files);
      return data;
    }
  }
  if (mime.hasHtml()) data.Html = EncodeText(mime.html());
  if (mime.hasText()) data.Text = EncodeText(mime.text());
  return data;
}

QMimeData* MimeFromSelection(const std::string& text) {
  auto* mime = new QMimeData;
  mime->setText(DecodeText(text));
  return mime;
}
