#pragma once
// Results of reading data that may be bad: a value, or an error naming where the data is wrong.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace mc {

/// What is wrong with a piece of data, and where.
struct DataError {
    std::string file;     ///< the file, as given to the reader
    std::string object;   ///< the object path inside it, or empty
    std::string field;    ///< the field (Class.field or a key), or empty
    std::string message;  ///< what is wrong

    /// One line: "file: object 'o': field 'f': message".
    std::string describe() const;
};

/// A value of type T, or a DataError.
template <class T>
class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(DataError e) : v_(std::move(e)) {}
    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(v_); }
    const T& value() const { return std::get<0>(v_); }
    T* operator->() { return &value(); }
    const DataError& error() const { return std::get<1>(v_); }

private:
    std::variant<T, DataError> v_;
};

/// Success or a DataError.
template <>
class Result<void> {
public:
    Result() = default;
    Result(DataError e) : e_(std::move(e)) {}
    bool ok() const { return !e_; }
    explicit operator bool() const { return ok(); }
    const DataError& error() const { return *e_; }

private:
    std::optional<DataError> e_;
};

}  // namespace mc
