// A document parsed from text, for the XML reader and writer tests.
#pragma once

#include <memory>
#include <string>

#include "Engine/cXML.h"

namespace xmltest {

inline std::unique_ptr<Engine::cXML> parse(const std::string& text) {
  return std::make_unique<Engine::cXML>(text.data(), text.size());
}

}  // namespace xmltest
