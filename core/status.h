#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/text.h"

namespace curedit {

// The outcome of an operation that can fail: success, or a message for the user.
// The layers below the UI never throw and never report failures any other way.
class Status {
  public:
    static Status success() { return Status(); }
    static Status failure(Text message) { return Status(std::move(message)); }
    // A message that is not the program's own text (a library's, or one already shown).
    static Status failure(std::string message) {
        return Status(Text::verbatim(std::move(message)));
    }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Empty on success; otherwise a complete sentence naming what failed and why, in the
    // language the program speaks now.
    std::string message() const { return message_.shown(); }
    const Text& text() const { return message_; }

  private:
    Status() = default;
    explicit Status(Text message) : ok_(false), message_(std::move(message)) {}

    bool ok_ = true;
    Text message_;
};

// A value, or the message of why there is none.
template <class T>
class Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    static Result failure(Text message) { return Result(std::move(message), 0); }
    static Result failure(std::string message) {
        return Result(Text::verbatim(std::move(message)), 0);
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    // Empty when ok(); otherwise a complete sentence, as Status::message.
    std::string message() const { return message_.shown(); }
    const Text& text() const { return message_; }
    Status status() const { return ok() ? Status::success() : Status::failure(message_); }

  private:
    Result(Text message, int) : message_(std::move(message)) {}

    std::optional<T> value_;
    Text message_;
};

}  // namespace curedit
