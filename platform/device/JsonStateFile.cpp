/*
 * Loads and saves one JSON document while protecting whatever is already on disk. load hands the
 * parsed document to the caller's reader; a document that fails to parse or that the reader
 * rejects is moved aside by setAside. If the file cannot be read or moved, writable_ turns false
 * and stays so, which makes every later save return false without touching it. save goes through a
 * temporary file and a rename, then reports the commit to storeSync.
 */
#include "platform/device/JsonStateFile.h"

#include "platform/core/Log.h"
#include "platform/device/StoreSync.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Keeps every bad file: a second bad file gets ".bad.2" rather than replacing the first.
fs::path freeAsideName(const fs::path& path) {
    fs::path candidate = path;
    candidate += ".bad";
    for (int n = 2; n < 1000; ++n) {
        std::error_code ec;
        // A name whose check fails counts as taken, since a rename could overwrite something
        // there.
        if (!fs::exists(candidate, ec) && !ec) {
            return candidate;
        }
        candidate = path;
        candidate += ".bad." + std::to_string(n);
    }
    // Reached once ".bad" and ".bad.2" to ".bad.998" were all refused; setAside takes the empty
    // path as no free name.
    return {};
}

} // namespace

JsonStateFile::JsonStateFile(std::filesystem::path path, std::string owner)
    : path_(std::move(path)), owner_(std::move(owner)) {}

bool JsonStateFile::load(const Reader& read) {
    std::error_code ec;
    const auto status = fs::status(path_, ec);
    // A missing file is the normal first start and leaves saving allowed. It is tested before ec,
    // which the library may set for a missing file as well.
    if (status.type() == fs::file_type::not_found) {
        return false;
    }
    if (ec || status.type() != fs::file_type::regular) {
        Log::error(owner_ + ": cannot read state file " + path_.string() +
                   "; starting fresh and leaving it untouched");
        writable_ = false;
        return false;
    }

    std::ifstream in(path_, std::ios::binary);
    if (!in.is_open()) {
        Log::error(owner_ + ": cannot open state file " + path_.string() +
                   "; starting fresh and leaving it untouched");
        writable_ = false;
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        // The reader runs inside the try, so a wrong shape it throws about is set aside just like
        // bad syntax. It may have changed part of the service's state before throwing.
        read(nlohmann::json::parse(text));
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the file's text, which may hold a secret.
        setAside("not valid JSON near byte " + std::to_string(e.byte));
    } catch (const std::exception& e) {
        setAside(e.what());
    }
    return false;
}

void JsonStateFile::setAside(const std::string& reason) {
    const fs::path aside = freeAsideName(path_);
    std::error_code ec;
    if (!aside.empty()) {
        fs::rename(path_, aside, ec);
    }
    // The bad file still sits at path_, so saving is switched off to keep the next save from
    // replacing it.
    if (aside.empty() || ec) {
        writable_ = false;
        Log::error(owner_ + ": bad state file " + path_.string() + " (" + reason +
                   "); it could not be moved aside, so this run keeps its state in memory only");
        return;
    }
    Log::error(owner_ + ": bad state file " + path_.string() + " (" + reason + "); moved to " +
               aside.string() + " and starting fresh");
}

bool JsonStateFile::save(const nlohmann::json& doc) {
    if (!writable_) {
        return false;
    }
    std::string text;
    try {
        // The replace handler swaps invalid UTF-8 for replacement characters, where the default
        // handler would throw.
        text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::error(owner_ + ": cannot encode state: " + e.what());
        return false;
    }
    text += '\n';

    std::error_code ec;
    if (path_.has_parent_path()) {
        fs::create_directories(path_.parent_path(), ec);
    }
    fs::path temporary = path_;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, so a full disk may show only here; the stream is therefore
        // checked after it. A failed open ends in the same check.
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            Log::error(owner_ + ": cannot write state file " + temporary.string());
            return false;
        }
    }
    fs::rename(temporary, path_, ec);
    if (ec) {
        Log::error(owner_ + ": cannot replace state file " + path_.string() + ": " + ec.message());
        // ec is reused for the removal, so the rename's message has to be logged first.
        fs::remove(temporary, ec);
        return false;
    }
    storeSync().committed(false);
    return true;
}

} // namespace engine
