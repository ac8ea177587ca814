// EXTERNAL specifications, IMPORTS sections, the DLL name table and the
// EXPORTS clause with component and expert registration.
#include <gtest/gtest.h>

#include "module_helpers.h"

namespace {

using modtest::Describe;
using modtest::Parse;
using modtest::SystemUnit;

// Wraps the declarations in a program with an empty body; the options are passed on to the parse
// unchanged.
std::unique_ptr<modtest::Parsed> Program(const std::string &decls, const std::string &options = "") {
  return Parse("program T;\n" + decls + "\nbegin\nend.\n", "TEST.PAS", options);
}

// Gives the import record of a routine, or null when the routine has no extra record or has one
// without an import. The name is given in upper case.
const tv::ImportRecord *ImportOf(modtest::Parsed &p, const char *name) {
  const tv::RoutineExtra *x = tv::ExtraOf(p.Find(name));
  return x ? x->Import : nullptr;
}

// Four routines name three libraries. Numbers are given in order of first use: DOSCALLS 1, PMWIN
// 2, ABCDEFGHIJ 3.
TEST(Externals, ImportsByIndexAndByName) {
  const char *decls =
      "function Beep(F, D: LongWord): LongWord; apientry; external 'DOSCALLS' index 286;\n"
      "function Alarm(D, S: LongWord): LongWord; apientry; external 'PMWIN' name 'WinAlarm';\n"
      "procedure Sleep(M: LongWord); external 'DOSCALLS' index 229;\n"
      "procedure Ten; external 'ABCDEFGHIJ' name 'Ten';\n";
  auto p = Program(decls);
  ASSERT_FALSE(p->stopped) << Describe(*p);
  ASSERT_EQ(p->st().dllNames.size(), 3u);
  // DllNo counts from 1 and this list from 0, so entry 2 belongs to DLL number 3. The name has ten
  // characters, which is accepted; the error table shows eleven being refused.
  EXPECT_EQ(p->st().dllNames[2], "ABCDEFGHIJ");
  const tv::ImportRecord *beep = ImportOf(*p, "BEEP");
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->DllNo, 1u);
  EXPECT_EQ(beep->Ordinal, 286u);
  // The two ways of importing exclude each other: by index the name stays null, by name the
  // ordinal stays 0. The imported name keeps its spelling, although Pascal names are looked up in
  // upper case.
  EXPECT_EQ(beep->ImportedName, nullptr);
  const tv::ImportRecord *alarm = ImportOf(*p, "ALARM");
  EXPECT_EQ(alarm->DllNo, 2u);
  EXPECT_EQ(alarm->Ordinal, 0u);
  EXPECT_EQ(tv::NameText(alarm->ImportedName), "WinAlarm");
  EXPECT_EQ(ImportOf(*p, "SLEEP")->DllNo, 1u) << "a DLL named twice keeps its number";
  EXPECT_TRUE(p->Find("BEEP")->ProcFlags & tv::kProcApi);
  // Makes sure that calls were recorded at all, since the loop below would pass on an empty list.
  // An import has no body, so none of the calls may open a procedure.
  EXPECT_TRUE(p->codegen.calls.size() > 0);
  for (const std::string &call : p->codegen.calls) EXPECT_EQ(call.find("BeginProc"), std::string::npos) << call;
}

