// A damaged debug block never crashes the engine: the program file cut at
// every length inside its block, the block cut at every length behind a
// sound trailer, and 3,000 seeded mutations.  Whatever is accepted is
// built into lists, looked up and evaluated over a fake memory.
#include <fstream>
#include <iterator>
#include <random>

#include "fixture_session.h"

namespace tvdbg::test {
namespace {

std::vector<uint8_t> FileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t BlockSize(const std::vector<uint8_t> &file) {
  const uint8_t *t = &file[file.size() - 4];
  return t[0] | t[1] << 8 | t[2] << 16 | uint32_t(t[3]) << 24;
}

class DebugBlockFuzz : public FixtureSession {
 protected:
  // Reads `file`; when accepted, builds the lists and uses them all.
  void Exercise(const std::vector<uint8_t> &file) {
    Engine &e = E();
    FreeSourceModules(e.info);
    if (!ReadProgramFile(file, e.info) || !e.info.hasBlock) return;
    ++accepted;
    FillSymbolList(e.info, e.loaded, e.exeName, [](const std::string &) {});
    for (SourceModuleRecord *m = e.info.modules; m; m = m->Next) {
      std::string name;
      uint16_t line = 0;
      SourceModuleRecord *rec = nullptr;
      SearchLine(e.info, e.loaded, m->CodeStart + 1, true, &name, &line, &rec);
      NearestProc(e.info, m->CodeStart + 1);
      CodeHasLines(e.info, m->CodeStart);
      uint32_t addr = 0;
      AddressOfLine(e.info, FromShort(m->Name), 1, &addr);
      for (SymbolRecord *p = m->Procs; p; p = p->Next) {
        fake.regs.EIP = static_cast<uint32_t>(p->Address);
        fake.regs.EBP = kDataBase + 0x800;
        for (SymbolRecord *l = p->Locals; l; l = l->Next) Value(Upper(FromShort(l->Name)));
        GetNameFromAddr(fake.regs.EIP, 2, -4);
      }
      for (PublicSymbolRecord *p = m->Publics; p; p = p->Next) {
        std::string n = Upper(FromShort(p->Name));
        Value(n.substr(n.find('.') + 1));
        GetTypeInfoFromExpr(n.substr(n.find('.') + 1), &addr, &flag);
      }
    }
    FreeTypeList();
  }
  int accepted = 0;  // blocks the reader took
  uint8_t flag = 0;
};

TEST_F(DebugBlockFuzz, CutsAndMutations) {
  // Memory with pointers to itself, so dereferences lead somewhere.
  for (uint32_t a = kDataBase; a < kDataBase + 0x1000; a += 4) fake.Put<uint32_t>(a, kDataBase + (a * 7 % 0x1000));
  const std::vector<uint8_t> file = FileBytes(FixturePath("VALUES.EXE"));
  ASSERT_GT(file.size(), 64u);
  uint32_t size = BlockSize(file);
  size_t start = file.size() - size;
  for (size_t cut = start; cut < file.size(); ++cut) Exercise(std::vector<uint8_t>(file.begin(), file.begin() + cut));
  for (uint32_t length = 8; length < size - 8; ++length) {
    std::vector<uint8_t> shorter(file.begin(), file.begin() + start + length);
    uint32_t newSize = length + 8;
    shorter.insert(shorter.end(), {'N', 'B', '0', '4'});
    for (int i = 0; i < 4; ++i) shorter.push_back(static_cast<uint8_t>(newSize >> (8 * i)));
    Exercise(shorter);
  }
  std::mt19937 random(20240613);
  for (int n = 0; n < 3000; ++n) {
    std::vector<uint8_t> mutated = file;
    int changes = 1 + static_cast<int>(random() % 4);
    for (int c = 0; c < changes; ++c) {
      size_t at = start + random() % size;
      uint32_t how = random() % 3;
      mutated[at] = how == 0 ? static_cast<uint8_t>(random()) : how == 1 ? mutated[at] ^ (1u << (random() % 8)) : 0xFF;
    }
    Exercise(mutated);
  }
  Exercise(file);
  EXPECT_GT(accepted, 100);  // the sound file, and mutations the reader cannot tell from it
}

}  // namespace
}  // namespace tvdbg::test
