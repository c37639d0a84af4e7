#if defined(__EMSCRIPTEN__)

#include "platform/backend/BrowserStorage.h"

#include "platform/device/StoreSync.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// clang-format off
EM_JS(char*, scratch_storage_problem, (), {
    const problem = Module["scratchStorageProblem"] || "";
    return problem ? allocateUTF8(String(problem)) : 0;
});

// Every file of the folder gets a time later than the last copy's before it is copied:
// IndexedDB's copy compares times in milliseconds, and a commit in the millisecond of the last
// copy would otherwise look copied already.
EM_JS(void, scratch_copy_data_folder, (const char* folder), {
    const root = UTF8ToString(folder);
    const stamp = Math.max(Date.now(), (Module["scratchLastCopyStamp"] || 0) + 1);
    Module["scratchLastCopyStamp"] = stamp;
    const touch = (path) => {
        for (const name of FS.readdir(path)) {
            if (name === "." || name === "..") continue;
            const child = path + "/" + name;
            const mode = FS.stat(child).mode;
            if (FS.isDir(mode)) touch(child);
            else if (FS.isFile(mode)) FS.utime(child, stamp, stamp);
        }
    };
    try {
        touch(root);
    } catch (e) {
        Module["_scratch_data_folder_copied"](allocateUTF8("cannot read the data folder: " + e));
        return;
    }
    FS.syncfs(false, (error) => {
        const text = error ? String(error.message || error.name || error) || "refused" : "";
        Module["_scratch_data_folder_copied"](text ? allocateUTF8(text) : 0);
    });
});
// clang-format on

} // namespace

// Called by the page when a copy has landed or failed (the text, ours to free).
extern "C" EMSCRIPTEN_KEEPALIVE void scratch_data_folder_copied(char* error) {
    const std::unique_ptr<char, decltype(&std::free)> owned(error, &std::free);
    engine::storeSync().copyFinished(error != nullptr ? std::string(error) : std::string());
    // Commits made while this copy ran go next, without waiting for a frame: a tab in the
    // background runs none, and its store is still kept.
    engine::browser::copyDataFolderIfWanted();
}

namespace engine::browser {

std::string storageProblem() {
    const std::unique_ptr<char, decltype(&std::free)> problem(scratch_storage_problem(),
                                                              &std::free);
    return problem ? std::string(problem.get()) : std::string();
}

void copyDataFolderIfWanted() {
    StoreSync& sync = storeSync();
    if (!sync.copyWanted()) {
        return;
    }
    sync.copyStarted();
    scratch_copy_data_folder(DATA_FOLDER);
}

} // namespace engine::browser

#endif
