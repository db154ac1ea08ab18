/*
 * Builds the one-line error text, leaving out the object and field when empty.
 */
#include "platform/core/Result.h"

namespace mc {

std::string DataError::describe() const {
    std::string s = file;
    if (!object.empty()) s += ": object '" + object + "'";
    if (!field.empty()) s += ": field '" + field + "'";
    s += ": " + message;
    return s;
}

}  // namespace mc
