/*
 * Turns float samples into a complete WAV file in memory and, if asked, writes it to disk. The
 * bytes are built in file order, a 44-byte header followed by the samples, so the sizes must be
 * known before the first sample is added.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int SAMPLE_RATE = 44100;

// RIFF/WAVE bytes of a mono 16-bit PCM clip; samples are floats in -1..1 (clamped).
inline std::vector<unsigned char> wavBytes(const std::vector<float>& samples,
                                           int sampleRate = SAMPLE_RATE) {
    std::vector<unsigned char> out;
    // Low byte first, as WAV requires, whatever the host's byte order: 0x1234 becomes 34 12.
    const auto put16 = [&](std::uint32_t v) {
        out.push_back(static_cast<unsigned char>(v & 0xFF));
        out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    };
    const auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const auto putTag = [&](const char* tag) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<unsigned char>(tag[i]));
        }
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    putTag("RIFF");
    // This size leaves out the first 8 bytes, the tag and the size itself: 44 - 8 = 36.
    put32(36 + dataBytes);
    putTag("WAVE");
    putTag("fmt ");
    put32(16);       // fmt chunk size
    put16(1);        // PCM
    put16(1);        // mono
    put32(rate);     // sample rate
    put32(rate * 2); // byte rate
    put16(2);        // block align
    put16(16);       // bits per sample
    putTag("data");
    put32(dataBytes);
    for (const float s : samples) {
        const float clamped = std::fmax(-1.0f, std::fmin(1.0f, s));
        // Scaling by 32767 keeps both ends within 16 bits: 1 gives 32767, -1 gives -32767 and 0.5
        // rounds to 16384.
        const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        put16(static_cast<std::uint16_t>(value));
    }
    return out;
}

inline void saveWav(const std::vector<float>& samples, const std::filesystem::path& file) {
    const std::vector<unsigned char> bytes = wavBytes(samples);
    // Opening a stream does not create missing folders.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers opening and
    // writing.
    if (!stream) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace assetgen
