/*
 * Plays one or two, at times three, clients against a real game server over loopback sockets and
 * checks what each is told about maps, walking, fights, drops and gathering. A test sends requests
 * through a Player, which queues the server's messages and hands them out by class, while the
 * fixture owns the world, the server and a clock that moves only when a test moves it. Messages
 * cross threads, so a test first waits for a message or calls sync() before it looks at the world
 * or claims that something was not sent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "net/message_factory.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"
#include "protocol/messages/map_fight/m_collect_get_grafts_info_toc.h"
#include "protocol/messages/map_fight/m_collect_get_grafts_info_tos.h"
#include "protocol/messages/map_fight/m_collect_grafts_toc.h"
#include "protocol/messages/map_fight/m_collect_remove_grafts_toc.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_fight_attack_tos.h"
#include "protocol/messages/map_fight/m_map_change_map_toc.h"
#include "protocol/messages/map_fight/m_map_change_map_tos.h"
#include "protocol/messages/map_fight/m_map_dropthing_enter_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_tos.h"
#include "protocol/messages/map_fight/m_map_dropthing_quit_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_map_quit_toc.h"
#include "protocol/messages/map_fight/m_map_slice_enter_toc.h"
#include "protocol/messages/map_fight/m_map_update_actor_mapinfo_toc.h"
#include "protocol/messages/map_fight/m_monster_dead_toc.h"
#include "protocol/messages/map_fight/m_monster_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_sync_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_tos.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_dead_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_relive_toc.h"
#include "protocol/messages/role/m_role2_relive_tos.h"
#include "protocol/messages/shared_records/p_map_tile.h"
#include "server/capture_session.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/role_on_map.h"
#include "server/wire_client.h"

using namespace testing_server;

namespace {

std::string clientBody(const nudol::Message& m) {
    nudol::ByteArray out;
    proto::encodeBody(m, out);
    return out.toString();
}

/// A client of one role that reads the server's messages by name.
class Player {
public:
    // Logs the role in at once and waits for no answer; requests sent later on the same link are
    // handled after the login.
    Player(std::uint16_t port, int roleId, server::World& world) : _wire(port), _world(world), _roleId(roleId) {
        proto::m_login_role_tos login;
        login.m_role_id = roleId;
        send(login);
    }
    void send(const nudol::Message& m) { _wire.sendBody(clientBody(m)); }

    /// The next message of that class not taken yet; every message read is named in `seen`.
    template <class M>
    M next() {
        // The search starts at the oldest unread message and leaves those of other classes queued.
        // Order therefore matters only within a class: with a walk, a quit and a walk queued,
        // asking for the quit leaves both walks in their order.
        for (std::size_t i = 0;; ++i) {
            // The queue is used up, so one more message is read from the socket; it lands at index
            // i, which makes the access below valid.
            if (i == _unread.size() && !readOne()) {
                ADD_FAILURE() << "no " << M::kName << " after " << testing::PrintToString(seen);
                // The failure does not end the test: the caller goes on with a default record, so
                // loops over next() need an exit for that case.
                return M{};
            }
            if (_unread[i].first != M::kName) continue;
            // The body is copied out because erasing the entry would leave a reference to it
            // dangling.
            const std::string body = _unread[i].second;
            _unread.erase(_unread.begin() + static_cast<std::ptrdiff_t>(i));
            return server_testing::bodyAs<M>(body);
        }
    }
    void step(int x, int y) {
        // Tests step across many tiles at once, such as from x 18 to x 33, so the walk in between
        // is skipped in the world before the step is sent.
        server_testing::skipTheWalk(_world, _roleId);
        // The place is kept for tick(), which sends it again. Entering or changing a map leaves it
        // as it was.
        _x = x;
        _y = y;
        proto::m_move_walk_tos walk;
        walk.m_pos.m_tx = x;
        walk.m_pos.m_ty = y;
        send(walk);
    }
    proto::m_map_enter_toc enter(int map) {
        proto::m_map_enter_tos request;
        request.m_map_id = map;
        send(request);
        return next<proto::m_map_enter_toc>();
    }
    /// A step on the spot brings the world up to the clock; then everything it sent has arrived.
    void tick() {
        // The step gives the world a reason to catch up with a clock that the test has moved;
        // without the sync() after it, the resulting messages might still be on their way.
        step(_x, _y);
        sync();
    }
    /// Asks the clock and waits for its answer: everything sent before has been handled.
    void sync() {
        send(proto::m_system_heartbeat_tos{});
        // Reading on to the answer also pulls in whatever was sent before it, which is what lets
        // saw() show afterwards that a message did not come.
        next<proto::m_system_heartbeat_toc>();
    }

    // Names in order of arrival. Taking a message with next() does not remove its name, so saw()
    // and counts cover the whole life of this client.
    std::vector<std::string> seen;

private:
    bool readOne() {
        // An empty body means that nothing came within the client's default five seconds or that
        // the server closed the link.
        const std::string body = _wire.nextBody();
        if (body.empty()) return false;
        const std::string name = server_testing::nameOfBody(body);
        seen.push_back(name);
        _unread.emplace_back(name, body);
        return true;
    }

    WireClient _wire;
    server::World& _world;
    int _roleId;
    // Name and body of the messages read but not yet taken, oldest first.
    std::vector<std::pair<std::string, std::string>> _unread;
    int _x = 0;
    int _y = 0;
};

class WorldHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_testing::useSampleTables();  // the maps, against which steps are checked
        world.setClock([this] { return clock.load(); });
        // This login only binds the requested role id to the session, so a Player needs no
        // account, password or key.
        game.on(proto::m_login_role_tos::kName,
                [](server::Request& r) { r.session.roleId = server::requestAs<proto::m_login_role_tos>(r).m_role_id; });
        ASSERT_NE(game.start(), 0);
        first = world.createRole("a", "Ann");
        second = world.createRole("b", "Bo");
    }
    bool saw(const Player& p, const std::string& name) const {
        // Looks only at what has been read so far and reads nothing itself; to prove an absence,
        // call sync() first.
        return std::find(p.seen.begin(), p.seen.end(), name) != p.seen.end();
    }
    /// Walks the player to the jump at (34, 14) of the birth map and through it into the field.
    proto::m_map_enter_toc toTheField(Player& p) {
        // One tile beside the jump, since a jump asked for from farther away is refused.
        p.step(33, 14);
        proto::m_map_change_map_tos change;
        change.m_map_id = 10102;
        change.m_tx = 34;
        change.m_ty = 14;
        p.send(change);
        const auto changed = p.next<proto::m_map_change_map_toc>();
        EXPECT_TRUE(changed.m_succ);
        EXPECT_EQ(changed.m_map_id, 10102);
        // The change only moves the role; the new map's monsters, gathering points and roles come
        // with the answer to a separate enter request.
        return p.enter(10102);
    }

    // In seconds, and atomic because the test moves it while the server's thread reads it. It
    // stands before `world`, whose clock reads it, and `world` before `game`, which uses it:
    // destruction runs backwards, so the server goes first.
    std::atomic<std::int64_t> clock{1000};
    server::World world;
    server::GameServer game{world};
    int first = 0;
    int second = 0;
};

TEST_F(WorldHandlersTest, TwoPlayersSeeEachOtherEnterAndWalkAndAStepIsNeverAnswered) {
    Player ann(game.port(), first, world);
    const auto entered = ann.enter(10101);
    ASSERT_TRUE(entered.m_succ);
    EXPECT_EQ(entered.m_map_id, 10101);
    EXPECT_EQ(entered.m_role.m_role_id, first);
    EXPECT_EQ(entered.m_role.m_pos.m_tx, 18);
    // The own role comes in `m_role` and is not repeated among the others, so the first one in
    // finds the list empty.
    EXPECT_TRUE(entered.m_roles.empty());

    Player bo(game.port(), second, world);
    const auto boEntered = bo.enter(10101);
    ASSERT_EQ(boEntered.m_roles.size(), 1u);
    EXPECT_EQ(boEntered.m_roles[0].m_role_id, first);
    // Ann, already on the map, is told of the newcomer without asking.
    EXPECT_EQ(ann.next<proto::m_map_slice_enter_toc>().m_roles.at(0).m_role_id, second);

    proto::m_move_walk_path_tos path;
    proto::p_map_tile tile;
    tile.m_tx = 19;
    tile.m_ty = 12;
    path.m_walk_path.m_path.push_back(tile);
    bo.send(path);
    const auto walked = ann.next<proto::m_move_walk_path_toc>();
    EXPECT_EQ(walked.m_role_id, second);
    ASSERT_EQ(walked.m_walk_path.m_path.size(), 1u);
    EXPECT_EQ(walked.m_walk_path.m_path[0].m_tx, 19);

    bo.step(19, 12);
    // Without this wait the two checks below could pass merely because a message had not arrived
    // yet.
    bo.sync();
    // An accepted step brings its sender no position message, and the path sent earlier goes to
    // the onlooker but is not echoed to Bo.
    EXPECT_FALSE(saw(bo, proto::m_move_sync_toc::kName));
    EXPECT_FALSE(saw(bo, proto::m_move_walk_path_toc::kName));
}

TEST_F(WorldHandlersTest, AJumpLeadsOnlyFromBesideItAndTheOthersSeeTheRoleLeave) {
    Player ann(game.port(), first, world);
    ann.enter(10101);
    Player bo(game.port(), second, world);
    bo.enter(10101);
    ann.next<proto::m_map_slice_enter_toc>();

    proto::m_map_change_map_tos far;
    far.m_map_id = 10102;
    far.m_tx = 34;
    far.m_ty = 14;
    bo.send(far);
    // Bo still stands where he entered, around x 18, far from the jump at x 34.
    EXPECT_FALSE(bo.next<proto::m_map_change_map_toc>().m_succ);

    const auto field = toTheField(bo);
    EXPECT_EQ(field.m_map_id, 10102);
    // The jump decides the place of arrival; it is unrelated to the tile the role left from.
    EXPECT_EQ(field.m_role.m_pos.m_tx, 3);
    EXPECT_EQ(field.m_role.m_pos.m_ty, 22);
    EXPECT_FALSE(field.m_monsters.empty());
    EXPECT_FALSE(field.m_collects.empty());
    EXPECT_EQ(ann.next<proto::m_map_quit_toc>().m_role_id, second);
    // The lasting state remembers where the role stands.
    EXPECT_EQ(world.role(second)->number("map"), 10102);
}

TEST_F(WorldHandlersTest, ARoleWhoseLinkEndsLeavesTheOthersViewAndEntersItAgainAtItsNextLogin) {
    Player ann(game.port(), first, world);
    ann.enter(10101);
    // Held by pointer so that the test can close this link midway by destroying the client.
    auto bo = std::make_unique<Player>(game.port(), second, world);
    bo->enter(10101);
    ann.next<proto::m_map_slice_enter_toc>();
    bo->step(20, 12);
    // The step must be handled before the link closes, as the later login is expected to find the
    // role at x 20.
    bo->sync();

    bo.reset();  // the client closes
    EXPECT_EQ(ann.next<proto::m_map_quit_toc>().m_role_id, second);
    ASSERT_TRUE(game.waitForSessions(1));
    // Nor does a role coming in later see it.
    const int third = world.createRole("c", "Cy");
    Player cy(game.port(), third, world);
    const auto cyEntered = cy.enter(10101);
    ASSERT_EQ(cyEntered.m_roles.size(), 1u);
    EXPECT_EQ(cyEntered.m_roles[0].m_role_id, first);
    EXPECT_EQ(ann.next<proto::m_map_slice_enter_toc>().m_roles.at(0).m_role_id, third);

    // Its next login shows it to the others again, where it stood.
    bo = std::make_unique<Player>(game.port(), second, world);
    const auto back = bo->enter(10101);
    EXPECT_EQ(back.m_role.m_pos.m_tx, 20);
    // Ann and Cy; the returning role is not counted among the others.
    EXPECT_EQ(back.m_roles.size(), 2u);
    for (Player* other : {&ann, &cy}) {
        const auto seen = other->next<proto::m_map_slice_enter_toc>();
        ASSERT_EQ(seen.m_roles.size(), 1u);
        EXPECT_EQ(seen.m_roles[0].m_role_id, second);
        EXPECT_EQ(seen.m_roles[0].m_pos.m_tx, 20);
    }

    // A newer login of the role takes it over; the end of the older link then leaves it where it is seen.
    Player boElsewhere(game.port(), second, world);
    // Bo's earlier link is still open here, so two sessions now claim the same role.
    boElsewhere.enter(10101);
    EXPECT_EQ(ann.next<proto::m_map_quit_toc>().m_role_id, second);
    EXPECT_EQ(ann.next<proto::m_map_slice_enter_toc>().m_roles.at(0).m_role_id, second);
    bo.reset();
    // Ann, Cy and the newer link of Bo remain once the older one has ended.
    ASSERT_TRUE(game.waitForSessions(3));
    ann.sync();
    // One quit came from the first closed link and one from the takeover. A third would mean that
    // the older link's end had removed a role that the newer link is playing.
    EXPECT_EQ(std::count(ann.seen.begin(), ann.seen.end(), proto::m_map_quit_toc::kName), 2);
}

TEST_F(WorldHandlersTest, AMonsterStrikesBackDiesDropsGivesExperienceAndReturns) {
    Player ann(game.port(), first, world);
    ann.enter(10101);
    const auto field = toTheField(ann);
    const auto& boar = field.m_monsters.at(0);
    EXPECT_GE(boar.m_monster_id, 2000000);  // monster ids never meet role ids
    // One tile to the side, within reach of both the role's blow and the monster's answer.
    ann.step(boar.m_pos.m_tx + 1, boar.m_pos.m_ty);

    proto::m_fight_attack_tos hit;
    hit.m_skill_id = 1101;
    hit.m_dest_id = boar.m_monster_id;
    // The kind tells how to read the id: 1 is a role, 2 a monster.
    hit.m_dest_type = 2;
    // A role id is not a monster: the same number with the role's kind hits nothing.
    proto::m_fight_attack_tos wrongKind = hit;
    wrongKind.m_dest_type = 1;
    ann.send(wrongKind);
    EXPECT_FALSE(ann.next<proto::m_fight_attack_toc>().m_succ);
    // A skill of the own role on itself (a heal) is confirmed, which starts its cool-down; a strike on oneself is not.
    proto::m_fight_attack_tos self;
    self.m_skill_id = 2102;
    self.m_dest_id = first;
    self.m_dest_type = 1;
    ann.send(self);
    const auto healed = ann.next<proto::m_fight_attack_toc>();
    ASSERT_TRUE(healed.m_succ) << healed.m_reason;
    EXPECT_TRUE(healed.m_is_confirm);
    EXPECT_EQ(healed.m_skill_id, 2102);
    self.m_skill_id = 1101;
    ann.send(self);
    EXPECT_FALSE(ann.next<proto::m_fight_attack_toc>().m_succ);

    ann.send(hit);
    const auto mine = ann.next<proto::m_fight_attack_toc>();
    ASSERT_TRUE(mine.m_succ);
    EXPECT_TRUE(mine.m_is_confirm);
    // The owner is the one struck: the monster in this message, Ann in the blow that comes back.
    EXPECT_EQ(mine.m_owner_id, boar.m_monster_id);
    const auto bar = ann.next<proto::m_map_update_actor_mapinfo_toc>();
    EXPECT_EQ(bar.m_actor_id, boar.m_monster_id);
    EXPECT_LT(bar.m_monster.m_hp, boar.m_hp);
    // Nothing more was sent: the second attack message is the monster's answer to the same hit. It
    // is unconfirmed, since it is not the reader's own action.
    const auto back = ann.next<proto::m_fight_attack_toc>();
    EXPECT_FALSE(back.m_is_confirm);
    EXPECT_EQ(back.m_src_id, boar.m_monster_id);
    EXPECT_EQ(back.m_src_type, 2);
    EXPECT_EQ(back.m_owner_id, first);

    proto::m_monster_dead_toc dead;
    // Up to 20 more blows. The sync() after each one makes sure that a death it caused has been
    // read before the loop decides whether to strike again.
    for (int i = 0; i < 20 && dead.m_monster_id == 0; ++i) {
        ann.send(hit);
        ann.sync();
        // saw() knows names and not contents, so the boar's id is filled in here and serves as the
        // loop's end mark.
        if (saw(ann, proto::m_monster_dead_toc::kName)) dead.m_monster_id = boar.m_monster_id;
    }
    ASSERT_EQ(dead.m_monster_id, boar.m_monster_id);
    EXPECT_TRUE(saw(ann, proto::m_map_dropthing_enter_toc::kName));
    // The experience may or may not carry the role over a level, so either message will do.
    EXPECT_TRUE(saw(ann, proto::m_role2_attr_change_toc::kName) || saw(ann, proto::m_role2_levelup_toc::kName));
    // The sum rises above 1 either way: by experience gained at level 1, or by reaching level 2
    // even if the experience starts again from 0.
    EXPECT_GT(world.role(first)->number("exp") + world.role(first)->number("level"), 1);

    // The drop is the killer's: picked up beside it, gone for everyone.
    const auto onMap = ann.enter(10102);
    const auto money =
        std::find_if(onMap.m_dropthings.begin(), onMap.m_dropthings.end(), [](const auto& d) { return d.m_is_money; });
    ASSERT_NE(money, onMap.m_dropthings.end());
    proto::m_map_dropthing_pick_tos pick;
    pick.m_drop_id = money->m_drop_id;
    ann.send(pick);
    const auto picked = ann.next<proto::m_map_dropthing_pick_toc>();
    EXPECT_TRUE(picked.m_succ);
    EXPECT_GT(picked.m_money, 0);
    EXPECT_EQ(ann.next<proto::m_map_dropthing_quit_toc>().m_drop_ids.at(0), pick.m_drop_id);

    // Eleven seconds on, the monster is due back, under the same id as before.
    clock += 11;
    ann.tick();
    EXPECT_EQ(ann.next<proto::m_monster_enter_toc>().m_monsters.at(0).m_monster_id, boar.m_monster_id);
}

TEST_F(WorldHandlersTest, ASkillOnOneselfHealsItsCasterAndAFoesSkillAimedAtOneselfIsRefused) {
    // Health is lowered first so that the heal has room to show its full amount.
    world.updateRole(first, [](server::Role& role) { role.numbers["hp"] = 20; });
    Player ann(game.port(), first, world);
    const auto own = ann.enter(10101).m_role;
    ASSERT_EQ(own.m_hp, 20);

    proto::m_fight_attack_tos cast;
    cast.m_dest_id = first;
    cast.m_dest_type = 1;
    cast.m_skill_id = 1101;  // a cut, meant for a foe
    ann.send(cast);
    EXPECT_FALSE(ann.next<proto::m_fight_attack_toc>().m_succ);

    cast.m_skill_id = 2102;  // Healing Breath, cast on oneself
    ann.send(cast);
    const auto healed = ann.next<proto::m_fight_attack_toc>();
    ASSERT_TRUE(healed.m_succ);
    ASSERT_EQ(healed.m_results.size(), 1u);
    EXPECT_EQ(healed.m_results[0].m_dest_id, first);
    // A heal lists its target but no values; the gain arrives in the attribute change that
    // follows.
    EXPECT_TRUE(healed.m_results[0].m_values.empty());
    const auto hp = ann.next<proto::m_role2_attr_change_toc>();
    ASSERT_EQ(hp.m_changes.size(), 1u);
    EXPECT_EQ(hp.m_changes[0].m_type, 33);
    // The change carries the new total and not the gain: with a maximum of 100 it would be 20 +
    // 100 / 5 = 40.
    EXPECT_EQ(hp.m_changes[0].m_value, 20 + own.m_max_hp / 5);
    EXPECT_EQ(world.role(first)->number("hp"), 20 + own.m_max_hp / 5);
}

TEST_F(WorldHandlersTest, MonstersWanderAndAPlayerStruckDownRevives) {
    Player ann(game.port(), first, world);
    ann.enter(10101);
    const auto field = toTheField(ann);
    clock += 10;
    ann.tick();
    EXPECT_TRUE(saw(ann, proto::m_monster_walk_toc::kName));

    proto::m_role2_relive_tos relive;
    ann.send(relive);
    // Reviving is refused while the role is alive; the same request is accepted after its death
    // below.
    EXPECT_FALSE(ann.next<proto::m_role2_relive_toc>().m_succ);

    const auto& bandit = field.m_monsters.back();
    ann.step(bandit.m_pos.m_tx, bandit.m_pos.m_ty);
    proto::m_fight_attack_tos hit;
    hit.m_dest_id = bandit.m_monster_id;
    hit.m_dest_type = 2;
    // One blow is all Ann deals, to draw the monster onto her. After that only the clock moves, 2
    // seconds a round and at most 120 in all, until she falls.
    ann.send(hit);
    ann.sync();
    for (int i = 0; i < 60 && !saw(ann, proto::m_role2_dead_toc::kName); ++i) {
        clock += 2;
        ann.tick();
    }
    ASSERT_TRUE(saw(ann, proto::m_role2_dead_toc::kName));
    ann.send(relive);
    const auto revived = ann.next<proto::m_role2_relive_toc>();
    EXPECT_TRUE(revived.m_succ);
    EXPECT_GT(revived.m_hp, 0);
}

TEST_F(WorldHandlersTest, GatheringTakesItsTimeAndThePointGoes) {
    Player ann(game.port(), first, world);
    ann.enter(10101);
    const auto field = toTheField(ann);
    const auto& herb = field.m_collects.at(0);
    EXPECT_GT(herb.m_gather_seconds, 0);
    proto::m_collect_get_grafts_info_tos gather;
    gather.m_collect_id = herb.m_collect_id;
    ann.send(gather);
    EXPECT_FALSE(ann.next<proto::m_collect_get_grafts_info_toc>().m_succ);  // too far

    ann.step(herb.m_pos.m_tx, herb.m_pos.m_ty + 1);
    ann.send(gather);
    // This yes only starts the gathering; its result is a separate message once the time is up.
    EXPECT_TRUE(ann.next<proto::m_collect_get_grafts_info_toc>().m_succ);
    clock += herb.m_gather_seconds;
    // The player stands still and sends nothing more: the world's own beat ends the gathering.
    ann.next<proto::m_collect_grafts_toc>();
    EXPECT_TRUE(saw(ann, proto::m_collect_grafts_toc::kName));
    EXPECT_EQ(ann.next<proto::m_collect_remove_grafts_toc>().m_collects.at(0).m_collect_id, herb.m_collect_id);
}

TEST_F(WorldHandlersTest, APointThatAnotherPlayerGathersIsRefusedWithTheReasonUntilThatGatheringEnds) {
    Player ann(game.port(), first, world);
    ann.enter(10101);
    const auto field = toTheField(ann);
    const auto& herb = field.m_collects.at(0);
    Player bo(game.port(), second, world);
    bo.enter(10101);
    toTheField(bo);
    ann.step(herb.m_pos.m_tx, herb.m_pos.m_ty + 1);
    // Another tile next to the herb, so the refusal below cannot be one for distance.
    bo.step(herb.m_pos.m_tx + 1, herb.m_pos.m_ty + 1);
    proto::m_collect_get_grafts_info_tos gather;
    gather.m_collect_id = herb.m_collect_id;
    ann.send(gather);
    // Ann's answer is awaited before Bo asks, because two links have no order between them and Bo
    // might otherwise be first.
    ASSERT_TRUE(ann.next<proto::m_collect_get_grafts_info_toc>().m_succ);

    bo.send(gather);
    const auto refused = bo.next<proto::m_collect_get_grafts_info_toc>();
    EXPECT_FALSE(refused.m_succ);
    EXPECT_EQ(refused.m_reason, "Someone else is gathering this.");

    // The first gathering ends with the point; the second player was never gathering it.
    clock += herb.m_gather_seconds;
    ann.next<proto::m_collect_grafts_toc>();
    // Ann's result shows that the gathering is over; the tick then brings in anything the server
    // had sent Bo, so the check below means something.
    bo.tick();
    EXPECT_FALSE(saw(bo, proto::m_collect_grafts_toc::kName));
}

TEST_F(WorldHandlersTest, TheOthersOnTheMapSeeAPlayersHealthFallWhenAMonsterStrikes) {
    Player ann(game.port(), first, world);
    ann.enter(10101);
    const auto field = toTheField(ann);
    Player bo(game.port(), second, world);
    bo.enter(10101);
    toTheField(bo);
    const auto& boar = field.m_monsters.at(0);
    ann.step(boar.m_pos.m_tx + 1, boar.m_pos.m_ty);
    proto::m_fight_attack_tos hit;
    hit.m_skill_id = 1101;
    hit.m_dest_id = boar.m_monster_id;
    hit.m_dest_type = 2;
    ann.send(hit);
    ASSERT_TRUE(ann.next<proto::m_fight_attack_toc>().m_succ);
    // The attribute change holds Ann's health after the blow, the figure that Bo must be shown
    // too.
    const int hp = static_cast<int>(ann.next<proto::m_role2_attr_change_toc>().m_changes.at(0).m_value);
    proto::m_map_update_actor_mapinfo_toc seen;
    // Bo also gets updates about the boar, of kind 2, which are passed over until one about a role
    // comes. The id of 0 belongs to the default record that next() returns on failure, and testing
    // for it keeps the loop from running on forever.
    do {
        seen = bo.next<proto::m_map_update_actor_mapinfo_toc>();
    } while (seen.m_actor_type != 1 && seen.m_actor_id != 0);
    EXPECT_EQ(seen.m_actor_id, first);
    EXPECT_EQ(seen.m_role.m_hp, hp);
    EXPECT_LT(seen.m_role.m_hp, seen.m_role.m_max_hp);
}

}  // namespace
