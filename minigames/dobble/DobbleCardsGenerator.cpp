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

template <class T>
void ShuffleFromEnd(std::vector<T>& list, const std::function<int(int)>& below) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i)
        std::swap(list[static_cast<size_t>(below(i + 1))], list[static_cast<size_t>(i)]);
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
    const int q = OrderFor(n);
    const int total = q * q + q + 1;
    std::vector<std::vector<int>> slot(static_cast<size_t>(q + 1), std::vector<int>(static_cast<size_t>(total)));
    for (int k = 0; k <= q; ++k) slot[static_cast<size_t>(k)][0] = k;
    for (int c = 1; c < total; ++c) slot[0][static_cast<size_t>(c)] = (c - 1) / q;
    for (int j = 1; j <= q; ++j)
        for (int k = 1; k <= q; ++k) slot[static_cast<size_t>(k)][static_cast<size_t>(j)] = q + 1 + (j - 1) * q + (k - 1);
    for (int b = 0; b < q; ++b)
        for (int t = 0; t < q; ++t)
            for (int r = 1; r <= q; ++r)
                slot[static_cast<size_t>(r)][static_cast<size_t>(q + 1 + b * q + t)] =
                    q + 1 + (r - 1) * q + (b * (r - 1) + t) % q;
    for (int c = 0; c < n; ++c) {
        DobbleCard card;
        for (int k = 0; k <= q; ++k) card.IconIds.push_back(slot[static_cast<size_t>(k)][static_cast<size_t>(c)]);
        cards.push_back(std::move(card));
    }
    return cards;
}

std::vector<DobbleCard> DobbleCardsGenerator::Generate(int n, const std::function<int(int)>& below) {
    std::vector<DobbleCard> cards = Build(n);
    for (auto& card : cards) ShuffleFromEnd(card.IconIds, below);
    ShuffleFromEnd(cards, below);
    return cards;
}

std::vector<DobbleCard> DobbleCardsGenerator::Generate(int n) {
    return Generate(n, [](int bound) { return MyExtensions::rnd.Next(bound); });
}

}  // namespace Project::App
