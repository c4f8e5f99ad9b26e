#pragma once

#include <string>
#include <utility>

namespace curedit {

// The outcome of an operation that can fail: success, or a message for the user.
// The layers below the UI never throw and never report failures any other way.
class Status {
  public:
    static Status success() { return Status(); }
    static Status failure(std::string message) { return Status(std::move(message)); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Empty on success; otherwise a complete Russian sentence naming what failed and why.
    const std::string& message() const { return message_; }

  private:
    Status() = default;
    explicit Status(std::string message) : ok_(false), message_(std::move(message)) {}

    bool ok_ = true;
    std::string message_;
};

}  // namespace curedit
