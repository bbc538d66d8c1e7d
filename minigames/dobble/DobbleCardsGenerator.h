#pragma once
// Deals dobble decks: any two cards share exactly one symbol. Fifteen cards
// come from a fixed table of the plane of order 4 (symbols 1..21); other
// sizes are the first cards of the plane of order q built over the whole
// numbers modulo q (symbols 0..q*q+q), which has the one-shared-symbol
// property when q is 1 or a prime. The game asks for 15, 27 (q = 5) and
// 55 (q = 7) cards.
#include <functional>
#include <vector>

namespace Project::App {

struct DobbleCard {
    std::vector<int> IconIds;  // symbol ids in display order
};

class DobbleCardsGenerator {
public:
    static constexpr int MaxCards = 91;  // the plane of order 9

    // n cards in random order, each card's symbols in random order; empty for
    // n outside 1..91.
    static std::vector<DobbleCard> Generate(int n);
    // The same, on a given "uniform whole number below n" (tests, benchmarks).
    static std::vector<DobbleCard> Generate(int n, const std::function<int(int)>& below);
    // The deal before any shuffle: the table's rows, or the plane's first n cards.
    static std::vector<DobbleCard> Build(int n);
    // The order of the plane a deck of n cards is cut from.
    static int OrderFor(int n);
};

}  // namespace Project::App
