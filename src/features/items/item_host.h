#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"

namespace nudol {
class Message;
}
namespace engine {
class Node;
}
namespace data {
struct GCUiEffect;
}

// What the item rules ask of the rest of the game: the own role (read from the own-role cache) and its mission line,
// the map, the clock, the player-facing feedback (toasts, message boxes, system chat lines) and the screens of other
// features that goods changes reach. The shell fills it at launch; until then, and in tests, a default answers with an
// empty role and shows nothing.

namespace items {

/// An argument that is itself a text of the table (a currency's name).
struct TextRef {
    int id = 0;
    bool operator==(const TextRef&) const = default;
};

/// A text of the text table with its arguments; whoever shows it formats it.
struct ItemText {
    using Arg = std::variant<std::int64_t, double, std::string, TextRef>;
    int id = 0;
    std::vector<Arg> args;
    bool operator==(const ItemText&) const = default;
};

class ItemsHost {
public:
    virtual ~ItemsHost() = default;

    // The own role, by default from the own-role cache.
    virtual int roleLevel() const;
    /// The role's class, compared with the item table's class lists.
    virtual int roleCategory() const;
    virtual int currentEquipGroup() const;
    /// Every equipment group's worn goods.
    virtual std::vector<proto::p_equip_info> equips() const;
    /// Whether wearing the goods would make its equipment group too heavy (the worn group when the flag is set).
    virtual bool isRoleTooHeavy(const proto::p_goods& goods, bool wornGroup) const;
    virtual int stamina() const;
    /// The id of the current main-line mission, which feature gates compare with.
    virtual int mainMissionId() const { return 0; }

    // The world and the clock.
    virtual bool inDungeon() const { return false; }
    /// Seconds on a steady clock.
    virtual double nowSeconds() const;

    // Feedback.
    virtual void toast(const ItemText& /*text*/) {}
    /// A text as the server sent it.
    virtual void toastText(const std::string& /*text*/) {}
    /// A message box; with onOk it has OK and cancel, without only OK.
    virtual void messageBox(const ItemText& /*text*/, std::function<void()> /*onOk*/) {}
    virtual void messageBoxText(const std::string& /*text*/) {}
    virtual void systemChat(const ItemText& /*text*/) {}
    /// Silver as the game writes it.
    virtual std::string formatSilver(long long amount) const { return std::to_string(amount); }

    // Other screens and caches.
    virtual void send(nudol::Message& message);
    /// The prompt to wear a newly gained equipment; its cancel button is disabled when nothing is worn in that slot.
    virtual void promptWear(const proto::p_goods& /*goods*/, bool /*cancelDisabled*/) {}
    virtual bool ownsMaidOfCard(int /*cardTypeId*/) const { return false; }
    virtual void showGetMaid(int /*quality*/, int /*picture*/) {}
    virtual bool bagScreenOpen() const { return false; }
    virtual void bagScreenUpdate(float /*seconds*/) {}
    virtual void showGoodsGain(const std::vector<proto::p_goods>& /*goods*/) {}
    /// A full-screen success or failure effect of the game configuration over every screen, with this picture.
    virtual void effect(const data::GCUiEffect& /*effect*/, const std::string& /*picture*/) {}
    /// Picks the shortcut bar's potion again from the player's settings.
    virtual void refreshShortcutPotion() {}
    virtual void openLoudspeaker(int /*goodsId*/) {}
    /// Refreshes the companion level-up confirmation when it is open.
    virtual void refreshMaidLevelUpConfirm() {}
    /// Raises a local event through the message dispatcher.
    virtual void broadcast(const char* name);
    /// Runs a command link ("event:...") of the tables.
    virtual void runLink(const std::string& /*link*/) {}
    /// Whether the story-dungeon progress has arrived, which the where-to-get links need.
    virtual bool hasDungeonPanel() const { return true; }

    // The needles, whose screens belong to the role's growth.
    /// The page that shows a needle in the bag's info panel; null where there is none.
    virtual engine::Node* makeNeedlePage(const proto::p_jinzhen_info& /*needle*/) { return nullptr; }
    virtual void openNeedleLevelUp(const proto::p_jinzhen_info& /*needle*/) {}
    virtual void openNeedleGrowth(int /*needleId*/) {}
};

/// A configured full-screen effect through the host; its picture is the one the entry names unless another is given.
void playItemEffect(const data::GCUiEffect& effect, const std::string& picture = {});

/// The host in use.
ItemsHost& itemsHost();
/// Installs a host that outlives its use; nullptr restores the default.
void setItemsHost(ItemsHost* host);

}  // namespace items
