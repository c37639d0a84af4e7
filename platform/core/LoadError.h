#pragma once
// A scene, template or resource file that cannot be used: names the file and, where known, the
// object, so the log says exactly what to fix.

#include <stdexcept>
#include <string>

namespace engine {

class LoadError : public std::runtime_error {
public:
    LoadError(const std::string& file, const std::string& object, const std::string& problem)
        : std::runtime_error(file + (object.empty() ? "" : " (object \"" + object + "\")") + ": " +
                             problem),
          file_(file), object_(object) {}
    const std::string& file() const { return file_; }
    const std::string& object() const { return object_; }

private:
    std::string file_;
    std::string object_;
};

} // namespace engine
