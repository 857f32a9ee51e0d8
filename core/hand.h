// One player's cards and the figures players judge a hand by.
#pragma once

#include "cards.h"

#include <array>

struct Hand {
    // The ranks held in spades, hearts, diamonds and clubs.
    std::array<Deck::RankSet, Deck::SuitCount> suits{};

    bool operator==(const Hand &other) const { return suits == other.suits; }
    bool operator!=(const Hand &other) const { return !(*this == other); }

    bool holds(int card) const;
    void add(int card);
    int length(int suit) const;
    int cardCount() const;

    // Ace 4, king 3, queen 2, jack 1.
    int highCardPoints() const;
    // Cards in spades, hearts, diamonds and clubs.
    std::array<int, Deck::SuitCount> suitLengths() const;
    // The suit lengths longest first: {5, 4, 3, 1} for any 5-4-3-1.
    std::array<int, Deck::SuitCount> shape() const;
    // Ace 2, king 1.
    int controls() const;
    int controls(int suit) const;
    // How many of the suit's `count` highest cards are held: of the ace and
    // king for 2, down to the ten for 5.
    int topHonours(int suit, int count) const;
    // The losing-trick count: in each suit, of its first three cards (all of
    // a shorter suit) those that are not the ace, king or queen, counting
    // only the ace in a singleton and the ace and king in a doubleton.
    int losers(int suit) const;
    int losers() const;

    // The "Four C's" evaluation of Kaplan and Rubens (The Bridge World,
    // October 1982), in hundredths of a point so that it stays whole: about
    // 1200 for a minimum opening bid. The suit's quality is its high-card
    // points, with the long-suit and spot-card corrections, times its
    // length over ten.
    int suitQuality(int suit) const;
    int fourCs() const;
};
