#include "platform/core/ContentFile.h"

#include <fstream>
#include <sstream>

namespace mc {

namespace {

Result<std::string> readPlainFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return DataError{path, "", "", "cannot be read"};
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return DataError{path, "", "", "cannot be read"};
    return ss.str();
}

std::function<Result<std::string>(const std::string&)>& reader() {
    static std::function<Result<std::string>(const std::string&)> r;
    return r;
}

}  // namespace

Result<std::string> readContentFile(const std::string& path) { return reader() ? reader()(path) : readPlainFile(path); }

void setContentReader(std::function<Result<std::string>(const std::string&)> r) { reader() = std::move(r); }

}  // namespace mc
