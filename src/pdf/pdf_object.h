// The PDF object model: direct objects and the containers that own them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velliro {

// Writes the bytes of text unchanged; all literal output goes through it.
void WriteText(std::ostream& out, std::string_view text);

// String bytes with the eight PDF escapes applied, without the parentheses.
std::string EscapePDFString(std::string_view bytes);

class TPDFObject {
 public:
  virtual ~TPDFObject() = default;
  // Writes the object's PDF syntax at the stream's current position.
  virtual void Write(std::ostream& out) const = 0;

  std::int32_t ObjectNumber = 0;  // 0 while direct; set when registered
  std::int64_t Position = 0;      // offset of the header line, set when written
};

using TPDFObjectPtr = std::unique_ptr<TPDFObject>;

// Holds numbers only, never a pointer to its target.
class TPDFRefObject : public TPDFObject {
 public:
  explicit TPDFRefObject(std::int32_t number, std::int32_t generation = 0)
      : Number(number), Generation(generation) {}
  void Write(std::ostream& out) const override;
  std::int32_t Number;
  std::int32_t Generation;
};

class TPDFIntegerObject : public TPDFObject {
 public:
  explicit TPDFIntegerObject(std::int64_t value) : Value(value) {}
  void Write(std::ostream& out) const override;
  std::int64_t Value;
};

// Whole numbers are written as integers, others with two decimals.
class TPDFRealObject : public TPDFObject {
 public:
  explicit TPDFRealObject(double value) : Value(value) {}
  void Write(std::ostream& out) const override;
  double Value;
};

class TPDFBooleanObject : public TPDFObject {
 public:
  explicit TPDFBooleanObject(bool value) : Value(value) {}
  void Write(std::ostream& out) const override;
  bool Value;
};

// A literal string of raw bytes.
class TPDFStringObject : public TPDFObject {
 public:
  explicit TPDFStringObject(std::string value) : Value(std::move(value)) {}
  void Write(std::ostream& out) const override;
  std::string Value;
};

// A name; Value has no leading slash.
class TPDFNameObject : public TPDFObject {
 public:
  explicit TPDFNameObject(std::string value) : Value(std::move(value)) {}
  void Write(std::ostream& out) const override;
  std::string Value;
};

class TPDFArrayObject : public TPDFObject {
 public:
  TPDFArrayObject() = default;
  ~TPDFArrayObject() override;
  void Write(std::ostream& out) const override;

  TPDFObject& Add(TPDFObjectPtr item);
  std::size_t Count() const { return Items.size(); }
  TPDFObject& Item(std::size_t index) const { return *Items.at(index); }

 private:
  std::vector<TPDFObjectPtr> Items;
};

// Keeps insertion order; a repeated key is added as a second entry.
class TPDFDictionaryObject : public TPDFObject {
 public:
  TPDFDictionaryObject() = default;
  ~TPDFDictionaryObject() override;
  void Write(std::ostream& out) const override;

  TPDFObject& Add(std::string key, TPDFObjectPtr object);
  TPDFObject& Insert(std::size_t index, std::string key, TPDFObjectPtr object);
  // Index of the first entry with key, or -1.
  int IndexOf(std::string_view key) const;
  std::size_t Count() const { return Entries.size(); }
  const std::string& KeyAt(std::size_t index) const { return Entries.at(index).first; }
  TPDFObject& ObjectAt(std::size_t index) const { return *Entries.at(index).second; }
  // Puts object in place of the entry's object and hands back the old one.
  TPDFObjectPtr Replace(std::size_t index, TPDFObjectPtr object);

 private:
  std::vector<std::pair<std::string, TPDFObjectPtr>> Entries;
};

// Helpers that keep object creation short.
inline TPDFObjectPtr MakeName(std::string value) {
  return std::make_unique<TPDFNameObject>(std::move(value));
}
inline TPDFObjectPtr MakeInteger(std::int64_t value) {
  return std::make_unique<TPDFIntegerObject>(value);
}
inline TPDFObjectPtr MakeRef(std::int32_t number) {
  return std::make_unique<TPDFRefObject>(number, 0);
}

}  // namespace velliro
