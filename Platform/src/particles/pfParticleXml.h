// The element tree of a particle library: elements and their attributes, read
// with expat; text content is skipped. Throws pf::particles::Error with the
// line of the fault.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pf::particles {

struct XmlElement {
  std::string name;
  int line = 0;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<std::unique_ptr<XmlElement>> children;

  // Null when the attribute is absent.
  const std::string* find(const std::string& attribute) const;
};

// The document element.
std::unique_ptr<XmlElement> parseXml(const std::string& text);

}  // namespace pf::particles
