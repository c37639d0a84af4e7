/*
 * Gives a test a uniquely named folder under the system's temporary directory and removes it when
 * the object goes. The helpers take names relative to that folder and read and write in binary, so
 * text comes back byte for byte.
 */
#pragma once
// A fresh data folder for one test, removed with its contents when the test ends, plus the
// small file helpers the service tests share.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

class StateFolder {
public:
    StateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scratch-services-XXXXXX");
        // mkdtemp fills in the X characters in place, so the string holds the real path
        // afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temp folder");
        }
        path_ = pattern;
    }
    ~StateFolder() {
        // The overload with an error code does not throw on a failed removal, as a destructor must
        // not.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still used it.
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out << text;
    }

    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};
