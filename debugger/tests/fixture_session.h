// A fake session over the fixture program values.pas: its real debug
// information (as tvc20 -D -L wrote it), the program's objects at their
// bases, and memory the test fills.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fake_debuggee.h"
#include "shortstr.h"

namespace tvdbg::test {

constexpr uint32_t kCodeBase = 0x10000, kDataBase = 0x20000;

class FixtureSession : public ::testing::Test {
 protected:
  void SetUp() override {
    BeginFakeSession(fake, queue);
    Engine &e = E();
    e.exeName = "C:\\TEST\\VALUES.EXE";
    ASSERT_TRUE(LoadDebugInfo(FixturePath("VALUES.EXE"), e.info));
    ASSERT_TRUE(e.info.hasBlock);
    e.loaded = Module(e.exeName, {{1, kCodeBase, 0x10000}, {2, kDataBase, 0x10000}});
    FillSymbolList(e.info, e.loaded, e.exeName, [this](const std::string &t) { reports.push_back(t); });
    fake.Map(kCodeBase, 0x1000);
    fake.Map(kDataBase, 0x1000);
  }
  void TearDown() override { EndFakeSession(); }

  struct Object {
    uint32_t number, address, size;
  };
  static LoadedModuleRecord *Module(const std::string &name, const std::vector<Object> &objects) {
    auto *m = static_cast<LoadedModuleRecord *>(calloc(1, sizeof(LoadedModuleRecord)));
    m->Handle = 1;
    ToShort(m->Name, name);
    ModuleObjectRecord **at = &m->Objects;
    for (const Object &o : objects) {
      auto *r = static_cast<ModuleObjectRecord *>(calloc(1, sizeof(ModuleObjectRecord)));
      r->Number = o.number;
      r->Address = o.address;
      r->Size = o.size;
      *at = r;
      at = &r->Next;
    }
    return m;
  }
  // The linked address of a global ("Values.Count") or procedure.
  static uint32_t Public(const std::string &name) {
    for (SourceModuleRecord *m = E().info.modules; m; m = m->Next)
      for (PublicSymbolRecord *p = m->Publics; p; p = p->Next)
        if (FromShort(p->Name) == name) return p->Address;
    ADD_FAILURE() << "no public " << name;
    return 0;
  }
  static const SymbolRecord *Proc(const std::string &name) {
    for (SourceModuleRecord *m = E().info.modules; m; m = m->Next)
      for (SymbolRecord *p = m->Procs; p; p = p->Next)
        if (FromShort(p->Name) == name) return p;
    ADD_FAILURE() << "no procedure " << name;
    return nullptr;
  }
  // Stops "at" a place inside a procedure with a frame at `ebp`.
  void StopIn(const std::string &proc, uint32_t ebp) {
    const SymbolRecord *p = Proc(proc);
    fake.regs.EIP = static_cast<uint32_t>(p->Address) + 1;
    fake.regs.EBP = ebp;
  }
  std::string Value(const std::string &expr) {
    std::string text;
    uint32_t addr = 0, type = 0;
    uint8_t flag = 0;
    GetValueFromExpr(expr, &text, &addr, &type, &flag, false);
    return text;
  }

  FakeDebuggee fake;
  HostQueue queue;
  std::vector<std::string> reports;
};

}  // namespace tvdbg::test
