// Form data back to form text.  With class descriptions a value is
// printed by its property's type (names of enumerations, sets and
// constants); without, or for a property the description lacks, by what
// its value code or type kind says.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "form_codec.h"

namespace ufdc {

using namespace tv::ufd;

namespace {

// Precision grows one digit at a time and stops at the first text that the type's own parser reads
// back to exactly v, so 1.5 fails as "2" and ends as "1.5". If no shorter spelling works, the one
// with maxDigits remains in buf. Widening to long double lets one format serve all three types.
template <class T, class Parse>
std::string Shortest(T v, int maxDigits, Parse parse) {
  char buf[64];
  for (int digits = 1; digits <= maxDigits; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*Lg", digits, (long double)v);
    if (parse(buf) == v) break;
  }
  return buf;
}

}  // namespace

// 9, 17 and 21 significant digits are enough to tell apart any two values of the 32-, 64- and
// 80-bit formats, so the last try reads back exactly. Each overload must parse with its own type:
// 0.1f matches "0.1" only when it is read as a float.
std::string RealText(float v) { return Shortest(v, 9, [](const char *s) { return std::strtof(s, nullptr); }); }
std::string RealText(double v) { return Shortest(v, 17, [](const char *s) { return std::strtod(s, nullptr); }); }
std::string RealText(long double v) { return Shortest(v, 21, [](const char *s) { return std::strtold(s, nullptr); }); }

namespace {

// 'text' with '' for a quote; other characters as #n.
std::string Quote(const std::string &s) {
  // The loop would print nothing for an empty string, and Typed's callers take an empty result to
  // mean that the bytes did not fit.
  if (s.empty()) return "''";
  std::string out;
  bool open = false;
  for (char ch : s) {
    // The unsigned copy keeps bytes above 127 positive, so E9 hex prints as #233. `open` tells
    // whether a quoted run is under way: a, line feed, b becomes 'a'#10'b'.
    uint8_t c = uint8_t(ch);
    if (c >= 32 && c < 127) {
      if (!open) out += '\'', open = true;
      out += c == '\'' ? "''" : std::string(1, ch);
    } else {
      if (open) out += '\'', open = false;
      out += "#" + std::to_string(c);
    }
  }
  if (open) out += '\'';
  return out;
}

// Low byte first: 34 12 gives 1234 hex. Fewer than eight bytes leave the high bits zero, and bytes
// after the eighth are ignored.
uint64_t LeValue(const std::vector<uint8_t> &b, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < n && i < b.size() && i < 8; ++i) v |= uint64_t(b[i]) << (8 * i);
  return v;
}

// Flipping the sign bit and then subtracting it extends the sign: for one byte, FE becomes 7E, and
// 7E - 80 is -2. Eight bytes need no extension. The size must be at least 1, or the shift count
// has no meaning.
int64_t Signed(uint64_t v, size_t size) {
  if (size >= 8) return int64_t(v);
  uint64_t sign = 1ull << (size * 8 - 1);
  return int64_t((v ^ sign) - sign);
}

std::string RealOf(const std::vector<uint8_t> &b, RealKind kind) {
  if (kind == RealKind::kSingle) {
    float f;
    std::memcpy(&f, b.data(), 4);
    return RealText(f);
  }
  if (kind == RealKind::kDouble) {
    double d;
    std::memcpy(&d, b.data(), 8);
    return RealText(d);
  }
  if (kind == RealKind::kExtended) {
    // Ten bytes do not fill the host's long double, so it is zeroed first to leave nothing
    // undefined in the rest.
    long double x = 0;
    std::memcpy(&x, b.data(), 10);
    return RealText(x);
  }
  // The two kinds left are 64-bit integers: Comp is the number itself, Currency counts
  // ten-thousandths.
  int64_t v = int64_t(LeValue(b, 8));
  if (kind == RealKind::kComp) return std::to_string(v);
  // The sign is written apart from the digits because a whole part of 0 would lose it: -5000 gives
  // 0 and 5000, printed as -0.5. Negating after the division also keeps the lowest 64-bit value
  // from overflowing.
  std::string s = std::to_string(v < 0 ? -(v / 10000) : v / 10000);
  int64_t frac = v < 0 ? -(v % 10000) : v % 10000;
  if (v < 0) s = "-" + s;
  // Four padded digits keep the inner zeros, so 50 becomes 0050 and prints as .005. The trim of
  // trailing zeros stops because a nonzero fraction has a nonzero digit.
  if (frac) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04lld", static_cast<long long>(frac));
    std::string f = buf;
    while (f.back() == '0') f.pop_back();
    s += "." + f;
  }
  return s;
}

