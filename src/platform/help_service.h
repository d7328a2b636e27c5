#pragma once
// Help in place of the Windows help viewer: product pages keyed by the help context numbers
// the windows use, the contents, the keyword index, the FAQ, and Perl function help.
// Windows and commands take a THelpService; the programs pass the real one (a help window,
// platform/ui/), tests a TRecordingHelpService (below).
//
// Words are bytes in the program's encoding like all text of the core.
#include <string>
#include <vector>

class THelpService {
 public:
  virtual ~THelpService() = default;
  // Shows the page of help context CONTEXT (1002, 1024, 1055, ...).
  virtual void ShowContext(int context) = 0;
  // Shows the contents page.
  virtual void ShowContents() = 0;
  // Shows the keyword index ("Search for Help On").
  virtual void ShowKeywordIndex() = 0;
  // Shows the frequently asked questions.
  virtual void ShowFaq() = 0;
  // Shows the help of the Perl function or operator WORD.
  virtual void ShowPerlFunction(const std::string& word) = 0;
  // Shows the Perl function reference (an index of every function name).
  virtual void ShowPerlFunctionReference() = 0;
  // Shows the Perl documentation page NAME ("perl", "perlop", ...).
  virtual void ShowPerlPage(const std::string& name) = 0;
};

// A help service for tests: shows nothing, records every request as a text such as
// "context 1030", "contents", "index", "faq", "perl print", "perl reference", "perldoc perl".
class TRecordingHelpService : public THelpService {
 public:
  void ShowContext(int context) override { Requests.push_back("context " + std::to_string(context)); }
  void ShowContents() override { Requests.push_back("contents"); }
  void ShowKeywordIndex() override { Requests.push_back("index"); }
  void ShowFaq() override { Requests.push_back("faq"); }
  void ShowPerlFunction(const std::string& word) override { Requests.push_back("perl " + word); }
  void ShowPerlFunctionReference() override { Requests.push_back("perl reference"); }
  void ShowPerlPage(const std::string& name) override { Requests.push_back("perldoc " + name); }

  std::vector<std::string> Requests;
};
