/*
 * Keeps the player's letters in three pages (system, social and fight) and tracks which pages have
 * something new. A letter's kind picks its page, and each page holds its letters by id, a list of
 * fresh ones, a count and a flag. Incoming lists raise the flags and animate the mail icon through
 * the events object; reading or finishing letters lowers them again.
 */
#include "features/social/mail/mail_cache.h"

#include <algorithm>

#include "features/services/game_services.h"
#include "protocol/messages/chat_friend_mail/m_delete_letter_toc.h"
#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"

namespace {

constexpr int kMailPanelTag = 16030;
constexpr int kKindSystem = 2;
constexpr int kKindFight = 3;
constexpr int kKindSocial = 5;
constexpr int kStateOpen = 1;
constexpr int kStateDone = 3;
// A social letter of this sub-kind is a friend request that waits for its answer.
constexpr int kRequestOpen = 1;

// Removes the first entry of the letter; true when the list is then empty.
bool dropFresh(std::vector<proto::p_letter_info>& fresh, std::int32_t letterId) {
    const auto found =
        std::find_if(fresh.begin(), fresh.end(), [&](const auto& letter) { return letter.m_letter_id == letterId; });
    if (found == fresh.end()) return false;
    fresh.erase(found);
    return fresh.empty();
}

}  // namespace

// The cache is created on the first call and lives until the program ends.
XMailCache* XMailCache::Instance() {
    static XMailCache cache;
    return &cache;
}

XMailCache::~XMailCache() = default;

// Null is accepted, as both places that use the events object test it first.
void XMailCache::setEvents(XMailEvents* events) {
    _events = events;
}

int XMailCache::pageOfKind(int kind) {
    switch (kind) {
        case kKindSystem:
            return kMailSystem;
        case kKindSocial:
            return kMailSocial;
        case kKindFight:
            return kMailFight;
        default:
            // No page has the number 0, so page() turns it into null and letters of unknown kinds
            // are skipped.
            return 0;
    }
}

bool XMailCache::hasContent(const proto::p_letter_info& letter) {
    return letter.m_attach_91000000 > 0 || letter.m_attach_91000002 > 0 || letter.m_attach_91000002_bound > 0 ||
           letter.m_attach_91000001 > 0 || letter.m_attach_91000001_bound > 0 || letter.m_attach_91000003 > 0 ||
           !letter.m_goods.empty();
}

bool XMailCache::asksForAnswer(const proto::p_letter_info& letter) {
    return letter.m_kind == kKindSocial && letter.m_sub_kind == kRequestOpen;
}

XMailCache::Page* XMailCache::page(int page) {
    switch (page) {
        case kMailSystem:
            return &_system;
        case kMailSocial:
            return &_social;
        case kMailFight:
            return &_fight;
        default:
            return nullptr;
    }
}

void XMailCache::recv_letter_get(const proto::m_letter_get_toc& message) {
    // Counts and flags start from zero, so the tallies describe this message alone.
    for (auto* held : {&_system, &_social, &_fight}) {
        held->count = 0;
        held->flag = false;
    }
    for (const auto& letter : message.m_letters) {
        Page* target = page(pageOfKind(letter.m_kind));
        if (!target) continue;
        // With m_all_new every letter of a known kind counts. Otherwise it must be open and also
        // carry something or await an answer, so an open letter with only text is stored but
        // raises no flag.
        if (message.m_all_new || (letter.m_state == kStateOpen && (hasContent(letter) || asksForAnswer(letter)))) {
            target->flag = true;
            ++target->count;
            target->fresh.push_back(letter);
        }
        // Keeps the entry already held under that id, so a letter marked done by letterDone stays
        // done when it is sent again.
        target->letters.try_emplace(letter.m_letter_id, letter);
    }
    if ((_system.flag || _social.flag || _fight.flag) && _events) _events->animateMailIcon();
}

void XMailCache::recv_delete_letter(const proto::m_delete_letter_toc& message) {
    for (const auto& gone : message.m_letters) {
        // The page is found by the kind in the message; an id that isn't held is ignored.
        if (Page* target = page(pageOfKind(gone.m_kind))) target->letters.erase(gone.m_letter_id);
    }
}

void XMailCache::reset() {
    _system.letters.clear();
    _social.letters.clear();
    _fight.letters.clear();
}

void XMailCache::UpdataMailTips() {
    if (_events && features::gameServices().isPanelOpen(kMailPanelTag)) _events->redrawSelectedLetter();
}

void XMailCache::letterDone(int pageNumber, std::int32_t letterId, bool refused) {
    Page* target = page(pageNumber);
    if (!target) return;
    if (const auto held = target->letters.find(letterId); held != target->letters.end()) {
        held->second.m_state = kStateDone;
    }
    // A count of 3 becomes 2 and the flag stays; at 1 or 0 the flag goes and the count is left
    // alone, so it can't turn negative.
    if (target->count < 2) {
        target->flag = false;
    } else {
        --target->count;
    }
    // The order matters: for a refused letter dropFresh is not called, and the letter stays in the
    // fresh list.
    if (!refused && dropFresh(target->fresh, letterId)) target->flag = false;
}

void XMailCache::letterRead(std::int32_t letterId) {
    // The caller gives no page, so all three are searched.
    for (auto* held : {&_system, &_social, &_fight}) {
        if (dropFresh(held->fresh, letterId)) held->flag = false;
    }
}