// Element numbers count from bit 0 of the first byte, shifted by base: 05 00 00 00 with base 10
// prints [10, 12].
std::string BitList(const std::vector<uint8_t> &b, int64_t base) {
  std::string s = "[";
  for (size_t bit = 0; bit < b.size() * 8; ++bit)
    if (b[bit / 8] & (1u << (bit % 8))) s += (s.size() > 1 ? ", " : "") + std::to_string(int64_t(bit) + base);
  return s + "]";
}

// Prints one block by walking its object tree and appending lines to out_. Object_ calls itself
// for child components and hands records to Section01 or Record30 by flavor. Both try Typed first
// and fall back to ByCode or ByKind when it returns an empty string. out_ is not cleared between
// calls, so a printer serves one block.
class BlockPrinter {
 public:
  explicit BlockPrinter(const TypeDb *db) : db_(db) {}
  std::string Print(const Block &b);

 private:
  const ClassDesc *ClassOf(const Object &o) const;
  void Object_(const tv::ufd::Object &o, int depth);
  void Section01(const std::vector<Property> &props, const ClassDesc *cls, const std::string &prefix, int depth);
  void Record30(const Property &p, const ClassDesc *cls, int depth);
  void Line(int depth, const std::string &name, const std::string &value) {
    out_ += std::string(size_t(depth) * 2, ' ') + name + " = " + value + "\n";
  }
  std::string Binary(const std::vector<uint8_t> &b, int depth) const;
  std::string Typed(const std::vector<uint8_t> &b, const Type *declared) const;
  std::string ByCode(const Property &p, int depth) const;
  std::string ByKind(const Property &p, int depth) const;
  std::string EventText(const EventNames &e, const std::string &property) const;
  const PropertyDesc *ByAccess(const ClassDesc *cls, const Property &p) const;

  const TypeDb *db_;
  std::string out_;
  // Set from the root object's name record before any of its records are printed, since EventText
  // compares handler owners with it.
  std::string formName_;
  Flavor flavor_ = Flavor::k01;
};

// A null result is normal here, unlike in the encoder: the object's values are then printed by
// their codes or kinds.
const ClassDesc *BlockPrinter::ClassOf(const tv::ufd::Object &o) const {
  if (!db_) return nullptr;
  const ClassDesc *cls = o.hasTypeName ? db_->FindClass(o.typeName) : nullptr;
  return cls ? cls : db_->FindClass(o.className);
}

// Up to 32 bytes stay on one line. Longer data breaks after every 64 digits, which is 32 bytes,
// one level deeper than the property's line: 40 bytes make lines of 32 and 8.
std::string BlockPrinter::Binary(const std::vector<uint8_t> &b, int depth) const {
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (uint8_t c : b) hex += kHex[c >> 4], hex += kHex[c & 15];
  if (b.size() <= 32) return "{" + hex + "}";
  std::string s = "{";
  for (size_t i = 0; i < hex.size(); i += 64) s += "\n" + std::string(size_t(depth) * 2 + 2, ' ') + hex.substr(i, 64);
  return s + "}";
}

// A value printed by its property's type; "" when the bytes do not fit it.
std::string BlockPrinter::Typed(const std::vector<uint8_t> &b, const Type *declared) const {
  const Type *t = Resolved(declared);
  // A short string's length byte must count exactly the bytes after it, and the type's size
  // includes that byte: 2, O, K fits any string type of size 3 or more. Every other kind needs
  // exactly its declared size.
  bool fits = t->kind == Kind::kShortString ? !b.empty() && b[0] + 1u == b.size() && b.size() <= t->size
                                            : b.size() == t->size;
  if (!fits) return "";
  uint64_t raw = LeValue(b, b.size());
  switch (t->kind) {
    case Kind::kUnsigned: case Kind::kSigned: {
      int64_t v = t->kind == Kind::kSigned ? Signed(raw, t->size) : int64_t(raw);
      // The walk starts at the type as declared and follows references, so a constant of the
      // nearer type wins over one of the type behind it.
      for (const Type *d = declared; d; d = d->kind == Kind::kRef ? d->target : nullptr)
        for (const auto &[name, c] : d->constants)
          if (c == v) return name;
      return std::to_string(v);
    }
    case Kind::kEnum:
      // The range check guards the index. Names are indexed by the ordinal itself, not by its
      // distance from the low bound.
      return int64_t(raw) >= t->low && int64_t(raw) <= t->high ? t->names[size_t(raw)] : std::to_string(raw);
    case Kind::kBoolean: case Kind::kOtherBool:
      return raw == 0 ? "False" : raw == 1 ? "True" : std::to_string(raw);
    case Kind::kChar:
      return Quote(std::string(1, char(b[0])));
    case Kind::kReal:
      return RealOf(b, t->real);
    case Kind::kShortString:
      return Quote(std::string(b.begin() + 1, b.end()));
    case Kind::kSet: {
      const Type *e = Resolved(t->element);
      // Must mirror SetBytes in the encoder: in a 4-byte set of integers bit 0 stands for the
      // element type's low bound, in other sizes for 0.
      if (e->kind != Kind::kEnum && e->kind != Kind::kChar) return BitList(b, t->size == 4 ? e->low : 0);
      std::string s = "[";
      for (size_t bit = 0; bit < b.size() * 8; ++bit) {
        if (!(b[bit / 8] & (1u << (bit % 8)))) continue;
        // Characters follow the same rule, so bit 2 in a 4-byte set of 'a'..'z' is 97 + 2, 'c'.
        // Enumeration bits are plain ordinals in any size.
        int64_t v = e->kind == Kind::kChar && t->size == 4 ? int64_t(bit) + e->low : int64_t(bit);
        std::string elem = e->kind == Kind::kChar ? Quote(std::string(1, char(v)))
                           : v <= e->high && v >= e->low ? e->names[size_t(v)] : std::to_string(v);
        s += (s.size() > 1 ? ", " : "") + elem;
      }
      return s + "]";
    }
    // A record ends up here, and the empty result lets its bytes come out as hex from the
    // fallback.
    default:
      return "";
  }
}

