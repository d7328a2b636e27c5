/*
 * Turns Qt MIME data into the editor's drop data, and plain text into MIME data for a drag. Local
 * file URLs take precedence over HTML and text.
 */
#include "editor/ui/qt_drop_data.h"

#include <QMimeData>
#include <QUrl>

#include "platform/ui/text_codec.h"

TDropData DropDataFromMime(const QMimeData& mime) {
  TDropData data;
  if (mime.hasUrls()) {
    std::vector<std::string> files;
    for (const QUrl& url : mime.urls()) {
      // Remote URLs are skipped; when none are local, the drop falls through to HTML and text.
      if (!url.isLocalFile()) continue;
      files.push_back(EncodePath(url.toLocalFile()));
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
  // Only plain text is offered for the selection.
  mime->setText(DecodeText(text));
  return mime;
}
