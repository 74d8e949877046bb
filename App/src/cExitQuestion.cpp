#include "cExitQuestion.h"

namespace App {

cExitQuestion::cExitQuestion() {}

cExitQuestion::~cExitQuestion() = default;

bool cExitQuestion::isLoaded() const { return m_loaded; }

bool cExitQuestion::update(float) { return false; }

void cExitQuestion::draw() {}

}  // namespace App
