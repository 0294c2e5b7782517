#pragma once

#include <vector>

#include "data/piece_tables.h"
#include "protocol/messages/shared_records/p_goods.h"

// The rules of the fragment screen: which recipes the compose page lists and in which order, when a recipe is
// ready, how many fragments and universal fragments a compose uses, what the decompose page lists and gains, and
// what a split gives.

namespace items {

constexpr int kDecomposeSlots = 8;

/// Recipes of fragments the bag holds: the complete ones first, each group in type-id order.
std::vector<data::XPieceComposeData> composeRecipes();
/// A compose row shows the ready badge when the fragments held, with the universal fragments that may stand in
/// for the last stack's shortfall, reach the number needed.
bool composeReady(const data::XPieceComposeData& recipe);

/// The compose page's counts for the chosen recipe.
class ComposeCounts {
public:
    explicit ComposeCounts(const data::XPieceComposeData& recipe);
    void add();
    void sub();
    void max();
    int universalUsed() const { return _universalUsed; }
    int universalMax() const { return _universalMax; }
    int fragmentsHeld() const { return _fragmentsHeld; }
    int fragmentsUsed() const;
    bool enough() const { return fragmentsUsed() + _universalUsed >= _recipe.need_piece_num; }

private:
    data::XPieceComposeData _recipe;
    int _fragmentsHeld = 0;
    int _universalHeld = 0;
    int _universalUsed = 0;
    int _universalMax = 0;
};

/// One row of the decompose and split lists: the goods and whether it lies in the bag (worn pieces can't be
/// chosen).
struct PieceRow {
    proto::p_goods goods;
    bool inBag = false;
};
/// Bag pieces first, then worn ones, each sorted highest first; only goods that the table names.
std::vector<PieceRow> decomposeRows();
std::vector<PieceRow> splitRows();
/// The fragments a decompose of these goods gives; false when one has no table entry.
bool decomposeGain(const std::vector<proto::p_goods>& chosen, int& gain);
/// What a split of the goods gives: equipment one record each, other goods one record with the amount.
std::vector<proto::p_goods> splitPreview(const proto::p_goods& goods);

}  // namespace items
