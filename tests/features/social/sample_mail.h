#pragma once

#include <string>
#include <vector>

#include "features/items/sample_bag.h"
#include "features/social/mail/mail_cache.h"
#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"

// Sample letters of the three mail pages for the gallery and the mail tests: a system letter with gold and goods,
// a read notice, a fight report with bound silver, a friend request and a social letter with a gift.

namespace mail_sample {

inline proto::p_letter_info letter(int id, int kind, const std::string& title, const std::string& body, int time) {
    proto::p_letter_info l;
    l.m_letter_id = id;
    l.m_kind = kind;
    l.m_title = title;
    l.m_content = body;
    l.m_send_time = time;
    l.m_take_key = id * 10 + 7;
    return l;
}

inline std::vector<proto::p_letter_info> sampleLetters() {
    // A fixed afternoon in March, read in the device's zone.
    const int t = 1773500000;
    auto reward = letter(11, 2, "Arena Reward", "Your place in this week's arena earns you these rewards.", t);
    reward.m_attach_91000002 = 50;
    reward.m_attach_91000001_bound = 3000;
    reward.m_goods = {items_sample::sampleGoods(0, 40010002, 5), items_sample::sampleGoods(0, 30020001, 2)};
    auto notice = letter(12, 2, "Server Notice", "The market square opens at dawn. Welcome to Mirewood!", t + 3600);
    notice.m_state = 3;
    auto report = letter(13, 3, "Sweep Report", "The sweep of the Bamboo Path is done.", t + 7200);
    report.m_attach_91000001_bound = 1200;
    auto request = letter(14, 5, "Friend Request", "Li Mubai would like to be your friend.", t + 600);
    request.m_sender_name = "Li Mubai";
    request.m_sub_kind = 1;
    auto gift = letter(15, 5, "A Gift", "A little something for the road. —Lin Yue", t + 900);
    gift.m_sender_name = "Lin Yue";
    gift.m_goods = {items_sample::sampleGoods(0, 20010001, 3)};
    return {reward, notice, report, request, gift};
}

/// The mail cache holds the sample letters.
inline void fillMail() {
    auto* cache = XMailCache::Instance();
    cache->reset();
    for (auto* page : {&cache->_system, &cache->_social, &cache->_fight}) page->fresh.clear();
    proto::m_letter_get_toc pushed;
    pushed.m_letters = sampleLetters();
    cache->recv_letter_get(pushed);
}

}  // namespace mail_sample
