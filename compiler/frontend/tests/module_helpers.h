// Shared set-up of the module parser tests: a source text parsed as a
// host file through the module parser, with the fatal error (if any), the
// counted messages and the code generation hand-over recorded, and the
// symbol tables left open for reading back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/options.h"
#include "support/context.h"
#include "message_log.h"
#include "test_compile.h"
#include "recording_handover.h"
#include "frontend/parse/module_parser.h"

namespace modtest {

using testlog::Collect;
using testlog::Message;
using testlog::Messages;

inline std::string FixtureDir() {
  return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / "module").string();
}

using testlog::ReadFile;

inline std::string ReadFixture(const std::string &name) { return ReadFile(FixtureDir() + "/" + name); }

// System.pas with its include files written in place (the parser reads
// the text without a directory to look them up in), each found as the
// OS/2 build finds it: in rtl/, then in rtl/os2, rtl/inc and rtl/i386.
inline std::string SystemUnitSource() {
  std::filesystem::path rtl = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "rtl";
  auto includeFile = [&rtl](const std::string &name) {
    for (const char *folder : {"", "os2", "inc", "i386"})
      if (std::filesystem::exists(rtl / folder / name)) return ReadFile((rtl / folder / name).string());
    return std::string();
  };
  std::string text = ReadFile((rtl / "System.pas").string());
  // An included file's own directives are expanded in their turn.
  for (size_t at = text.find("{$I "); at != std::string::npos; at = text.find("{$I ", at)) {
    size_t end = text.find('}', at);
    if (end == std::string::npos) break;
    text.replace(at, end + 1 - at, includeFile(text.substr(at + 4, end - at - 4)));
  }
  return text;
}

inline std::string MessageLog() {
  std::string log;
  for (const Message &m : Messages())
    log += std::to_string(m.kind) + " " + std::to_string(m.line) + ":" + std::to_string(m.column) + " " + m.text + "\n";
  return log;
}

// Records the used units instead of loading unit files.
struct RecordingLoader : tv::UnitLoader {
  std::vector<std::string> checked, added;
  void CheckUnitFile(tv::Diagnostics &, const std::string &name) override { checked.push_back(name); }
  void AddUsedUnit(tv::Diagnostics &, const std::string &name) override { added.push_back(name); }
};

struct Parsed {
  tv::CompileContext ctx;
  std::string source;
  MemFileRecord mem{};
  tv::RecordingHandover codegen;
  RecordingLoader units;
  tv::SkippingBodyParser skipper;
  std::unique_ptr<tv::ModuleCompilation> mc;
  bool stopped = false;
  tv::FatalErrorException fatal{};

  tv::FrontEnd &fe() { return mc->Front(); }
  tv::ModuleState &st() { return mc->Parser().State(); }
  tv::IdentRecord *Find(const char *name) {
    tv::InternedName n = fe().symbols.Intern(name);
    if (tv::IdentRecord *id = fe().symbols.LookupIdent(n, false)) return id;
    tv::ScopeRecord *module = fe().symbols.ModuleScope();
    return module && module->Table ? module->Table->Find(n) : nullptr;
  }
  // A member of a class, record or object type, or a parameter of a routine.
  tv::IdentRecord *Member(const char *owner, const char *name) {
    tv::IdentRecord *o = Find(owner);
    if (!o) return nullptr;
    tv::ScopeTable *table = o->Kind == tv::tkTypDesc && o->Type ? o->Type->Members : o->Locals.table;
    return table ? table->Find(fe().symbols.Intern(name)) : nullptr;
  }
  int Errors() const { return ctx.diag.Errors(); }
  bool Warned(const std::string &text) const {
    for (const Message &m : Messages())
      if (m.kind == 3 && m.text.find(text) != std::string::npos) return true;
    return false;
  }
};

// Parses `text` as the host file `fileName`; `options` as on the command
// line.  Bodies are read over unless `statements` asks for the statement
// parser.
inline std::unique_ptr<Parsed> Parse(const std::string &text, const std::string &fileName = "TEST.PAS",
                                     const std::string &options = "", bool statements = false) {
  auto p = std::make_unique<Parsed>();
  testcompile::PrepareSource(*p, text, fileName, options, FixtureDir());
  // The run-time's include files, for the source of unit System.
  p->ctx.incSrcDir = (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "rtl").string();
  p->mc = std::make_unique<tv::ModuleCompilation>(p->ctx, p->codegen, p->units, statements ? nullptr : &p->skipper);
  testcompile::RunModule(*p, fileName);
  return p;
}

// The text of a fatal error as its number and message ("19 Type conflict").
inline std::string Describe(const Parsed &p) {
  if (!p.stopped) return "no fatal error";
  return std::to_string(p.fatal.number) + " " + p.fatal.message + " at " + std::to_string(p.fatal.line) + ":" +
         std::to_string(p.fatal.column);
}

// A unit SYSTEM holding TObject and TVarRec, then `decls` in its interface
// and `impl` in its implementation part.
inline std::string SystemUnit(const std::string &decls, const std::string &impl = "") {
  return "unit System;\ninterface\ntype\n  TObject = class\n    constructor Create;\n    destructor Destroy; virtual;\n  end;\n"
         "  TVarRec = record VType: Byte; VInteger: LongInt; end;\n" +
         decls + "\nimplementation\nconstructor TObject.Create; begin end;\ndestructor TObject.Destroy; begin end;\n" + impl +
         "\nend.\n";
}

}  // namespace modtest
