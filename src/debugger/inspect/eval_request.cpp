#include "debugger/inspect/eval_request.h"

#include "base/perl_literal.h"

const char* const kAssignDoneRecord = ">hgqm_set=1\r\n";

namespace {

std::string Quoted(std::string_view text) { return "'" + PerlSingleQuoted(text) + "'"; }

std::string RecordHead(std::string_view name) { return "\">" + PerlDoubleQuoted(name) + "=\""; }

}  // namespace

std::string EvalItem(std::string_view name, std::string_view expr) {
  // "$@" is copied where it is read: a bare $@ in one long concatenation would show the
  // last error in every record.
  return RecordHead(name) + ".(eval(" + Quoted(expr) + ") // \"$@\").\"\\r\\n\"";
}

std::string PlainItem(std::string_view name, std::string_view expr) {
  return RecordHead(name) + "." + std::string(expr) + ".\"\\r\\n\"";
}

std::string DumpItem(std::string_view expr) {
  // The variable is reached through a string eval too, so a name that is not one (or does
  // not compile) prints perl's message instead of breaking the request.
  const bool hash = !expr.empty() && expr[0] == '%';
  std::string body = hash ? "my %qm_h = eval(" + Quoted(expr) + "); " : "my @qm_a = eval(" + Quoted(expr) + "); ";
  body += "print $::QMEVAL_H88 $@ if $@; ";
  if (hash)
    body += "foreach my $key (sort keys %qm_h) { my $value = $qm_h{$key} // ''; "
            "print $::QMEVAL_H88 \"{'$key'}: $value\\n\"; } ";
  else
    body += "foreach my $i (0..$#qm_a) { my $value = $qm_a[$i] // ''; "
            "print $::QMEVAL_H88 \"[$i]: $value\\n\"; } ";
  return "do { " + body + "'' }";
}

std::string DumperItem(std::string_view expr) {
  return "do { require Data::Dumper; my @qm_v = eval(" + Quoted(expr) +
         "); print $::QMEVAL_H88 ($@ ne '' ? $@ : Data::Dumper->Dump([@qm_v])); '' }";
}

std::string AssignItem(std::string_view expr, std::string_view value) {
  std::string assignment = std::string(expr) + " = " + Quoted(value) + "; 1";
  return "(eval(" + Quoted(assignment) + ") ? \">hgqm_set=1\\r\\n\" : $@)";
}

std::string JoinItems(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += ".";
    text += item;
  }
  return text;
}
