// Form text to form data: each line is typed by the class that the
// object's description gives, its value checked against that type and
// stored with the value code of its size.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>

#include "form_codec.h"

namespace ufdc {

using namespace tv::ufd;

namespace {

// RealBytes copies the first ten bytes of a long double as the stored value. On a host whose long
// double is a plain double those bytes would be something else, so the build stops there.
static_assert(std::numeric_limits<long double>::digits == 64, "Extended values are made with the host's 80-bit reals");

// The reader keeps at most 64 characters of a name it looks up.
constexpr size_t kNameMax = 64;

// The inverse of LeValue. Bytes above `size` are dropped without notice, so callers check the
// range first; a negative value passed as its two's complement survives, -2 in two bytes being FE
// FF.
std::vector<uint8_t> Le(uint64_t v, uint32_t size) {
  std::vector<uint8_t> b(size);
  for (uint32_t i = 0; i < size && i < 8; ++i) b[i] = uint8_t(v >> (8 * i));
  return b;
}

// The first name a type is known by: TColor for a property declared
// TColor, TSides for an element of a set type of that name.
std::string TypeLabel(const Type *declared) {
  // Follows references until some type has a name. The label goes into error messages and never
  // into the data.
  for (const Type *t = declared; t; t = t->kind == Kind::kRef ? t->target : nullptr) {
    if (!t->name.empty()) return t->name;
    if (!t->refName.empty()) return t->refName;
  }
  return "its type";
}

// Encodes one form. Encode first stores the form's name and class and collects the names of all
// components, because Link and Event check against them. Then EncodeObject walks the tree: Section
// turns an object's lines into records, Record picks Value, Link or Event by the property's type,
// and NestedObject goes back to Section for dotted lines. names_ only grows, so each form needs an
// encoder of its own.
class FormEncoder {
 public:
  FormEncoder(const TypeDb &db, const EncodeOptions &o, const std::string &file) : db_(db), opt_(o), file_(file) {}
  Block Encode(const TextObject &form);

 private:
  [[noreturn]] void Fail(Pos pos, const std::string &message) const { throw TextError(file_, pos, message); }
  void CollectNames(const TextObject &o);
  const ClassDesc *ClassOf(const TextObject &o) const;
  Object EncodeObject(const TextObject &o);
  std::vector<Property> Section(const ClassDesc *cls, const std::vector<const TextLine *> &lines,
                                std::vector<Resource> *resources);
  Property NestedObject(const PropertyDesc &p, const std::vector<const TextLine *> &lines, Pos pos);
  Property Record(const PropertyDesc &p, const TextLine &l, const ClassDesc *cls);
  void Access30(Property &r, const PropertyDesc &p, const ClassDesc *cls, Pos pos) const;
  Property NameRecord(const TextObject &o, const ClassDesc *cls);

  int64_t Ordinal(const TextValue &v, const Type *declared, const Type *t) const;
  int64_t IntegerValue(const TextValue &v) const;
  std::vector<uint8_t> RealBytes(const TextValue &v, const Type *t) const;
  std::vector<uint8_t> SetBytes(const TextValue &v, const Type *declared) const;
  std::vector<uint8_t> StringBytes(const TextValue &v, const Type *t) const;
  void Value(Property &r, const TextValue &v, const Type *declared, const std::string &name);
  void Link(Property &r, const TextValue &v);
  void Event(Property &r, const TextValue &v, const PropertyDesc &p);

