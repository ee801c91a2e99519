#pragma once
// A mistake in a sound definition, with where it is ("coin.json: layers[2].filter.cutoff").

#include <stdexcept>
#include <string>

namespace soundgen {

class DefinitionError : public std::runtime_error {
  public:
    explicit DefinitionError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace soundgen
