// Engine::iXML: an XML element as every configuration reader sees it.
//
// Children are kept by element name (byte order of the UTF-8 names) and, among
// equal names, in document order; attributes by name. Attribute values and
// text come back as wide text; a missing attribute reads as the shared empty
// text, so a conversion of ValueParsing.h keeps the reader's default. Values
// are kept as the file gave them and converted to wide text only when read
// as wide text. The document element's own name is not kept.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/DXColor.h"
#include "Engine/cVector2.h"

namespace Engine {

class iXML;
class cXML;

// The attributes of one element: names in byte order, one value per name.
// Kept as a sorted vector: elements carry few attributes, and this makes
// building and reading them cheap. Behaves as an ordered map for what readers
// do with it (range-for, find, count, operator[]).
class XmlAttributes {
 public:
  using value_type = std::pair<std::string, std::wstring>;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;

  XmlAttributes() = default;
  XmlAttributes(std::initializer_list<value_type> items) {
    for (const auto& item : items) (*this)[item.first] = item.second;
  }

  iterator begin() { return m_items.begin(); }
  iterator end() { return m_items.end(); }
  const_iterator begin() const { return m_items.begin(); }
  const_iterator end() const { return m_items.end(); }
  std::size_t size() const { return m_items.size(); }
  bool empty() const { return m_items.empty(); }
  void clear() { m_items.clear(); }
  void reserve(std::size_t n) { m_items.reserve(n); }

  const_iterator find(std::string_view name) const {
    auto it = lowerBound(name);
    return it != m_items.end() && it->first == name ? it : m_items.end();
  }
  iterator find(std::string_view name) {
    auto it = lowerBound(name);
    return it != m_items.end() && it->first == name ? it : m_items.end();
  }
  std::size_t count(std::string_view name) const { return find(name) == end() ? 0 : 1; }
  // The value of that name, inserted empty when absent.
  std::wstring& operator[](std::string_view name) {
    auto it = lowerBound(name);
    if (it == m_items.end() || it->first != name) {
      it = m_items.emplace(it, std::string(name), std::wstring());
    }
    return it->second;
  }
  // Inserts when absent; an existing value stays.
  std::pair<iterator, bool> emplace(std::string name, std::wstring value) {
    auto it = lowerBound(name);
    if (it != m_items.end() && it->first == name) return {it, false};
    return {m_items.emplace(it, std::move(name), std::move(value)), true};
  }
  bool operator==(const XmlAttributes& other) const { return m_items == other.m_items; }

 private:
  const_iterator lowerBound(std::string_view name) const {
    return std::lower_bound(
        m_items.begin(), m_items.end(), name,
        [](const value_type& item, std::string_view n) { return item.first < n; });
  }
  iterator lowerBound(std::string_view name) {
    return std::lower_bound(
        m_items.begin(), m_items.end(), name,
        [](const value_type& item, std::string_view n) { return item.first < n; });
  }

  std::vector<value_type> m_items;
};

// Ordered by byte order of the names, then document order; std::less<> lets
// lookups take a name without building a string.
using XmlChildren = std::multimap<std::string, iXML*, std::less<>>;
using XmlNodeList = std::vector<iXML*>;

class iXML {
 public:
  // Gives up the caller's use of a document; always true.
  virtual bool release() = 0;
  virtual ~iXML() = default;
  // The node as the engine's document class: for writing to it and for
  // holding a document through a cResourceHandle<cXML>. Every node the
  // engine hands out is one.
  virtual cXML* asXml() = 0;

  // Appends, in document order, the children of that name whose attributes
  // hold every (name, value) pair of the filter; an empty filter takes all.
  virtual void getChildrenByName(const std::string& name, const XmlAttributes& filter,
                                 XmlNodeList& list) = 0;
  virtual int countChildrenByName(const std::string& name, XmlNodeList& list) = 0;
  // The first child of that name; false and `out` untouched when none.
  virtual bool getChild(const std::string& name, iXML*& out) = 0;
  // The child at that index in iteration order; false past the end.
  virtual bool getChildAt(int index, iXML*& out, std::string* name) = 0;
  // Typed readers of the first child's text; false and `out` untouched when
  // there is no such child.
  virtual bool getChildBool(const std::string& name, bool& out) = 0;
  virtual bool getChildColor(const std::string& name, DXColor& out) = 0;
  virtual bool getChildVector2(const std::string& name, cVector2& out) = 0;
  virtual bool getChildLongLong(const std::string& name, long long& out) = 0;
  virtual bool getChildDouble(const std::string& name, double& out) = 0;
  virtual bool getChildFloat(const std::string& name, float& out) = 0;
  virtual bool getChildULong(const std::string& name, unsigned long& out) = 0;
  virtual bool getChildLong(const std::string& name, long& out) = 0;
  virtual bool getChildInt(const std::string& name, int& out) = 0;
  virtual bool getChildWString(const std::string& name, std::wstring& out) = 0;
  virtual bool getChildString(const std::string& name, std::string& out) = 0;
  // Own children of that name first, then each child's descendants; returns
  // the list's size.
  virtual int collectDescendants(const std::string& name, XmlNodeList& list) = 0;
  virtual XmlChildren::const_iterator childrenBegin() = 0;

  // The element's own text, read with the conversions (starting from 0).
  virtual std::string getString() = 0;
  virtual std::wstring getWString() = 0;
  virtual float getFloat() = 0;
  virtual double getDouble() = 0;
  virtual int getInt() = 0;
  virtual unsigned getUInt() = 0;
  virtual long getLong() = 0;
  virtual unsigned long getULong() = 0;
  virtual long long getLongLong() = 0;
  virtual cVector2 getVector2() = 0;
  // Always AARRGGBB, whatever the text's length; no number gives all 0.
  virtual DXColor getColor() = 0;
  virtual bool getBool() = 0;

  virtual XmlAttributes::const_iterator getAttributeAt(int index) = 0;
  virtual const std::wstring& getAttribute(const char* name) = 0;
  virtual const std::wstring& getAttributeByString(const std::string& name) = 0;
  // The attribute's value as UTF-8, for readers that parse it and need no
  // wide text (the narrow conversions of ValueParsing.h take it); empty when
  // missing. Valid until the attribute is set again or the node goes.
  virtual std::string_view getAttributeUtf8(const char* name) = 0;
  virtual XmlAttributes::const_iterator attributesBegin() = 0;
  virtual int getChildCount() = 0;
  virtual int countChildren(const std::string& name) = 0;
  virtual const XmlAttributes& getAttributes() = 0;
  virtual int getAttributeCount() = 0;
  virtual int getChildCount2() = 0;
  // Sends the tree to the debug output.
  virtual void dump() {}
};

}  // namespace Engine
