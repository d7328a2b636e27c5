#pragma once
// The items of a watch window: each keeps its expression apart from the value shown beside
// it, so an expression holding "=" (`$x == 1`) stays what it is over any number of refreshes.
// One model serves the watch list ("$hgqm_swN" answers) and the standard variables
// ("$hgqm_wN", values kept on one line).
#include <string>
#include <string_view>
#include <vector>

struct TWatchItem {
  std::string expr;
  std::string value;
  // What the list shows: expr="value".
  std::string Text() const { return expr + "=\"" + value + "\""; }
};

class TWatchList {
 public:
  // PREFIX names the answers ("hgqm_sw" or "hgqm_w"); ONE_LINE replaces CR and LF of a value
  // by "\r" and "\n".
  TWatchList(std::string prefix, bool oneLine) : prefix_(std::move(prefix)), oneLine_(oneLine) {}

  // Replaces the value of the item whose expression equals EXPR, else appends an item;
  // returns its index.
  int AddWatch(const std::string& expr, const std::string& value);
  void SetWatchValue(int index, const std::string& value);
  void ClearWatchValues();
  // False when INDEX is past the last item; else its expression and result name ("$hgqm_sw0").
  bool GetWatch(int index, std::string& expr, std::string& name) const;
  void Delete(int index);
  void SetExpressions(const std::vector<std::string>& exprs);
  std::vector<std::string> Expressions() const;

  int Count() const { return static_cast<int>(items_.size()); }
  const TWatchItem& Item(int index) const { return items_[static_cast<size_t>(index)]; }
  std::vector<std::string> Texts() const;

  // One request item per watch (user expressions, compiled apart) or, with PLAIN, per
  // standard variable (our own texts, used as they stand).
  std::vector<std::string> RequestItems(bool plain) const;
  // Every item whose record is in ANSWER takes its value; answers whether one did.
  bool Refresh(std::string_view answer);

 private:
  std::string prefix_;
  bool oneLine_;
  std::vector<TWatchItem> items_;
};

// The standard variables in the order the window lists them: $_, $&, $`, $', $1 to $9.
std::vector<std::string> StandardVariables();
