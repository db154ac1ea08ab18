#pragma once
// The models of the content folder by name, each read once and kept.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/model/Model.h"

namespace mc {

/// Models of `<contentDir>/models/NAME.json` by NAME; results (errors too) are kept until the library goes.
class ModelLibrary {
  public:
    /// A library reading from `contentDir` (the folder that holds `models/`).
    explicit ModelLibrary(std::string contentDir);

    /// The model called `name` (lower case letters, digits and '_'), read on first use; the
    /// reference stays valid as long as the library.
    const Result<Model>& get(std::string_view name);
    /// The file a model name is read from.
    std::string pathOf(std::string_view name) const;

  private:
    std::string contentDir_;
    std::map<std::string, Result<Model>, std::less<>> models_;
};

}  // namespace mc
