#include "minigames/dobble/DobbleCardsGenerator.h"

#include "core/MyExtensions.h"

namespace Project::App {

namespace {

// The 21 lines of the plane of order 4 over the symbols 1..21; the deck of
// fifteen uses the first fifteen.
constexpr int cards5Sympols[21][5] = {
    {1, 2, 3, 4, 5},     {1, 6, 7, 8, 9},     {1, 10, 11, 12, 13}, {1, 14, 15, 16, 17}, {1, 18, 19, 20, 21},
    {2, 6, 10, 14, 18},  {2, 7, 11, 15, 19},  {2, 8, 12, 16, 20},  {2, 9, 13, 17, 21},  {3, 6, 11, 16, 21},
    {3, 7, 10, 17, 20},  {3, 8, 13, 14, 19},  {3, 9, 12, 15, 18},  {4, 6, 12, 17, 19},  {4, 7, 13, 16, 18},
    {4, 8, 10, 15, 21},  {4, 9, 11, 14, 20},  {5, 6, 13, 15, 20},  {5, 7, 12, 14, 21},  {5, 8, 11, 17, 18},
    {5, 9, 10, 16, 19},
};

template <class T, class Below>
void ShuffleFromEnd(std::vector<T>& list, Below& below) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i)
        std::swap(list[static_cast<size_t>(below(i + 1))], list[static_cast<size_t>(i)]);
}

template <class Below>
std::vector<DobbleCard> Deal(int n, Below& below) {
    std::vector<DobbleCard> cards = DobbleCardsGenerator::Build(n);
    for (auto& card : cards) ShuffleFromEnd(card.IconIds, below);
    ShuffleFromEnd(cards, below);
    return cards;
}

}  // namespace

int DobbleCardsGenerator::OrderFor(int n) {
    for (int q = 0; q <= 9; ++q)
        if (q * (q + 1) + 1 >= n) return q;
    return 10;
}

std::vector<DobbleCard> DobbleCardsGenerator::Build(int n) {
    std::vector<DobbleCard> cards;
    if (n == 15) {
        for (int row = 0; row < 15; ++row) cards.push_back({{std::begin(cards5Sympols[row]), std::end(cards5Sympols[row])}});
        return cards;
    }
    // Beyond 91 cards the plane of order 9 is too small; those sizes are not dealt.
    if (n < 1 || n > MaxCards) return cards;
    // The plane of order q card by card (slot k of card c), only as far as n:
    //  card 0 holds 0..q; card c in 1..q holds (c - 1) div q, then q + 1 + (c - 1)q + (k - 1);
    //  card q + 1 + bq + t holds 1 + b, then in slot r the symbol of slot ((b(r - 1) + t) mod q) + 1 of card r.
    const int q = OrderFor(n);
    cards.resize(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        std::vector<int>& ids = cards[static_cast<size_t>(c)].IconIds;
        ids.resize(static_cast<size_t>(q + 1));
        if (c == 0) {
            for (int k = 0; k <= q; ++k) ids[static_cast<size_t>(k)] = k;
            continue;
        }
        ids[0] = (c - 1) / q;
        if (c <= q) {
            for (int k = 1; k <= q; ++k) ids[static_cast<size_t>(k)] = q + 1 + (c - 1) * q + (k - 1);
            continue;
        }
        const int b = (c - q - 1) / q, t = (c - q - 1) % q;
        for (int r = 1; r <= q; ++r) ids[static_cast<size_t>(r)] = q + 1 + (r - 1) * q + (b * (r - 1) + t) % q;
    }
    return cards;
}

std::vector<DobbleCard> DobbleCardsGenerator::Generate(int n, const std::function<int(int)>& below) {
    return Deal(n, below);
}

std::vector<DobbleCard> DobbleCardsGenerator::Generate(int n) {
    auto shared = [](int bound) { return MyExtensions::rnd.Next(bound); };
    return Deal(n, shared);
}

}  // namespace Project::App
