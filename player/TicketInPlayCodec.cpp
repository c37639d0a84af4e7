/*
 * Converts cells to and from JSON text, and scratch states to and from a byte blob. Both readers
 * check as they go and report malformed content as std::invalid_argument, so a caller gets a
 * complete value or an exception. The JSON side finds its fields by key, while the blob has no
 * keys and depends on writer and reader handling the fields in the same order.
 */
#include "player/TicketInPlayCodec.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

namespace store {
namespace {

// Written as the first byte and compared on reading; a change to the blob's layout needs a new
// number, or old blobs would be misread.
constexpr std::uint8_t STATE_VERSION = 1;

// The keys must match those cellFrom() asks for, since it refuses a cell with one missing.
nlohmann::json cellJson(const KeptCell& cell) {
    return {{"name", cell.name},       {"id", cell.id},       {"amount", cell.amount},
            {"picture", cell.picture}, {"cover", cell.cover}, {"x", cell.position.x},
            {"y", cell.position.y},    {"z", cell.position.z}};
}

// Folds a missing key and a value of the wrong type into one exception type that names the key. A
// string where an int is wanted is refused; a number of another numeric kind is converted.
template <typename T> T field(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        throw std::invalid_argument(std::string("kept cell without \"") + key + "\"");
    }
    try {
        return found->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::invalid_argument(std::string("kept cell with a bad \"") + key + "\"");
    }
}

KeptCell cellFrom(const nlohmann::json& object) {
    if (!object.is_object()) {
        throw std::invalid_argument("kept cell that is not an object");
    }
    KeptCell cell;
    cell.name = field<std::string>(object, "name");
    cell.id = field<int>(object, "id");
    cell.amount = field<int>(object, "amount");
    cell.picture = field<std::string>(object, "picture");
    cell.cover = field<std::string>(object, "cover");
    cell.position = {field<float>(object, "x"), field<float>(object, "y"),
                     field<float>(object, "z")};
    return cell;
}

nlohmann::json parsed(std::string_view json) {
    try {
        return nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& error) {
        throw std::invalid_argument(std::string("kept cells are not JSON: ") + error.what());
    }
}

// Lowest byte first: 258 in 2 bytes becomes 02 01. Higher bytes that do not fit are dropped, so
// callers check the range beforehand.
void putLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// A cursor over bytes it does not own; the blob must outlive it. at_ never passes the end, which
// keeps the subtraction in take() from wrapping.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return at_ == bytes_.size(); }
    std::span<const std::uint8_t> take(std::size_t count) {
        // Compares with what is left instead of adding count to at_, so a huge length read from a
        // damaged blob cannot overflow the sum.
        if (count > bytes_.size() - at_) {
            throw std::invalid_argument("kept scratch state is cut short");
        }
        const auto part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }
    std::uint64_t number(int bytes) {
        std::uint64_t value = 0;
        const auto part = take(static_cast<std::size_t>(bytes));
        for (int i = 0; i < bytes; ++i) {
            // Widened before the shift: a plain byte is promoted to int, where a top byte of 128
            // or more shifted by 24 would reach the sign bit.
            value |= static_cast<std::uint64_t>(part[static_cast<std::size_t>(i)]) << (8 * i);
        }
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

} // namespace

std::string cellsToJson(const std::vector<KeptCell>& cells) {
    // Made an array explicitly because a default json value is null; no cells must give "[]",
    // which cellsFromJson() accepts.
    nlohmann::json array = nlohmann::json::array();
    for (const KeptCell& cell : cells) {
        array.push_back(cellJson(cell));
    }
    return array.dump();
}

std::vector<KeptCell> cellsFromJson(std::string_view json) {
    const nlohmann::json array = parsed(json);
    if (!array.is_array()) {
        throw std::invalid_argument("kept cells are not a list");
    }
    std::vector<KeptCell> cells;
    for (const auto& object : array) {
        cells.push_back(cellFrom(object));
    }
    return cells;
}

std::string cellToJson(const KeptCell& cell) {
    return cellJson(cell).dump();
}

KeptCell cellFromJson(std::string_view json) {
    return cellFrom(parsed(json));
}

// For one revealed cell "A1" with mask FF 01, the bytes after the version are 02 00, 41 31, 01, 02
// 00 00 00, FF 01.
std::vector<std::uint8_t> statesToBlob(const std::vector<KeptCellState>& states) {
    std::vector<std::uint8_t> out;
    out.push_back(STATE_VERSION);
    for (const KeptCellState& state : states) {
        // The length fields are 2 and 4 bytes wide. A name of 65536 bytes would be written with
        // length 0, and its text would then be read as the following fields.
        if (state.name.size() > std::numeric_limits<std::uint16_t>::max() ||
            state.uncovered.size() > std::numeric_limits<std::uint32_t>::max()) {
            throw std::invalid_argument("scratch state of \"" + state.name.substr(0, 40) +
                                        "\" is too large to keep");
        }
        putLittleEndian(out, state.name.size(), 2);
        out.insert(out.end(), state.name.begin(), state.name.end());
        out.push_back(state.revealed ? 1 : 0);
        putLittleEndian(out, state.uncovered.size(), 4);
        out.insert(out.end(), state.uncovered.begin(), state.uncovered.end());
    }
    return out;
}

std::vector<KeptCellState> statesFromBlob(std::span<const std::uint8_t> blob) {
    std::vector<KeptCellState> states;
    // An empty blob means nothing scratched yet and needs no version byte.
    if (blob.empty()) {
        return states;
    }
    Reader in(blob);
    const auto version = in.number(1);
    if (version != STATE_VERSION) {
        throw std::invalid_argument("kept scratch state of unknown version " +
                                    std::to_string(version));
    }
    // The blob holds no count of cells, so reading goes on until the bytes run out; stray bytes at
    // the end are taken as the start of another state.
    while (!in.done()) {
        KeptCellState state;
        const auto name = in.take(in.number(2));
        state.name.assign(name.begin(), name.end());
        const auto revealed = in.number(1);
        if (revealed > 1) {
            throw std::invalid_argument("kept scratch state with a bad revealed flag");
        }
        state.revealed = revealed == 1;
        const auto mask = in.take(in.number(4));
        state.uncovered.assign(mask.begin(), mask.end());
        states.push_back(std::move(state));
    }
    return states;
}

} // namespace store
