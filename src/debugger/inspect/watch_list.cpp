/*
 * Keeps the watch expressions, their last shown values, and the Perl request items that fetch
 * them. Each item's record name is prefix_ plus its index, so RequestItems and Refresh must see
 * the same item order. Adding or deleting between the request and the answer shifts which value
 * lands on which expression. Refresh reads the values back through FindDebugValue, and
 * SetWatchValue folds line breaks into escapes when oneLine_ is set.
 */
#include "debugger/inspect/watch_list.h"

#include <unordered_set>

#include "debugger/inspect/debug_value.h"
#include "debugger/inspect/eval_request.h"

namespace {

// A value "1\n2" becomes the text 1\n2 with a backslash, so a multi-line value shows on one row.
std::string OneLine(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

}  // namespace

int TWatchList::AddWatch(const std::string& expr, const std::string& value) {
  // An expression already listed is not added again; its value is updated and its index answered.
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].expr == expr) {
      SetWatchValue(static_cast<int>(i), value);
      return static_cast<int>(i);
    }
  items_.push_back({expr, ""});
  SetWatchValue(Count() - 1, value);
  return Count() - 1;
}

void TWatchList::SetWatchValue(int index, const std::string& value) {
  if (index < 0 || index >= Count()) return;
  items_[static_cast<size_t>(index)].value = oneLine_ ? OneLine(value) : value;
}

void TWatchList::ClearWatchValues() {
  for (TWatchItem& item : items_) item.value.clear();
}

bool TWatchList::GetWatch(int index, std::string& expr, std::string& name) const {
  if (index < 0 || index >= Count()) return false;
  expr = items_[static_cast<size_t>(index)].expr;
  // The name uses the current index, so it changes when an earlier item is deleted.
  name = "$" + prefix_ + std::to_string(index);
  return true;
}

void TWatchList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
}

void TWatchList::SetExpressions(const std::vector<std::string>& exprs) {
  items_.clear();
  items_.reserve(exprs.size());
  // An expression given twice is one item, as AddWatch makes it.
  std::unordered_set<std::string_view> seen;
  // The first occurrence is kept and the given order is preserved.
  for (const std::string& e : exprs)
    if (seen.insert(e).second) items_.push_back({e, ""});
}

std::vector<std::string> TWatchList::Expressions() const {
  std::vector<std::string> exprs;
  exprs.reserve(items_.size());
  for (const TWatchItem& item : items_) exprs.push_back(item.expr);
  return exprs;
}

std::vector<std::string> TWatchList::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(items_.size());
  for (const TWatchItem& item : items_) texts.push_back(item.Text());
  return texts;
}

std::vector<std::string> TWatchList::RequestItems(bool plain) const {
  std::vector<std::string> items;
  for (int i = 0; i < Count(); ++i) {
    const std::string name = prefix_ + std::to_string(i);
    const std::string& expr = items_[static_cast<size_t>(i)].expr;
    // Plain items put the expressions into the request as they stand; otherwise each one runs in
    // its own string eval.
    items.push_back(plain ? PlainItem(name, expr) : EvalItem(name, expr));
  }
  return items;
}

bool TWatchList::Refresh(std::string_view answer) {
  // One pass over the answer finds where each item's first record starts, so that a long
  // list costs what the answer holds, not the answer once per item.
  std::vector<size_t> starts(items_.size(), std::string_view::npos);
  const std::string key = ">" + prefix_;
  // The search steps on by one character, so a match that starts inside an earlier one is still
  // found.
  for (size_t at = answer.find(key); at != std::string_view::npos; at = answer.find(key, at + 1)) {
    size_t digits = at + key.size(), end = digits;
    size_t index = 0;
    // At most ten digits are read, and all of them count: with prefix "w", ">w12=" gives index 12,
    // not 1. ">w=" and ">w1x" are skipped.
    while (end < answer.size() && end - digits < 10 && answer[end] >= '0' && answer[end] <= '9')
      index = index * 10 + static_cast<size_t>(answer[end++] - '0');
    if (end == digits || end >= answer.size() || answer[end] != '=') continue;
    // Only the first record for each index is kept, and indexes past the list are ignored.
    if (index < starts.size() && starts[index] == std::string_view::npos) starts[index] = at;
  }
  bool any = false;
  for (int i = 0; i < Count(); ++i) {
    const size_t at = starts[static_cast<size_t>(i)];
    if (at == std::string_view::npos) continue;
    std::string found;
    if (!FindDebugValue("$" + prefix_ + std::to_string(i), answer.substr(at), lmEvaluation, false, found)) continue;
    // The found text is "$", the name, "=" and the value; the name holds no "=", so the first one
    // is the separator.
    SetWatchValue(i, found.substr(found.find('=') + 1));
    any = true;
  }
  // True when at least one item got a value; an item without a record keeps its old value.
  return any;
}

std::vector<std::string> StandardVariables() {
  // The match variables, followed by $1 to $9.
  std::vector<std::string> vars = {"$_", "$&", "$`", "$'"};
  for (int i = 1; i <= 9; ++i) vars.push_back("$" + std::to_string(i));
  return vars;
}