// The form's own handlers print without an owner. In a form named Main, owner Main and method Save
// give Save, while owner Data gives Data.Save.
std::string BlockPrinter::EventText(const EventNames &e, const std::string &property) const {
  (void)property;
  return e.owner == formName_ ? e.method : e.owner + "." + e.method;
}

// The code tells width and sign but no names, so enumerations print as ordinals and sets as bit
// numbers from 0.
std::string BlockPrinter::ByCode(const Property &p, int depth) const {
  uint64_t raw = LeValue(p.bytes, p.bytes.size());
  switch (p.code) {
    case vcUnsigned8: case vcUnsigned16: case vcUnsigned32: case vcEnum: return std::to_string(raw);
    case vcSigned8: case vcSigned16: case vcSigned32: return std::to_string(Signed(raw, p.bytes.size()));
    case vcSingle: return RealOf(p.bytes, RealKind::kSingle);
    // vcReal8 also carries Comp and Currency, which a description alone can tell from Double; here
    // the eight bytes are read as a Double.
    case vcReal8: return RealOf(p.bytes, RealKind::kDouble);
    case vcExtended: return RealOf(p.bytes, RealKind::kExtended);
    case vcBoolean: case vcWordBool: case vcLongBool: return raw == 0 ? "False" : raw == 1 ? "True" : std::to_string(raw);
    case vcShortString: return Quote(std::string(p.bytes.begin() + 1, p.bytes.end()));
    case vcZString: return Quote(std::string(p.bytes.begin(), p.bytes.end() - 1));
    case vcSmallSet: case vcLargeSet: return BitList(p.bytes, 0);
    case vcChar: return Quote(std::string(1, char(p.bytes[0])));
    default: return Binary(p.bytes, depth);
  }
}

std::string BlockPrinter::ByKind(const Property &p, int depth) const {
  uint64_t raw = LeValue(p.bytes, p.bytes.size());
  switch (p.typeKind) {
    case tkUnsigned: case tkEnum: return std::to_string(raw);
    case tkSigned: return std::to_string(Signed(raw, p.bytes.size()));
    // The kind does not name the format, so the record's size chooses it; a real of another size
    // falls through to hex.
    case tkReal:
      if (p.size == 4 || p.size == 8 || p.size == 10)
        return RealOf(p.bytes, p.size == 4 ? RealKind::kSingle : p.size == 8 ? RealKind::kDouble : RealKind::kExtended);
      break;
    case tkShortString: return Quote(std::string(p.bytes.begin() + 1, p.bytes.end()));
    case tkSet: return BitList(p.bytes, 0);
    case tkBoolean: return raw == 0 ? "False" : raw == 1 ? "True" : std::to_string(raw);
    case tkChar: return p.bytes.size() == 1 ? Quote(std::string(1, char(p.bytes[0]))) : Binary(p.bytes, depth);
    default: break;
  }
  return Binary(p.bytes, depth);
}

