#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/messages/chat_friend_mail/p_letter_info.h"
#include "protocol/messages/shared_records/p_goods.h"

// The rules of the mail screens, apart from any window: the order of attached goods, the currency cells of a
// letter, what the one-key take collects, the date of a letter row, and the booking of a taken letter in the mail
// cache, which happens once per reply whatever screens are open.

namespace mail {

/// Currency items a letter may carry, with their amount fields.
inline constexpr int kItemCopper = 91000000;
inline constexpr int kItemSilver = 91000001;
inline constexpr int kItemGold = 91000002;
inline constexpr int kItemJade = 91000003;

/// One currency amount of a letter, as a cell shows it.
struct XLetterCurrency {
    int typeId = 0;
    int amount = 0;
    bool bound = false;
};

/// The positive currency amounts, in the order the letter page and the result panel show them.
std::vector<XLetterCurrency> letterCurrencies(const proto::p_letter_info& letter);

/// True when a comes before b among a letter's attachments.
bool SortBag(const proto::p_goods& a, const proto::p_goods& b);

/// What a letter brings: its currencies as goods records (quality from the item table), then its attachments in
/// the letter's order.
std::vector<proto::p_goods> letterGains(const proto::p_letter_info& letter);

/// The letters the one-key button takes on a page: state 1 with content, ascending id; ids and take keys.
struct XOnekeyTakes {
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> keys;
};
XOnekeyTakes collectOnekey(int page);

/// "%d/%d  %02d:%02d:%02d" of a sending time in local time.
std::string letterDate(std::int32_t sendTime);

/// A take reply for the letter: in every page holding it, its state becomes 3 and it leaves the page's attention.
/// Returns the copy of the letter as held (the last page's), or nothing when no page holds it.
std::optional<proto::p_letter_info> bookTaken(std::int32_t letterId);

/// Installs, once for the run, the booking of every successful take reply in the mail cache.
void installTakeBooking();

}  // namespace mail
