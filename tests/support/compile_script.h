#pragma once
// Compiles a highlighter script text into a highlighter for tests.
#include <memory>
#include <string>

#include "highlighter/script/script_compiler.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "platform/stream.h"

struct TCompiledScript {
  std::unique_ptr<TVizodiViduParser> Parser = std::make_unique<TVizodiViduParser>();
  // Empty when the script compiled; otherwise the exception's message, and where the
  // compiler stood ("L:C", counted from 1) in Where.
  std::string Error;
  std::string Where;
  TSM_Settings& Settings() { return Parser->Settings(); }
  TParserTables& Tables() { return Parser->Tables(); }
};

inline TCompiledScript CompileScriptText(const std::string& script, const std::string& baseFolder = "") {
  TCompiledScript out;
  out.Parser->Reset();
  TMemoryStream stream(script);
  TScriptCompiler compiler(stream, baseFolder, out.Parser->Settings(), out.Parser->Tables());
  try {
    compiler.Compile();
  } catch (const Exception& e) {
    out.Error = e.Message();
    out.Where = std::to_string(compiler.Position().Line + 1) + ":" + std::to_string(compiler.Position().Column + 1);
  }
  return out;
}
