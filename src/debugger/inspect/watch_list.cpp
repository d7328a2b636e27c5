#include "debugger/inspect/watch_list.h"

#include "debugger/inspect/debug_value.h"
#include "debugger/inspect/eval_request.h"

namespace {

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
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].expr == expr) {
      SetWatchValue(static_cast<int>(i), value);
      return static_cast<int>(i);
    }
  items_.push_back({expr, ""});
  SetWatchValue(Count() - 1, value);
  if (onExpressionsChanged) onExpressionsChanged();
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
  name = "$" + prefix_ + std::to_string(index);
  return true;
}

void TWatchList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  if (onExpressionsChanged) onExpressionsChanged();
}

void TWatchList::SetExpressions(const std::vector<std::string>& exprs) {
  items_.clear();
  for (const std::string& e : exprs) items_.push_back({e, ""});
  if (onExpressionsChanged) onExpressionsChanged();
}

std::vector<std::string> TWatchList::Expressions() const {
  std::vector<std::string> exprs;
  for (const TWatchItem& item : items_) exprs.push_back(item.expr);
  return exprs;
}

std::vector<std::string> TWatchList::Texts() const {
  std::vector<std::string> texts;
  for (const TWatchItem& item : items_) texts.push_back(item.Text());
  return texts;
}

std::vector<std::string> TWatchList::RequestItems(bool plain) const {
  std::vector<std::string> items;
  for (int i = 0; i < Count(); ++i) {
    const std::string name = prefix_ + std::to_string(i);
    const std::string& expr = items_[static_cast<size_t>(i)].expr;
    items.push_back(plain ? PlainItem(name, expr) : EvalItem(name, expr));
  }
  return items;
}

bool TWatchList::Refresh(std::string_view answer) {
  bool any = false;
  for (int i = 0; i < Count(); ++i) {
    std::string found;
    if (!FindDebugValue("$" + prefix_ + std::to_string(i), answer, lmEvaluation, false, found)) continue;
    SetWatchValue(i, found.substr(found.find('=') + 1));
    any = true;
  }
  return any;
}

std::vector<std::string> StandardVariables() {
  std::vector<std::string> vars = {"$_", "$&", "$`", "$'"};
  for (int i = 1; i <= 9; ++i) vars.push_back("$" + std::to_string(i));
  return vars;
}
