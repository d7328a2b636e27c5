#pragma once
// The items of an evaluation request: Perl text that the debugger module evaluates in the
// script's scope, items joined by ".". Every text put into a Perl literal is escaped for it,
// and a user's expression reaches perl only as the text of a string eval, so one broken
// expression spoils only its own record and a value is never run as Perl.
#include <string>
#include <string_view>
#include <vector>

enum TEvalKind : int {
  ekWatch = 0,          // watch refresh or value hint
  ekEvaluate = 1,       // the Evaluate window
  ekEvaluateWatch = 2,  // evaluate, then add a watch
  ekDumpList = 77,      // an array or hash, element by element
  ekDumper = 78,        // Data::Dumper
  ekAssign = 99,        // Set New Value
};

// The record an assignment answers with when it succeeded.
extern const char* const kAssignDoneRecord;  // ">hgqm_set=1\r\n"

// A record ">NAME=" + the value of EXPR + CR LF. EXPR is compiled on its own; when it does
// not compile or dies, the record holds perl's message.
std::string EvalItem(std::string_view name, std::string_view expr);
// The same for one of our own fixed expressions (the standard variables), used as it stands.
std::string PlainItem(std::string_view name, std::string_view expr);
// Kind 77: "{'key'}: value" lines for a hash ("%h"), "[i]: value" lines for an array.
std::string DumpItem(std::string_view expr);
// Kind 78: the Data::Dumper text of EXPR.
std::string DumperItem(std::string_view expr);
// Kind 99: EXPR = 'VALUE' with VALUE taken literally; answers kAssignDoneRecord when the
// assignment went through, perl's message otherwise.
std::string AssignItem(std::string_view expr, std::string_view value);

// ITEMS joined by ".", as the request file holds them before its end byte.
std::string JoinItems(const std::vector<std::string>& items);
