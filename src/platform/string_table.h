#pragma once
// The program's string table: message and caption texts keyed by their string numbers.
#include <string>

enum StringId : int {
  SCustomLanguage = 4128,     // "<Custom language>"
  SParserVersion = 4129,      // "%s: DFM file saved by different version of ..."
  SInvalidRegistryData = 4132,
  SInvalidStyleString = 4133,
  SCommandNames = 4146,       // 4146 + code: display names of the 48 editor commands
  SParserIndexOutOfRange = 4198,
  SStackUnderflow = 4201,
  SDuplicateKeyword = 4202,
  SReadOnlyStreamWrite = 4203,
  SIllegalTabDefault = 4204,
  SArrayIndexOutOfBounds = 4209,
  SBadKeySpecifier = 4257,
  SEditorOptions = 4296,      // 4296-4369: captions of the editor options dialog
  SAddCaption = 4350,
  SDeleteCaption = 4351,
  SReplaceCaption = 4352,
  SNoActiveParser = 4402,
};

// The text of string number IDENT; an empty text when the table has none.
std::string LoadStr(int ident);
