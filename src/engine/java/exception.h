// java::Exception: a throw on the Java side as the host sees it, "class: message"
// ("java.lang.ClassNotFoundException: com.x.Missing").
#pragma once

#include <stdexcept>
#include <string>

namespace engine::java {

class Exception : public std::runtime_error {
 public:
  Exception(std::string class_name, std::string message)
      : std::runtime_error(class_name + ": " + message),
        class_name_(std::move(class_name)),
        message_(std::move(message)) {}

  // "busy" becomes java.lang.RuntimeException; "java.io.IOException: disk full" keeps its class.
  static Exception FromText(const std::string& text);

  const std::string& class_name() const { return class_name_; }
  const std::string& message() const { return message_; }

 private:
  std::string class_name_;
  std::string message_;
};

}  // namespace engine::java
