/*
 * Implements the Lines adapter by sending the control its own edit messages. Rows are read through
 * EM_GETLINE and EM_LINEINDEX, and the whole text through WM_GETTEXT. Row edits select a character
 * range with EM_SETSEL and then replace it with EM_REPLACESEL. The store's row and character
 * counts bound the offsets. BeginUpdate and EndUpdate nest through a counter that switches redraw
 * off at the first call and back on, with a repaint, at the last.
 */
#include "editor/control/lines_adapter.h"

#include <cstring>

#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "platform/stream.h"

namespace {
intptr_t Send(TCustomVizodiVidu* c, uint32_t msg, intptr_t wParam, intptr_t lParam = 0) {
  return c->Perform(msg, static_cast<uintptr_t>(wParam), lParam);
}
}  // namespace

int32_t TVizodiViduStrings::GetCount() const {
  auto count = static_cast<int32_t>(Send(control_, EM_GETLINECOUNT, 0));
  // EM_GETLINECOUNT reports one row even for an empty text, so an empty text counts as no rows.
  return count == 1 && control_->GetTextLen() == 0 ? 0 : count;
}

std::string TVizodiViduStrings::Get(int32_t i) const {
  // A segment holds at most 2047 characters, so one 4096-byte buffer always takes a row.
  char buffer[4096];
  // EM_GETLINE reads the buffer's capacity from its first two bytes and answers how many
  // characters it copied.
  uint16_t size = sizeof buffer - 1;
  std::memcpy(buffer, &size, sizeof size);
  auto n = static_cast<int32_t>(Send(control_, EM_GETLINE, i, reinterpret_cast<intptr_t>(buffer)));
  return std::string(buffer, static_cast<size_t>(n));
}

void TVizodiViduStrings::Replace(int32_t start, int32_t end, std::string_view text) {
  Send(control_, EM_SETSEL, start, end);
  // EM_REPLACESEL here takes the address of the string_view itself, not a character pointer.
  Send(control_, EM_REPLACESEL, 0, reinterpret_cast<intptr_t>(&text));
}

void TVizodiViduStrings::Put(int32_t i, std::string_view text) {
  auto start = static_cast<int32_t>(Send(control_, EM_LINEINDEX, i));
  // The check comes after EM_LINEINDEX, so a negative row or one past the last changes nothing.
  if (start < 0 || i < 0 || i >= TControlParts::Store(*control_)->NumLines) return;
  Replace(start, start + static_cast<int32_t>(Send(control_, EM_LINELENGTH, start)), text);
}

void TVizodiViduStrings::Insert(int32_t i, std::string_view text) {
  auto start = static_cast<int32_t>(Send(control_, EM_LINEINDEX, i));
  std::string row(text);
  // When there is no offset for the row, it goes at the text's end after a CR that starts it.
  if (start < 0 || i < 0) {
    start = control_->GetTextLen();
    row.insert(0, "\r");
  } else if (start >= TControlParts::Store(*control_)->NumChars && TControlParts::Store(*control_)->NumChars > 0 &&
             !TControlParts::Store(*control_)->LastLine()->EndsWithCR()) {
    // A row appended to a text without final line break starts a row of its own.
    row.insert(0, "\r");
  }
  row += "\r\n";
  Replace(start, start, row);
}

void TVizodiViduStrings::Add(std::string_view text) { Insert(GetCount(), text); }

void TVizodiViduStrings::Delete(int32_t i) {
  if (i < 0 || i >= TControlParts::Store(*control_)->NumLines) return;
  auto start = static_cast<int32_t>(Send(control_, EM_LINEINDEX, i));
  auto end = static_cast<int32_t>(Send(control_, EM_LINEINDEX, i + 1));
  // When the next row gives no offset past this one, as for the last row, this row's own length
  // bounds the deletion.
  if (end <= start) end = start + static_cast<int32_t>(Send(control_, EM_LINELENGTH, start));
  Replace(start, end, {});
}

void TVizodiViduStrings::Clear() { control_->Clear(); }

void TVizodiViduStrings::BeginUpdate() {
  // Only the first of nested calls turns redraw off.
  if (updateCount_++ == 0) Send(control_, WM_SETREDRAW, 0);
}

void TVizodiViduStrings::EndUpdate() {
  // An unmatched EndUpdate changes nothing, and only the last nested one turns redraw on and
  // repaints.
  if (updateCount_ == 0 || --updateCount_ > 0) return;
  Send(control_, WM_SETREDRAW, 1);
  control_->Invalidate();
}

std::string TVizodiViduStrings::GetTextStr() const {
  // The extra byte leaves room for the terminating null, and the string is then cut to the count
  // WM_GETTEXT answers.
  std::string text(static_cast<size_t>(Send(control_, WM_GETTEXTLENGTH, 0)) + 1, '\0');
  auto n = Send(control_, WM_GETTEXT, static_cast<intptr_t>(text.size()), reinterpret_cast<intptr_t>(text.data()));
  text.resize(static_cast<size_t>(n));
  return text;
}

void TVizodiViduStrings::SetTextStr(std::string_view text) {
  std::string crlf;
  crlf.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      crlf += "\r\n";
      // Each CR, LF, CR LF or LF CR becomes one CR LF; for example, "a\nb\r\rc" becomes
      // "a\r\nb\r\n\r\nc".
      if (i + 1 < text.size() && text[i + 1] == (ch == '\r' ? '\n' : '\r')) ++i;
    } else {
      crlf += ch;
    }
  }
  // Unchanged text sends nothing and reports no change, and the length is compared before the full
  // text is fetched.
  if (static_cast<int32_t>(crlf.size()) == control_->GetTextLen() && crlf == GetTextStr()) return;
  Send(control_, WM_SETTEXT, 0, reinterpret_cast<intptr_t>(crlf.c_str()));
  TControlParts::Model(*control_).AddChangeReasons(smrcTEXT);
  control_->DoChange();
}

void TVizodiViduStrings::AddStrings(const std::vector<std::string>& strings) {
  std::string text;
  // Each string gets a CR LF, so all the rows load as one text.
  for (const std::string& s : strings) (text += s) += "\r\n";
  control_->LoadText(text);
}

void TVizodiViduStrings::Assign(const std::vector<std::string>& strings) {
  BeginUpdate();
  Clear();
  AddStrings(strings);
  EndUpdate();
}

void TVizodiViduStrings::LoadFromStream(TStream& stream) { control_->LoadFromStream(stream); }