void BlockPrinter::Section01(const std::vector<Property> &props, const ClassDesc *cls, const std::string &prefix,
                             int depth) {
  for (const Property &p : props) {
    const PropertyDesc *d = cls ? cls->FindProperty(p.name) : nullptr;
    std::string name = prefix + p.name;
    if (p.kind == kRecordLink) {
      Line(depth, name, p.link);
    } else if (p.code == vcSection) {
      // A nested section prints no block of its own: its lines stay at the same depth under a
      // longer prefix, as in Font.Size. When the property's class is unknown, null goes down and
      // the nested values print by code.
      const Type *t = d ? Resolved(d->type) : nullptr;
      Section01(p.nested, t && t->kind == Kind::kClass ? t->classDesc : nullptr, name + ".", depth);
    } else if (p.code == vcEvent) {
      Line(depth, name, EventText(p.event, p.name));
    } else {
      std::string typed = d ? Typed(p.bytes, d->type) : "";
      Line(depth, name, typed.empty() ? ByCode(p, depth) : typed);
    }
  }
}

// The property an older-build record writes: the one whose write access
// is the record's field or method.
const PropertyDesc *BlockPrinter::ByAccess(const ClassDesc *cls, const Property &p) const {
  // Event records carry their property's name. For the others the search climbs from the class to
  // its ancestors, and the first match wins. accessName must be in upper case, as Access30 writes
  // it.
  if (p.typeKind == tkMethodProc || p.typeKind == tkMethodFunc) return cls ? cls->FindProperty(p.event.property) : nullptr;
  for (const ClassDesc *c = cls; c; c = c->parent)
    for (const PropertyDesc &d : c->properties)
      if (!d.write.empty() && Upper(d.write) == p.accessName) return &d;
  return nullptr;
}

void BlockPrinter::Record30(const Property &p, const ClassDesc *cls, int depth) {
  const PropertyDesc *d = ByAccess(cls, p);
  // With no matching property the line still needs a name: an event uses the one in its record,
  // anything else its access name in brackets, such as [SETWIDTH].
  std::string name = d ? d->name : p.typeKind == tkMethodProc || p.typeKind == tkMethodFunc ? p.event.property
                                                                                           : "[" + p.accessName + "]";
  if (p.typeKind == tkMethodProc || p.typeKind == tkMethodFunc) return Line(depth, name, EventText(p.event, name));
  if (p.typeKind == tkReference) return Line(depth, name, p.link);
  std::string typed = d ? Typed(p.bytes, d->type) : "";
  Line(depth, name, typed.empty() ? ByKind(p, depth) : typed);
}

bool IsNameRecord(const Property &p, Flavor flavor, const ClassDesc *cls) {
  if (flavor == Flavor::k01) return p.kind == kRecordValue && p.code == vcShortString && p.name == "Name";
  if (p.typeKind != tkShortString) return false;
  const PropertyDesc *name = cls ? cls->FindProperty("Name") : nullptr;
  // Older records hold no property name, so the Name record is known by its write access, with
  // SETNAME assumed when the description gives none.
  return p.accessName == (name && !name->write.empty() ? Upper(name->write) : "SETNAME");
}

void BlockPrinter::Object_(const tv::ufd::Object &o, int depth) {
  const ClassDesc *cls = ClassOf(o);
  std::vector<Property> props = o.properties;
  std::string name;
  // The name moves from the records to the object line, hence the copy of the properties. The
  // search runs from the end, where the encoder puts the name record.
  for (size_t i = props.size(); i-- > 0;)
    if (IsNameRecord(props[i], flavor_, cls)) {
      name = std::string(props[i].bytes.begin() + 1, props[i].bytes.end());
      props.erase(props.begin() + long(i));
      break;
    }
  if (depth == 0) formName_ = name;
  // A component with a type name prints as TypeName(ClassName); one without a name record gets no
  // "Name: " part.
  std::string cls_text = o.hasTypeName ? o.typeName + "(" + o.className + ")" : o.className;
  out_ += std::string(size_t(depth) * 2, ' ') + "object " + (name.empty() ? "" : name + ": ") + cls_text + "\n";
  if (flavor_ == Flavor::k01) Section01(props, cls, "", depth + 1);
  else
    for (const Property &p : props) Record30(p, cls, depth + 1);
  for (const Resource &r : o.resources) Line(depth + 1, r.name, Binary(r.data, depth + 1));
  for (const tv::ufd::Object &c : o.children) Object_(c, depth + 1);
  out_ += std::string(size_t(depth) * 2, ' ') + "end\n";
}

// The flavor must be set before the first form, as Object_ chooses the record layout by it. Forms
// follow one another in the text, each root replacing formName_.
std::string BlockPrinter::Print(const Block &b) {
  flavor_ = b.flavor;
  for (const Form &f : b.forms) Object_(f.root, 0);
  return out_;
}

}  // namespace

std::string DecodeBlock(const Block &block, const TypeDb *types) {
  return BlockPrinter(types).Print(block);
}

}  // namespace ufdc
