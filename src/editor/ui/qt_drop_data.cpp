#include "editor/ui/qt_drop_data.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "platform/ui/cp1252.h"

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
  if (mime.hasHtml()) data.Html = ToCp1252(mime.html());
  if (mime.hasText()) data.Text = ToCp1252(mime.text());
  return data;
}

QMimeData* MimeFromSelection(const std::string& text) {
  auto* mime = new QMimeData;
  mime->setText(FromCp1252(text));
  return mime;
}