  const TypeDb &db_;
  EncodeOptions opt_;
  std::string file_;
  std::string formName_, formClass_;
  std::set<std::string> names_;  // upper case
};

// Runs over the whole tree before anything is encoded, so a link may name a component that comes
// later in the text. Names are compared in upper case: Button1 and BUTTON1 clash. Components
// without a name are allowed and skipped, and the form's own name is in the set too.
void FormEncoder::CollectNames(const TextObject &o) {
  if (!o.name.empty()) {
    if (o.name.size() > kNameMax) Fail(o.pos, "name " + o.name + " longer than 64 characters");
    if (!names_.insert(Upper(o.name)).second) Fail(o.pos, "a second component named " + o.name);
  }
  if (o.className.size() > kNameMax || o.typeName.size() > kNameMax) Fail(o.pos, "class name longer than 64 characters");
  for (const TextObject &c : o.children) CollectNames(c);
}

// A component is typed by the class a program makes of it (its type name
// when it has a description), else by its registered class.
const ClassDesc *FormEncoder::ClassOf(const TextObject &o) const {
  const ClassDesc *cls = o.hasTypeName ? db_.FindClass(o.typeName) : nullptr;
  if (!cls) cls = db_.FindClass(o.className);
  // Without a description no line can be typed, so unlike the decoder the encoder has nothing to
  // fall back on and stops.
  if (!cls) Fail(o.pos, "class " + (o.hasTypeName ? o.typeName : o.className) + " has no description");
  return cls;
}

Object FormEncoder::EncodeObject(const TextObject &o) {
  Object out;
  out.className = o.className;
  out.hasTypeName = o.hasTypeName;
  out.typeName = o.typeName;
  const ClassDesc *cls = ClassOf(o);
  std::vector<const TextLine *> lines;
  for (const TextLine &l : o.lines) {
    // NameRecord makes this record from the object line, and a written one would be a second.
    // Dotted paths such as Font.Name are not affected.
    if (l.path.size() == 1 && SameText(l.path[0], "Name")) Fail(l.pos, "the object line gives the component's name");
    lines.push_back(&l);
  }
  out.properties = Section(cls, lines, &out.resources);
  // The name record follows all other properties, and the decoder looks for it from the end.
  if (!o.name.empty()) out.properties.push_back(NameRecord(o, cls));
  for (const TextObject &c : o.children) out.children.push_back(EncodeObject(c));
  return out;
}

// The lines of one object; dotted lines of one object property gather in
// one nested section where the first of them stands.
std::vector<Property> FormEncoder::Section(const ClassDesc *cls, const std::vector<const TextLine *> &lines,
                                           std::vector<Resource> *resources) {
  // Example: Font.Size, Width, Font.Color give two records, a Font section with Size and Color,
  // then Width. props and slots grow together, one entry per record, and a slot's number indexes
  // both nestedLines and nestedProps.
  std::vector<Property> props;
  std::map<std::string, size_t> nestedAt;
  std::vector<std::vector<TextLine>> nestedLines;
  std::vector<std::pair<const PropertyDesc *, Pos>> nestedProps;
  std::vector<int> slots;  // per record: -1, or the nested group it stands for
  for (const TextLine *l : lines) {
    const std::string &name = l->path[0];
    if (name.size() > kNameMax) Fail(l->pos, "property name longer than 64 characters");
    const PropertyDesc *p = cls->FindProperty(name);
    // A name the class does not know can still be a data block, if it has no dots and a binary
    // value. Nested sections pass null for resources, so there it is an error.
    if (!p) {
      if (l->path.size() == 1 && l->value.kind == TextValue::kBinary && resources) {
        if (name.size() > kResourceNameMax) Fail(l->pos, "name of a data block longer than 32 characters");
        if (l->value.bytes.empty()) Fail(l->value.pos, "data block " + name + " is empty");
        resources->push_back({name, l->value.bytes});
        continue;
      }
      Fail(l->pos, "class " + cls->name + " has no published property " + name);
    }
    if (l->path.size() == 1) {
      props.push_back(Record(*p, *l, cls));
      slots.push_back(-1);
      continue;
    }
    // Older records name a write access of the component itself and have no nested sections, so a
    // dotted line cannot be expressed.
    if (opt_.flavor == Flavor::k30) Fail(l->pos, "the older build's form data holds no properties of objects");
    if (Resolved(p->type)->kind != Kind::kClass) Fail(l->pos, "property " + name + " holds no object");
    // The key is in upper case, so Font.Size and FONT.Color share a group. For a new name the
    // value is the index the group gets just below; for a known one emplace returns the existing
    // entry.
    auto [it, fresh] = nestedAt.emplace(Upper(name), nestedLines.size());
    if (fresh) {
      nestedLines.emplace_back();
      nestedProps.emplace_back(p, l->pos);
      // An empty record holds the place of the section until all its lines are known.
      props.emplace_back();
      slots.push_back(int(it->second));
    }
    // The line is copied because its first path part is cut off: A.B.C goes down as B.C, and the
    // nested call groups it again by B.
    TextLine inner = *l;
    inner.path.erase(inner.path.begin());
    nestedLines[it->second].push_back(inner);
  }
  // Sections are filled in a second pass, since lines of one group may be scattered over the whole
  // object. nestedLines no longer grows here, so the pointers into it stay valid.
  for (size_t i = 0; i < props.size(); ++i) {
    if (slots[i] < 0) continue;
    std::vector<const TextLine *> inner;
    for (const TextLine &l : nestedLines[slots[i]]) inner.push_back(&l);
    props[i] = NestedObject(*nestedProps[slots[i]].first, inner, nestedProps[slots[i]].second);
  }
  return props;
}

// pos is that of the group's first line, where a missing description is reported. The null for
// resources keeps data blocks out of nested sections.
Property FormEncoder::NestedObject(const PropertyDesc &p, const std::vector<const TextLine *> &lines, Pos pos) {
  const ClassDesc *cls = Resolved(p.type)->classDesc;
  if (!cls) Fail(pos, "the class of property " + p.name + " has no description");
  Property r;
  r.name = p.name;
  r.code = vcSection;
  r.nested = Section(cls, lines, nullptr);
  return r;
}

Property FormEncoder::Record(const PropertyDesc &p, const TextLine &l, const ClassDesc *cls) {
  // Dotted lines do not pass through here, so a read-only object property can still have its own
  // properties set.
  if (p.readOnly) Fail(l.pos, "property " + p.name + " is read only");
  Property r;
  r.name = p.name;
  const Type *t = Resolved(p.type);
  // An older record is found by its write access instead of the property's name, so the name is
  // cleared. Its size field is the declared type's size, by which ByKind tells the real formats
  // apart.
  if (opt_.flavor == Flavor::k30) {
    r.name.clear();
    r.size = t->size;
    Access30(r, p, cls, l.pos);
  }
  switch (t->kind) {
    case Kind::kClass: Link(r, l.value); break;
    case Kind::kMethod: Event(r, l.value, p); break;
    default: Value(r, l.value, p.type, p.name); break;
  }
  return r;
}

// The older build's records name the write access: a published field (by
// its offset and name) or the write method.
void FormEncoder::Access30(Property &r, const PropertyDesc &p, const ClassDesc *cls, Pos pos) const {
  if (p.write.empty()) Fail(pos, "the description of " + p.name + " names no write access, which the older build's data needs");
  // Fields are tried first, and a write name that is no field is taken for a method. Both are
  // stored in upper case, the form in which ByAccess compares them.
  if (const FieldDesc *f = cls->FindField(p.write)) {
    if (!f->hasOffset) Fail(pos, "the description of field " + f->name + " gives no offset ('at')");
    r.access = kAccessField, r.fieldOffset = f->offset, r.accessName = Upper(f->name);
  } else {
    r.access = kAccessMethod, r.accessName = Upper(p.write);
  }
}

// Builds the line "Name = '...'" and sends it through Record, so the name meets the same checks as
// a written property: read only, string length and, for the older build, write access. Errors
// point at the object line.
Property FormEncoder::NameRecord(const TextObject &o, const ClassDesc *cls) {
  const PropertyDesc *p = cls->FindProperty("Name");
  if (!p) Fail(o.pos, "class " + cls->name + " has no published property Name");
  TextLine l;
  l.path = {"Name"};
  l.pos = o.pos;
  l.value.kind = TextValue::kString;
  l.value.text = o.name;
  l.value.pos = o.pos;
  return Record(*p, l, cls);
}

int64_t FormEncoder::IntegerValue(const TextValue &v) const {
  // The negative side reaches one further, so -9223372036854775808 is accepted and its positive
  // counterpart is not. Subtracting from an unsigned 0 avoids the signed overflow that negating
  // that value would cause.
  if (v.magnitude > (v.negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull)) Fail(v.pos, "number out of range");
  return v.negative ? int64_t(0 - v.magnitude) : int64_t(v.magnitude);
}

// An integer, or a constant of the property's type or of a type it is
// declared through.
bool FindConstant(const Type *declared, const std::string &name, int64_t &value) {
  // Starts at the nearest type, whose constants hide equal names further along. Letter case does
  // not matter, and `value` is left as it was when nothing matches.
  for (const Type *d = declared; d; d = d->kind == Kind::kRef ? d->target : nullptr)
    for (const auto &[n, c] : d->constants)
      if (SameText(n, name)) {
        value = c;
        return true;
      }
  return false;
}

// An integer, or a constant of the property's type or of a type it is
// declared through.
int64_t FormEncoder::Ordinal(const TextValue &v, const Type *declared, const Type *t) const {
  int64_t value = 0;
  if (v.kind == TextValue::kInteger) value = IntegerValue(v);
  else if (v.kind != TextValue::kName) Fail(v.pos, "integer expected for " + TypeLabel(declared));
  else if (!FindConstant(declared, v.text, value)) Fail(v.pos, v.text + " is not a constant of " + TypeLabel(declared));
  // Constants are checked as well as numbers. The bounds are those of the resolved type, and the
  // check matters because Le would simply cut off the high bytes of a larger value.
  if (value < t->low || value > t->high)
    Fail(v.pos, std::to_string(value) + " is outside " + std::to_string(t->low) + ".." + std::to_string(t->high) +
                    " of " + TypeLabel(declared));
  return value;
}

std::vector<uint8_t> FormEncoder::RealBytes(const TextValue &v, const Type *t) const {
  long double x;
  if (v.kind == TextValue::kInteger) {
    // The magnitude is used directly, without IntegerValue's signed limit; a 64-bit mantissa holds
    // any 64-bit magnitude exactly.
    x = (long double)v.magnitude;
    if (v.negative) x = -x;
  } else if (v.kind == TextValue::kReal) {
    x = std::strtold(v.text.c_str(), nullptr);
  } else {
    Fail(v.pos, "number expected");
  }
  // A number too large even for Extended comes out of strtold as infinity and is caught here,
  // before the narrower checks.
  if (!std::isfinite(x)) Fail(v.pos, "number out of range");
  switch (t->real) {
    case RealKind::kSingle: {
      if (std::fabs(x) > FLT_MAX) Fail(v.pos, "number out of range of Single");
      // The text is parsed again as the target type, because going through long double would round
      // twice and could end one step off. An integer is exact in x and so is rounded once.
      float f = float(v.kind == TextValue::kReal ? std::strtof(v.text.c_str(), nullptr) : float(x));
      std::vector<uint8_t> b(4);
      std::memcpy(b.data(), &f, 4);
      return b;
    }
    case RealKind::kDouble: {
      if (std::fabs(x) > DBL_MAX) Fail(v.pos, "number out of range of Double");
      double d = v.kind == TextValue::kReal ? std::strtod(v.text.c_str(), nullptr) : double(x);
      std::vector<uint8_t> b(8);
      std::memcpy(b.data(), &d, 8);
      return b;
    }
    case RealKind::kExtended: {
      std::vector<uint8_t> b(10);
      std::memcpy(b.data(), &x, 10);
      return b;
    }
    case RealKind::kComp: {
      // The limit is 2 to the 63rd, and reaching it in either direction is refused, so the
      // conversion to int64_t below cannot overflow.
      if (x != std::floor(x) || std::fabs(x) >= 9223372036854775808.0L) Fail(v.pos, "Comp holds whole numbers of 64 bits");
      return Le(uint64_t(int64_t(x)), 8);
    }
    case RealKind::kCurrency: {
      // Stored in ten-thousandths, with halves rounded away from zero: 1.23456 becomes 12346 and
      // reads back as 1.2346. The range is checked after scaling, since it is the scaled value
      // that must fit 64 bits.
      long double scaled = std::roundl(x * 10000.0L);
      if (std::fabs(scaled) >= 9223372036854775808.0L) Fail(v.pos, "number out of range of Currency");
      return Le(uint64_t(int64_t(scaled)), 8);
    }
  }
  return {};
}

// Element bits: an enumeration's by ordinal; integers and characters of a
// 4-byte set from the element type's low bound, of a 32-byte set from 0.
std::vector<uint8_t> FormEncoder::SetBytes(const TextValue &v, const Type *declared) const {
  const Type *t = Resolved(declared);
  if (v.kind != TextValue::kSet) Fail(v.pos, "set expected ([...])");
  const Type *e = Resolved(t->element);
  // The bytes start at zero, so an empty set is all zeros, and naming an element twice changes
  // nothing.
  std::vector<uint8_t> b(t->size);
  for (const TextValue &x : v.elements) {
    int64_t value;
    if (e->kind == Kind::kEnum) {
      if (x.kind != TextValue::kName) Fail(x.pos, "element of " + TypeLabel(declared) + " expected");
      // -1 can stand for "not found" because ordinals start at 0. The search covers the element
      // type's own range, so names outside a subrange are refused.
      value = -1;
      for (int64_t i = e->low; i <= e->high; ++i)
        if (SameText(e->names[size_t(i)], x.text)) value = i;
      if (value < 0) Fail(x.pos, x.text + " is not an element of " + TypeLabel(declared));
    } else if (x.kind == TextValue::kString && e->kind == Kind::kChar) {
      if (x.text.size() != 1) Fail(x.pos, "character expected");
      value = uint8_t(x.text[0]);
    } else if (x.kind == TextValue::kInteger && e->kind != Kind::kChar) {
      value = IntegerValue(x);
    } else {
      Fail(x.pos, "element of " + TypeLabel(declared) + " expected");
    }
    if (value < e->low || value > e->high) Fail(x.pos, std::to_string(value) + " is not an element of " + TypeLabel(declared));
    // In a 4-byte set of 10..20, element 12 is bit 2 and sets 04 in the first byte. In a 32-byte
    // set 'A' is bit 65, which is 02 in byte 8. BlockPrinter::Typed reverses this, and the two
    // must change together.
    int64_t bit = e->kind != Kind::kEnum && t->size == 4 ? value - e->low : value;
    // The element range alone does not protect the array: ordinal 35 of a long enumeration would
    // lie outside a 4-byte set.
    if (bit >= int64_t(t->size) * 8) Fail(x.pos, "element beyond the set's bits");
    b[size_t(bit / 8)] |= uint8_t(1u << (bit % 8));
  }
  return b;
}

std::vector<uint8_t> FormEncoder::StringBytes(const TextValue &v, const Type *t) const {
  if (v.kind != TextValue::kString) Fail(v.pos, "string expected");
  // The type's size includes the length byte, so a property of size 21 holds 20 characters.
  if (v.text.size() + 1 > t->size)
    Fail(v.pos, "string of " + std::to_string(v.text.size()) + " characters; the property holds " +
                    std::to_string(t->size - 1));
  std::vector<uint8_t> b{uint8_t(v.text.size())};
  b.insert(b.end(), v.text.begin(), v.text.end());
  return b;
}

// Sizes other than 1 and 2 count as four bytes.
uint8_t OrdinalCode(bool isSigned, uint32_t size) {
  if (size == 1) return isSigned ? vcSigned8 : vcUnsigned8;
  if (size == 2) return isSigned ? vcSigned16 : vcUnsigned16;
  return isSigned ? vcSigned32 : vcUnsigned32;
}

// kOtherBool is among the kinds that become tkOther, so in older data such a value prints as hex
// when no description types it.
uint8_t TypeKindOf(const Type *t) {
  switch (t->kind) {
    case Kind::kUnsigned: return tkUnsigned;
    case Kind::kSigned: return tkSigned;
    case Kind::kReal: return tkReal;
    case Kind::kClass: return tkClass;
    case Kind::kShortString: return tkShortString;
    case Kind::kEnum: return tkEnum;
    case Kind::kSet: return tkSet;
    case Kind::kBoolean: return tkBoolean;
    case Kind::kChar: return tkChar;
    case Kind::kClassRef: return tkClassRef;
    case Kind::kRecord: return tkRecord;
    default: return tkOther;
  }
}

// Fills in the value code, the type kind and the bytes whatever the flavor; the decoder reads the
// code in newer records and the kind in older ones. Links and events never come here, as Record
// sends them elsewhere.
void FormEncoder::Value(Property &r, const TextValue &v, const Type *declared, const std::string &name) {
  const Type *t = Resolved(declared);
  r.typeKind = TypeKindOf(t);
  // Accepts the two words in any letter case, but no numbers. Fail does not return, so the last
  // path needs no value.
  auto boolean = [&]() -> uint64_t {
    if (v.kind == TextValue::kName && SameText(v.text, "True")) return 1;
    if (v.kind == TextValue::kName && SameText(v.text, "False")) return 0;
    Fail(v.pos, "True or False expected");
  };
  switch (t->kind) {
    case Kind::kUnsigned: case Kind::kSigned:
      r.code = OrdinalCode(t->kind == Kind::kSigned, t->size);
      r.bytes = Le(uint64_t(Ordinal(v, declared, t)), t->size);
      break;
    case Kind::kEnum: {
      // Enumeration values must be given by name. The loop below covers low to high, so a subrange
      // refuses names of its base type that lie outside it.
      if (v.kind != TextValue::kName) Fail(v.pos, "value of " + TypeLabel(declared) + " expected");
      int64_t ord = -1;
      for (int64_t i = t->low; i <= t->high; ++i)
        if (SameText(t->names[size_t(i)], v.text)) ord = i;
      if (ord < 0) Fail(v.pos, v.text + " is not a value of " + TypeLabel(declared));
      r.code = vcEnum;
      r.bytes = Le(uint64_t(ord), t->size);
      break;
    }
    case Kind::kBoolean:
      r.code = vcBoolean, r.bytes = Le(boolean(), 1);
      break;
    case Kind::kOtherBool:
      // The one-byte case is stored as vcUnsigned8, so without a description it prints as 0 or 1
      // instead of False or True.
      r.code = t->size == 1 ? vcUnsigned8 : t->size == 2 ? vcWordBool : vcLongBool;
      r.bytes = Le(boolean(), t->size);
      break;
    case Kind::kChar:
      if (v.kind != TextValue::kString || v.text.size() != 1) Fail(v.pos, "character expected");
      if (uint8_t(v.text[0]) < t->low || uint8_t(v.text[0]) > t->high) Fail(v.pos, "character outside " + TypeLabel(declared));
      r.code = vcChar, r.bytes = {uint8_t(v.text[0])};
      break;
    case Kind::kReal:
      // All eight-byte reals share one code, though RealBytes fills them differently by the real
      // kind.
      r.code = t->size == 4 ? vcSingle : t->size == 10 ? vcExtended : vcReal8;
      r.bytes = RealBytes(v, t);
      break;
    case Kind::kShortString:
      r.code = vcShortString, r.bytes = StringBytes(v, t);
      break;
    case Kind::kSet:
      r.code = t->size == 4 ? vcSmallSet : vcLargeSet, r.bytes = SetBytes(v, declared);
      break;
    case Kind::kRecord:
      // A record is raw bytes and must match the type's size exactly. The decoder prints it in the
      // same braces, so its output can be read back here.
      if (v.kind != TextValue::kBinary || v.bytes.size() != t->size)
        Fail(v.pos, "binary data of " + std::to_string(t->size) + " bytes expected for " + TypeLabel(declared));
      r.code = vcCounted, r.bytes = v.bytes;
      break;
    default:
      Fail(v.pos, "property " + name + " of type " + TypeLabel(declared) + " is not stored in form data");
  }
}

// A component reference names another component of the form.
void FormEncoder::Link(Property &r, const TextValue &v) {
  if (v.kind != TextValue::kName || v.text.find('.') != std::string::npos) Fail(v.pos, "component name expected");
  // The set is complete by now, so the order of components does not matter, and the form itself
  // can be named.
  if (!names_.count(Upper(v.text))) Fail(v.pos, "the form has no component named " + v.text);
  if (opt_.flavor == Flavor::k01) r.kind = kRecordLink, r.code = vcLink;
  else r.typeKind = tkReference;
  r.link = v.text;
}

// An event names the handler, a method of the form's class, or of the
// class of another component as Owner.Method.  The reader looks for the
// handler's class as "T" + the owner's name, so a form's handlers need a
// form class named after the form.
void FormEncoder::Event(Property &r, const TextValue &v, const PropertyDesc &p) {
  if (v.kind != TextValue::kName) Fail(v.pos, "method name expected");
  size_t dot = v.text.find('.');
  // With an explicit owner this check is skipped. Without one, a form named Main needs the class
  // TMain, in any letter case.
  if (dot == std::string::npos && !SameText(formClass_, "T" + formName_))
    Fail(v.pos, "the handler is looked up in class T" + formName_ + ", not in the form's class " + formClass_);
  r.event.owner = dot == std::string::npos ? formName_ : v.text.substr(0, dot);
  r.event.method = dot == std::string::npos ? v.text : v.text.substr(dot + 1);
  // For older records this is the one place that keeps the property's name, and the decoder finds
  // the property by it.
  r.event.property = p.name;
  // Checked after the split, so owner and method may have 64 characters each.
  if (r.event.method.size() > kNameMax || r.event.owner.size() > kNameMax) Fail(v.pos, "name longer than 64 characters");
  if (opt_.flavor == Flavor::k01) r.code = vcEvent;
  else r.typeKind = Resolved(p.type)->function ? tkMethodFunc : tkMethodProc;
}

// The form's name and class must be stored before EncodeObject, as Event reads both. The name is
// required because it is the owner recorded for handlers written without one.
Block FormEncoder::Encode(const TextObject &form) {
  if (form.name.empty()) Fail(form.pos, "a form needs a name (object Name: TClass)");
  if (form.hasTypeName) Fail(form.pos, "a form takes no type name");
  formName_ = form.name;
  formClass_ = form.className;
  CollectNames(form);
  Form f;
  // Form and unit names are stored in upper case, while the class name keeps its spelling from the
  // text.
  f.formName = Upper(form.name);
  f.unitName = Upper(opt_.unitName);
  f.className = form.className;
  f.sourcePath = opt_.sourcePath;
  f.root = EncodeObject(form);
  Block b;
  b.flavor = opt_.flavor;
  b.forms.push_back(std::move(f));
  return b;
}

}  // namespace

// A new encoder for each call keeps one form's names out of the next. It holds `types` by
// reference and does not outlive the call.
Block EncodeForm(const TextObject &form, const TypeDb &types, const EncodeOptions &options, const std::string &file) {
  return FormEncoder(types, options, file).Encode(form);
}

}  // namespace ufdc
