// The cost of saving a ticket in play's scratch state, as the ticket scene does it at most twice
// a second while the player scratches: seven cells of 128 x 128 cover pixels, one bit each.
// What a frame pays is the hand-over to the saver; the durable write itself (one update on its
// own connection to scratch.db in a data folder on disk) runs on the saver's thread.

#include "platform/core/Log.h"
#include "player/Database.h"
#include "player/ScratchStateSaver.h"
#include "player/TicketInPlayCodec.h"
#include "player/TicketInPlayStore.h"
#include "player/TicketPosting.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int COVER_SIDE = 128;
constexpr std::size_t MASK_BYTES = COVER_SIDE * COVER_SIDE / 8;

std::vector<KeptCellState> ticketState(std::uint8_t fill) {
    std::vector<KeptCellState> states;
    for (int n = 1; n <= 6; ++n) {
        states.push_back({"Amount" + std::to_string(n) + "250", false,
                          std::vector<std::uint8_t>(MASK_BYTES, fill)});
    }
    states.push_back({"AmountBonus", true, std::vector<std::uint8_t>(MASK_BYTES, fill)});
    return states;
}

class BenchStore {
public:
    BenchStore() {
        engine::Log::setSdlOutput(false);
        db_ = std::make_unique<Database>(folder_.path().string(), true);
        db_->insertRecord(Database::TABLE_SETTINGS, {{Database::SETTINGS_USER, "Ann"},
                                                     {Database::SETTINGS_LAST_LOGIN_DATE, "x"},
                                                     {Database::SETTINGS_TOTAL_AMOUNT, "100"}});
        ticket_ = postTicketBought(*db_, 75, 25, "bought", "million", "2026/12/23", "10:00:00");
        std::vector<CellPlan> cells;
        for (int n = 1; n <= 6; ++n) {
            cells.push_back({"Amount" + std::to_string(n) + "250",
                             n,
                             250,
                             "picture",
                             "cover",
                             {0.0f, 0.0f, 0.0f}});
        }
        TicketInPlayStore(*db_).keepMainDraw(ticket_, 250, cells);
    }
    Database& db() { return *db_; }
    std::int64_t ticket() const { return ticket_; }

private:
    bench::BenchFolder folder_;
    std::unique_ptr<Database> db_;
    std::int64_t ticket_ = 0;
};

// What a frame pays for a save: the state handed to the saver.
void BM_HandOverScratchState(benchmark::State& state) {
    BenchStore store;
    ScratchStateSaver saver(TicketInPlayStore(store.db()), store.ticket());
    const std::vector<KeptCellState> states[2] = {ticketState(0x0F), ticketState(0xF0)};
    std::size_t i = 0;
    for (auto _ : state) {
        saver.save(states[i++ % 2]);
    }
    saver.flush();
}
BENCHMARK(BM_HandOverScratchState)->Unit(benchmark::kMicrosecond);

// The durable write the saver makes: encode the seven masks and write them in one update.
void BM_SaveScratchState(benchmark::State& state) {
    BenchStore store;
    TicketInPlayStore tickets(store.db());
    const std::vector<KeptCellState> states[2] = {ticketState(0x0F), ticketState(0xF0)};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tickets.saveUncoveredState(store.ticket(), states[i++ % 2]));
    }
}
BENCHMARK(BM_SaveScratchState)->Unit(benchmark::kMillisecond);

// The encoding alone.
void BM_EncodeScratchState(benchmark::State& state) {
    const std::vector<KeptCellState> states = ticketState(0x5A);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store::statesToBlob(states));
    }
}
BENCHMARK(BM_EncodeScratchState)->Unit(benchmark::kMicrosecond);

} // namespace
