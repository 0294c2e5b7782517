#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "protocol/messages/chat_friend_mail/m_delete_letter_toc.h"
#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"

// The player's letters as the server pushes them, sorted into three pages by kind (2 system, 5 social, 3 fight),
// with the bookkeeping of the red dots: per page a count of letters wanting attention, a flag and the list of those
// letters. The mail screens take letters out of it through `letterDone` and `letterRead`. Main thread only.

/// The mail panel's pages.
enum XMailPages : int { kMailSystem = 1, kMailSocial = 2, kMailFight = 3 };

/// What the mail cache asks of the HUD and the mail panel.
class XMailEvents {
public:
    virtual ~XMailEvents() = default;
    /// Starts the animation of the HUD's mail icon.
    virtual void animateMailIcon() {}
    /// XMailLayer::UpdataMailTips, while the mail panel is open.
    virtual void redrawSelectedLetter() {}
};

class XMailCache {
public:
    /// One page's letters and attention bookkeeping.
    struct Page {
        std::map<std::int32_t, proto::p_letter_info> letters;
        std::int32_t count = 0;
        bool flag = false;
        std::vector<proto::p_letter_info> fresh;
    };

    static XMailCache* Instance();

    XMailCache(const XMailCache&) = delete;
    XMailCache& operator=(const XMailCache&) = delete;
    virtual ~XMailCache();

    void setEvents(XMailEvents* events);

    void recv_letter_get(const proto::m_letter_get_toc& message);
    void recv_delete_letter(const proto::m_delete_letter_toc& message);
    /// Empties the letters; counts, flags and lists stay.
    void reset();
    void UpdataMailTips();

    /// A letter was taken or its request answered: its state becomes 3 and it leaves the page's attention (a
    /// refusal keeps its list entry).
    void letterDone(int page, std::int32_t letterId, bool refused);
    /// A letter without content was read: it leaves every page's list.
    void letterRead(std::int32_t letterId);

    /// The page of a letter kind; 0 for a kind that is not kept.
    static int pageOfKind(int kind);
    /// Whether the letter carries currency or goods.
    static bool hasContent(const proto::p_letter_info& letter);
    /// An open friend request: it wants the player's attention as a letter with goods does, though it has none.
    static bool asksForAnswer(const proto::p_letter_info& letter);
    /// The page (1 to 3), or null.
    Page* page(int page);

    Page _system;
    Page _social;
    Page _fight;

private:
    XMailCache() = default;
    XMailEvents* _events = nullptr;
};
