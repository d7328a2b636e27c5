#pragma once
// The form field table: one validate_rec per field name of the HTML form, in the order in
// which the fields were added. The form parser fills it, the project load rebuilds it, and
// the wizard, the generator, the simulation and the mail dialog read it.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cgi/form/validate_rec.h"

// True for the names of the generated script's own variables ($query, $mail_prog, ...) and
// for $_, which no field may take as its Perl name.
bool IsScriptVariable(std::string_view perlName);

class TFormFieldTable {
 public:
  static constexpr int kMaxFields = 4000;
  // A record's options stop growing at this size; a form cannot make the table huge.
  static constexpr size_t kMaxOptionsText = 1 << 20;

  TFormFieldTable() = default;
  TFormFieldTable(const TFormFieldTable&) = delete;
  TFormFieldTable& operator=(const TFormFieldTable&) = delete;

  int Count() const { return static_cast<int>(records_.size()); }
  // perlName and fieldName are the table's keys: change them only through the table.
  validate_rec& At(int i) { return *records_.at(static_cast<size_t>(i)); }
  const validate_rec& At(int i) const { return *records_.at(static_cast<size_t>(i)); }

  // Adds the occurrence of a field or merges it into the record of the same HTML name.
  // NAME is "$" + the HTML name; on return it holds the record's perlName (unchanged when
  // the field was refused). Returns 0 when the field merged, 1 when a record was added or
  // the table was full (then tableFull is set and nothing changes).
  int AddFormField(std::string& name, int type, std::string_view value, int selected, int buttonKind);

  // Index of the record whose perlName is PERLNAME exactly, or -1.
  int FindFormField(std::string_view perlName) const;
  // Index of the record whose fieldName is FIELDNAME exactly, or -1.
  int FindFieldName(std::string_view fieldName) const;

  // Appends a record made elsewhere (the project load). Its perlName is made unique among the
  // records and distinct from the script's variables first. Returns its index, or -1 when
  // the table is full (the record is dropped).
  int Append(std::unique_ptr<validate_rec> record);
  // Frees every record.
  void Clear();

  // The start of a parse: clears tableFull, marks every record gone (type ftGone), and
  // starts a new round, so that each record starts afresh at its first occurrence.
  void BeginParse();

  // Changes whenever the table is emptied or a parse starts, so that a window that remembers
  // a field by name can tell that the record it meant may be gone or be another field's.
  unsigned Generation() const { return generation_; }

  // PERLNAME itself when no record has it and it is not a script variable; otherwise the
  // first of PERLNAME_2, PERLNAME_3, ... that is free.
  std::string UniquePerlName(const std::string& perlName);

  int lastFieldIndex = -1;  // the record AddFormField last added or merged
  bool tableFull = false;   // AddFormField refused a field since the last BeginParse

 private:
  int Insert(std::unique_ptr<validate_rec> record, unsigned round);
  void Merge(int index, int type, std::string_view value, int selected, int buttonKind);

  std::vector<std::unique_ptr<validate_rec>> records_;
  std::vector<unsigned> metInRound_;  // the parse round in which each record was last met
  unsigned round_ = 1;  // records from Append count as not met in any round
  unsigned generation_ = 0;
  std::unordered_map<std::string, int> byFieldName_;
  std::unordered_map<std::string, int> byPerlName_;
  std::unordered_map<std::string, int> nextSuffix_;  // next number to try after a clash
};