// Sleep is declared in the interface and completed in the IMPORTS section by repeating its
// heading, followed by the DLL without the word EXTERNAL. Hidden has no earlier heading and is
// declared there. The second, empty section must be accepted too.
TEST(Externals, ImportsSectionInAUnit) {
  auto p = Parse("unit U;\ninterface\nfunction Sleep(M: LongWord): LongWord; apientry;\nimplementation\nimports\n"
                 "  function Sleep(M: LongWord): LongWord; apientry; 'DOSCALLS' index 229;\n"
                 "  procedure Hidden; 'MYDLL' name 'HIDDEN';\nend;\nimports end;\nend.\n",
                 "U.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  tv::IdentRecord *sleep = p->Find("SLEEP");
  EXPECT_EQ(sleep->Kind, tv::tkFunctionId);
  EXPECT_EQ(ImportOf(*p, "SLEEP")->Ordinal, 229u);
  EXPECT_EQ(tv::NameText(ImportOf(*p, "HIDDEN")->ImportedName), "HIDDEN");
}

// The two programs differ in INDEX against NAME, so error 48 is tied to the ordinal form and not
// to the DLL or the routine.
TEST(Externals, IndexedImportsAreRefusedForWin32) {
  auto p = Program("procedure S(M: LongWord); external 'KERNEL32' index 5;\n", "-W32");
  ASSERT_TRUE(p->stopped);
  EXPECT_EQ(p->fatal.number, 48);
  auto q = Program("procedure S(M: LongWord); external 'KERNEL32' name 'Sleep';\n", "-W32");
  EXPECT_FALSE(q->stopped) << Describe(*q);
}

// The accepted export lists the class, its page and its bitmap. The two refused units declare the
// same classes and hold the same two exports in opposite order: expert first ends with 107,
// component first with 106.
TEST(Externals, ComponentsAndExperts) {
  auto p = Parse(SystemUnit("  TComponent = class end;\n  TButton = class(TComponent) end;\n",
                            "exports TButton, 'Standard', 'BUTTON.BMP';\n"),
                 "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  ASSERT_EQ(p->st().components.size(), 1u);
  EXPECT_EQ(p->st().components[0].page, "Standard");
  EXPECT_EQ(p->st().components[0].bitmap, "BUTTON.BMP");
  auto e = Parse(SystemUnit("  TIExpert = class end;\n  TMyExpert = class(TIExpert) end;\n  TButton = class end;\n",
                            "const Page = 'Std';\nexports TMyExpert;\nexports TButton, Page, '';\n"),
                 "SYSTEM.PAS");
  ASSERT_TRUE(e->stopped);
  EXPECT_EQ(e->fatal.number, 107);
  auto c = Parse(SystemUnit("  TIExpert = class end;\n  TMyExpert = class(TIExpert) end;\n  TButton = class end;\n",
                            "const Page = 'Std';\nexports TButton, Page, '';\nexports TMyExpert;\n"),
                 "SYSTEM.PAS");
  ASSERT_TRUE(c->stopped) << Describe(*c);
  EXPECT_EQ(c->fatal.number, 106);
}

// One refused declaration part, with the number of its fatal error and a piece of its message.
struct ExternalError {
  const char *decls;
  int number;
  const char *text;
};

// Number 19 appears with two texts, and 50 is reached from EXTERNAL as well as from EXPORTS, so a
// row is told apart by number and text together. The last row tests a LABEL section, not an
// import.
const ExternalError kErrors[] = {
    {"procedure S; external 'ABCDEFGHIJK' index 1;\n", 47, "Illegal DLL name (ABCDEFGHIJK)"},
    {"procedure S; external 5 index 1;\n", 47, "Illegal DLL name"},
    {"var V: LongInt;\nprocedure S; external V index 1;\n", 46, "DLL name or APIENTRY expected"},
    {"procedure S; external 'DOSCALLS' ordinal 1;\n", 50, "INDEX or NAME expected"},
    {"procedure S; external 'DOSCALLS' name 5;\n", 51, "String constant expected"},
    {"procedure S; external 'DOSCALLS' index 'x';\n", 49, "Numerical constant expected"},
    {"procedure S; external 'DOSCALLS' index -1;\n", 19, "Type conflict"},
    {"procedure A; begin end;\nprocedure B; begin end;\nexports A index 1, B index 1;\n", 31, "Duplicate EXPORT index"},
    {"const C = 1;\nexports C;\n", 54, "Illegal export"},
    {"procedure A; begin end;\nexports A resident;\n", 50, "INDEX or NAME expected"},
    {"type R = record X: Byte; end;\nexports R;\n", 19, "Class type expected"},
    {"label 1, ;\n", 44, "Identifier expected"},
};

TEST(Externals, InvalidClausesGiveTheirErrors) {
  for (const ExternalError &c : kErrors) {
    auto p = Program(c.decls);
    ASSERT_TRUE(p->stopped) << c.decls << " " << Describe(*p);
    EXPECT_EQ(p->fatal.number, c.number) << c.decls << " " << Describe(*p);
    // Searches for the text inside the message, so a row may leave out details that the parser
    // adds.
    EXPECT_NE(p->fatal.message.find(c.text), std::string::npos) << c.decls << " " << Describe(*p);
  }
}

// Declares 100 routines, each from its own DLL, D0 to D99. The names are short, so it is their
// count that fails. Number 47 also stands for an illegal DLL name, hence the check of the text.
// The exact limit is not fixed here, just that it lies below 100.
TEST(Externals, TooManyDllNamesIsAnError) {
  std::string decls;
  for (int i = 0; i < 100; ++i) decls += "procedure P" + std::to_string(i) + "; external 'D" + std::to_string(i) + "' index 1;\n";
  auto p = Program(decls);
  ASSERT_TRUE(p->stopped);
  EXPECT_EQ(p->fatal.number, 47);
  EXPECT_NE(p->fatal.message.find("Too many DLL names"), std::string::npos) << Describe(*p);
}

}  // namespace
