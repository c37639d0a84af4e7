// Plays many tickets of one kind through the real draw and layout and sets what came out beside
// the chances worked out from the prize table:
//   odds --kind million|halfmillion --draws N --seed S

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "ticket/TicketKind.h"
#include "ticket/TicketOdds.h"

#include <CLI/CLI.hpp>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

// Gives 0 for no draws instead of dividing by zero.
double rate(std::int64_t count, std::int64_t draws) {
    return draws > 0 ? static_cast<double>(count) / static_cast<double>(draws) : 0.0;
}

// How far an observed count lies from its expectation, in binomial standard deviations.
double deviation(std::int64_t count, double chance, std::int64_t draws) {
    const double n = static_cast<double>(draws);
    // For 1000000 draws at a chance of 0.01 the expectation is 10000 and sd is about 99.5, so a
    // count of 10200 comes out at about +2.01.
    const double sd = std::sqrt(n * chance * (1.0 - chance));
    // sd is zero when the chance is 0 or 1 or there were no draws; such a row reports 0 rather
    // than dividing by it.
    return sd > 0.0 ? (static_cast<double>(count) - n * chance) / sd : 0.0;
}

// Prints one table for either draw; bonus picks which chance and count are read from each tier.
// Both tables divide by the number of tickets played, so a bonus rate is per ticket, not per bonus
// draw reached.
void printTiers(const OddsTally& tally, bool bonus) {
    // A tier matches 1 in (WinRate - 1); it is the result only when every earlier tier missed.
    std::printf("  %8s  %11s  %12s  %10s  %10s  %10s  %7s\n", "tier", "match 1 in", "expected",
                "observed", "exp. rate", "obs. rate", "sd");
    for (const TierTally& tier : tally.tiers) {
        if (bonus && !tier.inBonus) {
            continue;
        }
        const double chance = bonus ? tier.bonusChance : tier.mainChance;
        const std::int64_t count = bonus ? tier.bonusCount : tier.mainCount;
        std::printf("  %8d  %11d  %12.1f  %10" PRId64 "  %9.5f%%  %9.5f%%  %+7.2f\n", tier.amount,
                    tier.winRate - 1, chance * static_cast<double>(tally.draws), count,
                    100.0 * chance, 100.0 * rate(count, tally.draws),
                    deviation(count, chance, tally.draws));
    }
}

void printRate(const char* label, std::int64_t count, double chance, std::int64_t draws) {
    std::printf("%-22s %10" PRId64 "  %8.4f%%  (expected %8.4f%%, %+.2f sd)\n", label, count,
                100.0 * rate(count, draws), 100.0 * chance, deviation(count, chance, draws));
}

} // namespace

// Runs in three steps: read the options, play the tickets into a tally, print the tally. The exit
// code is 0 when no layout faults were counted, 1 for faults or an exception and 2 for an unknown
// kind. A large deviation is only printed and does not change the code.
int main(int argc, char** argv) {
    CLI::App app{"Plays many tickets of one kind and compares the outcome with the prize table"};
    std::string kindKey;
    std::int64_t draws = 1000000;
    std::uint64_t seed = 0;
    app.add_option("--kind", kindKey, "Ticket kind")
        ->required()
        ->check(CLI::IsMember({"million", "halfmillion"}));
    // The lower bound of 1 also keeps the mean further down from dividing by zero.
    app.add_option("--draws", draws, "Tickets to play")
        ->check(CLI::Range(std::int64_t{1}, std::numeric_limits<std::int64_t>::max()))
        ->capture_default_str();
    auto* seedOption = app.add_option("--seed", seed, "Seed of the random source");
    CLI11_PARSE(app, argc, argv);

    // Tests whether the option was given, not its value, so an explicit seed of 0 is kept. A seed
    // picked here is printed in the report, and passing it back repeats the run.
    if (seedOption->count() == 0) {
        seed = std::random_device{}();
    }
    // The option check lets through only the two listed keys; this still catches a key that is
    // listed there but not known to the parser.
    const auto kindId = parseTicketKind(kindKey);
    if (!kindId) {
        std::fprintf(stderr, "unknown ticket kind: %s\n", kindKey.c_str());
        return 2;
    }
    const TicketKind& kind = ticketKind(*kindId);
    // The draw writes nothing here, but keep any stray line off the report.
    engine::Log::setSdlOutput(false);

    engine::SeededRandom random(seed);
    OddsTally tally;
    try {
        tally = tallyTickets(kind, draws, random);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "odds: %s\n", e.what());
        return 1;
    }

    // The name is printed by length, so it need not end in a null character.
    std::printf("%.*s ticket, price %d: %" PRId64 " tickets, seed %" PRIu64 "\n",
                static_cast<int>(kind.name.size()), kind.name.data(), kind.price, tally.draws,
                seed);
    std::printf("\nmain draw\n");
    printTiers(tally, false);
    if (kind.hasBonus) {
        std::printf("\nbonus draw (tiers up to %d)\n", kind.amountBonusMaximum);
        printTiers(tally, true);
    }
    std::printf("\n");
    printRate("main wins", tally.mainWins, tally.mainWinChance(), tally.draws);
    if (kind.hasBonus) {
        printRate("bonus wins", tally.bonusWins, tally.bonusWinChance(), tally.draws);
        printRate("tickets winning any", tally.anyWins, tally.anyWinChance(), tally.draws);
    }
    // Averages over all tickets, losing ones included. With a price of 5, a mean of 3.5 would
    // print as 70% returned.
    const double meanPaid = static_cast<double>(tally.pointsPaid) / static_cast<double>(draws);
    const double expectedPaid = tally.expectedPointsPerTicket();
    std::printf("%-22s %10.4f  (expected %.4f) against a price of %d: %.2f%% returned "
                "(expected %.2f%%)\n",
                "mean points paid", meanPaid, expectedPaid, kind.price,
                100.0 * meanPaid / kind.price, 100.0 * expectedPaid / kind.price);
    std::printf("%-22s %10" PRId64 " of %" PRId64 "\n", "layout faults", tally.layoutFaults,
                tally.draws);
    return tally.layoutFaults == 0 ? 0 : 1;
}
