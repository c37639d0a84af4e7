/*
 * Turns a ticket's cell plans into JSON text and its scratch state into a versioned byte blob, and
 * reads both back. On the JSON side cellJson builds an object for each cell; on the way back
 * parsed makes the tree and cellFrom picks it apart by key. On the binary side the states are laid
 * end to end as records, then deflated behind a short header; reading looks at the version byte
 * first, inflates if need be and walks the records with a Reader. Input that does not fit ends in
 * std::invalid_argument, by which the ticket store tells a damaged ticket from a failing database.
 */
#include "player/TicketInPlayCodec.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <limits>
#include <stdexcept>

namespace store {
namespace {

// 1: the cells' records as they stand. 2: the same records deflated, after their length.
constexpr std::uint8_t PLAIN_VERSION = 1;
// Both version numbers stand in saved rows, so neither may be reused for another layout.
constexpr std::uint8_t DEFLATED_VERSION = 2;
// More than any ticket's covers could hold (seven cells of 1024 x 1024 pixels); a length past
// it is a damaged row, not a reason to allocate.
constexpr std::uint64_t MOST_STATE_BYTES = 8u << 20;

nlohmann::json cellJson(const CellPlan& cell) {
    // nlohmann makes an object, not an array, of a list of pairs that each start with a string.
    // Its default object sorts the keys on output; cellFrom looks them up by name, so their order
    // does not matter.
    return {{"name", cell.name},           {"id", cell.id},
            {"amount", cell.amount},       {"picture", cell.pictureResource},
            {"cover", cell.coverResource}, {"x", cell.position.x},
            {"y", cell.position.y},        {"z", cell.position.z}};
}

template <typename T> T field(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        throw std::invalid_argument(std::string("kept cell without \"") + key + "\"");
    }
    try {
        // For a value of the wrong kind, such as text where an int is due, get() throws nlohmann's
        // own exception. TicketInPlayStore::inPlay() catches std::invalid_argument, so the error
        // has to be changed into that here.
        return found->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::invalid_argument(std::string("kept cell with a bad \"") + key + "\"");
    }
}

CellPlan cellFrom(const nlohmann::json& object) {
    // find() on anything but an object just yields end(), so without this check a number or a list
    // would be reported as a cell lacking its name.
    if (!object.is_object()) {
        throw std::invalid_argument("kept cell that is not an object");
    }
    CellPlan cell;
    cell.name = field<std::string>(object, "name");
    cell.id = field<int>(object, "id");
    cell.amount = field<int>(object, "amount");
    cell.pictureResource = field<std::string>(object, "picture");
    cell.coverResource = field<std::string>(object, "cover");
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

// Writes the lowest `bytes` bytes, lowest first: 300 over two bytes becomes 44, 1. Higher bits are
// dropped silently, so callers must check the size beforehand.
void putLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Walks the bytes from front to back without owning them: the buffer must outlive the Reader and
// the spans take() hands out.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return at_ == bytes_.size(); }
    std::span<const std::uint8_t> take(std::size_t count) {
        // Compared with what is left, because at_ + count could wrap for a huge count. The
        // subtraction cannot, as at_ never passes the end.
        if (count > bytes_.size() - at_) {
            throw std::invalid_argument("kept scratch state is cut short");
        }
        const auto part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }
    // Undoes putLittleEndian: 44, 1 gives 44 + 1 * 256 = 300. `bytes` may be eight at most, or the
    // shift would run past the 64-bit value.
    std::uint64_t number(int bytes) {
        std::uint64_t value = 0;
        const auto part = take(static_cast<std::size_t>(bytes));
        for (int i = 0; i < bytes; ++i) {
            value |= static_cast<std::uint64_t>(part[static_cast<std::size_t>(i)]) << (8 * i);
        }
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

} // namespace

std::string cellsToJson(const std::vector<CellPlan>& cells) {
    nlohmann::json array = nlohmann::json::array();
    for (const CellPlan& cell : cells) {
        array.push_back(cellJson(cell));
    }
    return array.dump();
}

std::vector<CellPlan> cellsFromJson(std::string_view json) {
    const nlohmann::json array = parsed(json);
    if (!array.is_array()) {
        throw std::invalid_argument("kept cells are not a list");
    }
    std::vector<CellPlan> cells;
    // One bad cell throws and the whole list is given up; an empty array gives an empty list.
    for (const auto& object : array) {
        cells.push_back(cellFrom(object));
    }
    return cells;
}

std::string cellToJson(const CellPlan& cell) {
    return cellJson(cell).dump();
}

CellPlan cellFromJson(std::string_view json) {
    return cellFrom(parsed(json));
}

namespace {

// The cells' records: for each, name length (2 bytes), name, revealed (1 byte), mask length
// (4 bytes), mask.
std::vector<std::uint8_t> records(const std::vector<KeptCellState>& states) {
    std::vector<std::uint8_t> out;
    for (const KeptCellState& state : states) {
        // Checked before the lengths are written: a name of 65536 bytes would go down as length 0
        // and put everything after it out of step.
        if (state.name.size() > std::numeric_limits<std::uint16_t>::max() ||
            state.uncovered.size() > std::numeric_limits<std::uint32_t>::max()) {
            throw std::invalid_argument("scratch state of \"" + state.name.substr(0, 40) +
                                        "\" is too large to keep");
        }
        // A cell named "a1" with a three-byte mask takes 2 + 2 + 1 + 4 + 3 = 12 bytes.
        putLittleEndian(out, state.name.size(), 2);
        out.insert(out.end(), state.name.begin(), state.name.end());
        out.push_back(state.revealed ? 1 : 0);
        putLittleEndian(out, state.uncovered.size(), 4);
        out.insert(out.end(), state.uncovered.begin(), state.uncovered.end());
    }
    // The same limit as in inflated(), and it also keeps the total within the blob's four-byte
    // length.
    if (out.size() > MOST_STATE_BYTES) {
        throw std::invalid_argument("scratch state is too large to keep");
    }
    return out;
}

std::vector<KeptCellState> statesFromRecords(std::span<const std::uint8_t> bytes) {
    std::vector<KeptCellState> states;
    Reader in(bytes);
    // No count of cells is stored: reading ends when the bytes end right after a record, and
    // leftover bytes are taken as the start of another.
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

std::vector<std::uint8_t> inflated(std::span<const std::uint8_t> deflated, std::uint64_t size) {
    if (size > MOST_STATE_BYTES) {
        throw std::invalid_argument("kept scratch state claims " + std::to_string(size) + " bytes");
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size));
    uLongf length = static_cast<uLongf>(out.size());
    uLong used = static_cast<uLong>(deflated.size());
    // uncompress2 sets both lengths to what it really wrote and consumed. Comparing them catches a
    // stream that yields fewer bytes than claimed, or one with extra bytes behind it, which Z_OK
    // alone would let pass.
    const int result = uncompress2(out.data(), &length, deflated.data(), &used);
    if (result != Z_OK || length != out.size() || used != deflated.size()) {
        throw std::invalid_argument("kept scratch state does not inflate to its length");
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> statesToBlob(const std::vector<KeptCellState>& states) {
    const std::vector<std::uint8_t> plain = records(states);
    std::vector<std::uint8_t> out;
    out.push_back(DEFLATED_VERSION);
    putLittleEndian(out, plain.size(), 4);
    // The worst-case deflated size, reserved behind the five header bytes (one for the version,
    // four for the length).
    uLongf length = compressBound(static_cast<uLong>(plain.size()));
    out.resize(out.size() + length);
    // Scratched masks are rows of runs, mostly alike from row to row: the fastest level
    // already takes them to a few per cent.
    if (compress2(out.data() + 5, &length, plain.data(), static_cast<uLong>(plain.size()),
                  Z_BEST_SPEED) != Z_OK) {
        throw std::runtime_error("scratch state could not be compressed");
    }
    // compress2 has put the real size into length, so the unused tail is cut off here.
    out.resize(5 + length);
    return out;
}

std::vector<KeptCellState> statesFromBlob(std::span<const std::uint8_t> blob) {
    if (blob.empty()) {
        return {};
    }
    Reader in(blob);
    const auto version = in.number(1);
    if (version == PLAIN_VERSION) {
        return statesFromRecords(blob.subspan(1));
    }
    if (version == DEFLATED_VERSION) {
        const std::uint64_t size = in.number(4);
        // Reading the length first has already thrown for a blob under five bytes, so subspan(5)
        // stays within it.
        return statesFromRecords(inflated(blob.subspan(5), size));
    }
    throw std::invalid_argument("kept scratch state of unknown version " + std::to_string(version));
}

} // namespace store
