// Directives: CALLDLL, DB, DW, DS and DD (kinds 21 to 29 and 32).
#include "asm/asm_parser.h"

namespace tv {

void AsmParser::Directive(AsmDirective d, AsmPosition at, std::vector<AsmItem> &out) {
  Next();
  if (d == adDD) {
    DataDwords(at, out);
  } else {
    AsmItem item = NewItem(mnNichts, at);
    switch (d) {
      case adCallDll: CallDll(item); break;
      case adDB: DataBytes(item); break;
      case adDW: DataWords(item); break;
      default: DataSpace(item); break;
    }
    out.push_back(std::move(item));
  }
  lex_.Unread();
}

// CALLDLL module "," (ordinal | name | 'entry')
void AsmParser::CallDll(AsmItem &item) {
  if (Tok().kind != AsmTok::Name) Fail("Dll Name expected");
  item.module = Tok().text;
  Next();
  if (!Tok().Is(',')) Fail("DLL Index or Name expected");
  Next();
  if (Tok().kind == AsmTok::Number) {
    item.kind = akCallDll;
    item.value = int32_t(Tok().value);
  } else if (Tok().kind == AsmTok::Name || Tok().kind == AsmTok::String) {
    item.kind = akCallDllName;
    item.name = Tok().text;
  } else {
    Fail("DLL Index or Name expected");
  }
  Next();
}

// DB (constant | string) {"," (constant | string)}
void AsmParser::DataBytes(AsmItem &item) {
  item.kind = akDB;
  for (;;) {
    if (Tok().kind == AsmTok::String && Tok().text.size() != 1) {
      item.bytes.insert(item.bytes.end(), Tok().text.begin(), Tok().text.end());
      Next();
    } else {
      item.bytes.push_back(uint8_t(Constant()));
    }
    if (!Tok().Is(',')) return;
    Next();
  }
}

// DW constant {"," constant}
void AsmParser::DataWords(AsmItem &item) {
  item.kind = akDW;
  for (;;) {
    item.words.push_back(uint16_t(Constant()));
    if (!Tok().Is(',')) return;
    Next();
  }
}

// DS size "," (fill | "?")
// Blocks beyond 16 MB cannot be meant (the compiler heap is 32 MB).
constexpr uint32_t kMaxDataSpace = 1u << 24;

void AsmParser::DataSpace(AsmItem &item) {
  item.kind = akDS;
  AsmPosition at = Tok().pos;
  item.value = Constant();
  if (uint32_t(item.value) > kMaxDataSpace) errors_.Fail("Wrong operand format", at);
  if (!Tok().Is(',')) Fail("Constant expected");
  Next();
  if (Tok().Is('?')) {
    item.fill = 0;
    Next();
  } else {
    item.fill = uint8_t(Constant());
  }
}

// DD entry {"," entry}: runs of constants share one item.
void AsmParser::DataDwords(AsmPosition at, std::vector<AsmItem> &out) {
  size_t first = out.size();
  for (;;) {
    if (DwordEntry(at, out, first)) continue;  // the entry took the "," after it
    if (!Tok().Is(',')) return;
    Next();
  }
}

// entry = constant | "*" label | "@" module "," ordinal | "@" name-path |
// OFFSET(name); true when the "," after the entry was read with it.
bool AsmParser::DwordEntry(AsmPosition at, std::vector<AsmItem> &out, size_t first) {
  int32_t value;
  if (TryConstant(value)) {
    if (out.size() == first || out.back().kind != akDD) {
      out.push_back(NewItem(mnNichts, at));
      out.back().kind = akDD;
    }
    out.back().dwords.push_back(value);
    return false;
  }
  AsmItem item = NewItem(mnNichts, at);
  bool tookComma = false;
  if (Tok().Is('*')) {
    item.kind = akDDLabel;
    item.label = labels_.Use(AsmLabelName(), host_);
  } else if (Tok().IsName("OFFSET")) {
    item.kind = akDDOffset;
    item.name = OffsetOperand();
  } else if (Tok().Is('@')) {
    Next();
    if (Tok().kind != AsmTok::Name) Fail("Constant expected");
    AsmPosition nameAt = Tok().pos;
    std::string text = Tok().text;
    Next();
    if (Tok().Is(',')) {
      Next();
      tookComma = true;
      if (Tok().kind == AsmTok::Number) {
        item.kind = akDDDllEntry;
        item.module = text;
        item.value = int32_t(Tok().value);
        Next();
        tookComma = false;
      }
    }
    if (item.kind != akDDDllEntry) {
      item.kind = akDDName;
      item.name = LabelOf(NamePathAfter(text, nameAt), nameAt);
    }
  } else {
    Fail("Constant expected");
  }
  out.push_back(std::move(item));
  return tookComma;
}

}  // namespace tv
