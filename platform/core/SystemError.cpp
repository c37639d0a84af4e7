/*
 * Turns errno values into text, folding a used-up quota into the full-disk message.
 */
#include "platform/core/SystemError.h"

#include <cerrno>
#include <cstring>

namespace engine {

std::string systemErrorReason(int error) {
    if (error == ENOSPC || error == EDQUOT) {
        return "the disk is full";
    }
    return std::strerror(error);
}

} // namespace engine
