// Decoding the biggest message the client reads often, m_map_enter_toc with 100 roles and 100 monsters as an Erlang
// node writes it (each role with its name, two titles, a path of three tiles, a skin and two buffs; each monster with
// one buff; the own role and the other lists left empty), into a new message and into one that is reused, in both
// forms of the atoms: with a 2-byte length, as Erlang writes them before release 26, and as short UTF-8 atoms, as it
// writes them from then on (the `/0` and `/1` of each name). The peer, erl_interface, decodes the same bytes into a
// new message of the same classes as a careful user of it writes: each term through ei's own decoder, its result
// checked, straight into the members (decode/ei); decode/ei_skip only walks the term with ei_skip_term, and
// decode/copy copies the body's bytes into a new buffer, for reference. Before any is timed, both decoders' messages
// are compared by a hash of every field of every record.

#include <benchmark/benchmark.h>
#include <ei.h>

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchmarks/counted_loop.h"
#include "foundation/byte_array.h"
#include "protocol/decode/body_reader.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/field_visitor.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_actor_buf.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_tile.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "protocol/messages/shared_records/p_walk_path.h"
#include "tests/protocol/support/short_utf8_atoms.h"

namespace {

proto::p_skin skin(int i) {
    proto::p_skin s;
    s.m_category = 1 + i % 3;
    s.m_head = 1000 + i;
    s.m_weapon = 30100000 + i;
    s.m_cloth = 30200000 + i;
    s.m_shoes = 30300000 + i;
    return s;
}

proto::p_pos pos(int i) {
    proto::p_pos p;
    p.m_tx = i % 120;
    p.m_ty = i / 3;
    p.m_px = p.m_tx * 64 + 32;
    p.m_py = p.m_ty * 32 + 16;
    p.m_dir = i % 8;
    return p;
}

void addBuffs(std::vector<proto::p_actor_buf>& buffs, int i, int n) {
    for (int b = 0; b < n; ++b) {
        proto::p_actor_buf& buff = buffs.emplace_back();
        buff.m_buff_id = 50000 + i * 7 + b;
        buff.m_buff_type = (i + b) % 64;
        buff.m_show = true;
    }
}

std::string mapEnterBody() {
    proto::m_map_enter_toc m;
    m.m_reason = "";
    m.m_map_id = 10260;
    for (int i = 0; i < 100; ++i) {
        proto::p_map_role& r = m.m_roles.emplace_back();
        r.m_role_id = 1000000 + i;
        r.m_role_name = "\xe6\x9d\x8e\xe5\x9b\x9b" + std::to_string(i);
        r.m_faction_id = 1 + i % 3;
        r.m_titles = {1001, 1002 + i % 5};
        r.m_family_id = i % 4 ? 300 + i : 0;
        r.m_family_name = i % 4 ? "Pine Hall" : "";
        r.m_family_post = i % 5;
        r.m_pos = pos(i);
        for (int t = 0; t < 3; ++t) {
            proto::p_map_tile& tile = r.m_walk_path.m_path.emplace_back();
            tile.m_tx = r.m_pos.m_tx + t;
            tile.m_ty = r.m_pos.m_ty;
        }
        r.m_hp = r.m_max_hp = 12000 + i * 10;
        r.m_mp = r.m_max_mp = 3000 + i;
        r.m_skin = skin(i);
        r.m_move_speed = 240;
        r.m_level = 30 + i % 40;
        r.m_pk_point = i % 3;
        addBuffs(r.m_buffs, i, 2);
        r.m_stall_name = i % 10 ? "" : "Cheap herbs";
        r.m_pk_mode = i % 3;

        proto::p_map_monster& mo = m.m_monsters.emplace_back();
        mo.m_monster_id = 2000000 + i;
        mo.m_type_id = 10102000 + i % 20;
        mo.m_hp = mo.m_max_hp = 800 + i;
        mo.m_mp = mo.m_max_mp = 100;
        mo.m_pos = pos(i + 7);
        mo.m_move_speed = 180;
        addBuffs(mo.m_buffs, i, 1);
        mo.m_name = "Wild boar";
        mo.m_level = 20 + i % 10;
        mo.m_skin = skin(i + 1);
    }
    nudol::ByteArray out;
    proto::encodeAsNode(m, out);
    return out.toString();
}

const std::string& body(bool utf8) {
    static const std::string latin1 = mapEnterBody();
    static const std::string shortUtf8 = proto::testing::withShortUtf8Atoms(latin1);
    return utf8 ? shortUtf8 : latin1;
}

// The peer: erl_interface as its manual has it. Each decoder's result is checked, and the first failure ends the
// message; the record names are skipped, as ours skips them.
using Bytes = const char*;

bool get(Bytes b, int* i, int& v) {
    long value = 0;
    if (ei_decode_long(b, i, &value) < 0) return false;
    v = static_cast<int>(value);
    return true;
}
bool get(Bytes b, int* i, bool& v) {
    int value = 0;
    if (ei_decode_boolean(b, i, &value) < 0) return false;
    v = value != 0;
    return true;
}
bool get(Bytes b, int* i, std::string& v) {
    int type = 0;
    int size = 0;
    if (ei_get_type(b, i, &type, &size) < 0) return false;
    if (type == ERL_NIL_EXT) {
        v.clear();
        return ei_decode_list_header(b, i, &size) == 0;
    }
    v.resize(static_cast<std::size_t>(size) + 1);  // ei writes the terminating zero
    if (ei_decode_string(b, i, v.data()) < 0) return false;
    v.resize(static_cast<std::size_t>(size));
    return true;
}
bool get(Bytes b, int* i, std::vector<int>& v) {
    int type = 0;
    int size = 0;
    v.clear();
    if (ei_get_type(b, i, &type, &size) < 0) return false;
    if (type == ERL_STRING_EXT) {  // small integers, written as bytes
        std::string bytes;
        if (!get(b, i, bytes)) return false;
        v.assign(bytes.begin(), bytes.end());
        return true;
    }
    if (ei_decode_list_header(b, i, &size) < 0) return false;
    v.resize(static_cast<std::size_t>(size));
    for (int& x : v) {
        if (!get(b, i, x)) return false;
    }
    return size == 0 || ei_decode_list_header(b, i, &size) == 0;  // the tail
}
template <class... Fields>
bool get(Bytes b, int* i, Fields&... f) {
    return (get(b, i, f) && ...);
}
/// A record's tuple of its name and `fields` fields, the name skipped.
bool head(Bytes b, int* i, int fields) {
    int arity = 0;
    return ei_decode_tuple_header(b, i, &arity) == 0 && arity == fields + 1 && ei_skip_term(b, i) == 0;
}
template <class R, class Read>
bool list(Bytes b, int* i, std::vector<R>& v, Read read) {
    int n = 0;
    if (ei_decode_list_header(b, i, &n) < 0) return false;
    v.clear();
    v.resize(static_cast<std::size_t>(n));
    for (R& r : v) {
        if (!read(b, i, r)) return false;
    }
    return n == 0 || ei_decode_list_header(b, i, &n) == 0;
}
template <class R>
bool none(Bytes b, int* i, std::vector<R>& v) {
    return list(b, i, v, [](Bytes, int*, R&) { return false; });  // these lists are empty in this body
}

bool readPos(Bytes b, int* i, proto::p_pos& p) {
    return head(b, i, 5) && get(b, i, p.m_tx, p.m_ty, p.m_px, p.m_py, p.m_dir);
}
bool readTile(Bytes b, int* i, proto::p_map_tile& t) {
    return head(b, i, 2) && get(b, i, t.m_tx, t.m_ty);
}
bool readWalkPath(Bytes b, int* i, proto::p_walk_path& w) {
    return head(b, i, 5) && get(b, i, w.m_field1, w.m_field2) && list(b, i, w.m_path, readTile) &&
           get(b, i, w.m_field4, w.m_field5);
}
bool readSkin(Bytes b, int* i, proto::p_skin& s) {
    return head(b, i, 16) &&
           get(b, i, s.m_category, s.m_head, s.m_field3, s.m_field4, s.m_weapon, s.m_cloth, s.m_trousers, s.m_shoes,
               s.m_ring, s.m_hand_guard, s.m_belt, s.m_field12, s.m_field13, s.m_fashion, s.m_second_item, s.m_field16);
}
bool readBuff(Bytes b, int* i, proto::p_actor_buf& x) {
    return head(b, i, 19) &&
           get(b, i, x.m_buff_id, x.m_field2, x.m_field3, x.m_field4, x.m_field5, x.m_field6, x.m_field7, x.m_field8,
               x.m_buff_type, x.m_field10, x.m_field11, x.m_field12, x.m_field13, x.m_field14, x.m_field15, x.m_field16,
               x.m_field17, x.m_show, x.m_field19);
}
bool readRole(Bytes b, int* i, proto::p_map_role& r) {
    return head(b, i, proto::p_map_role::kFieldCount) &&
           get(b, i, r.m_role_id, r.m_role_name, r.m_faction_id, r.m_titles, r.m_family_id, r.m_family_name,
               r.m_family_post) &&
           readPos(b, i, r.m_pos) && readWalkPath(b, i, r.m_walk_path) && readPos(b, i, r.m_field10) &&
           get(b, i, r.m_hp, r.m_max_hp, r.m_mp, r.m_max_mp) && readSkin(b, i, r.m_skin) &&
           get(b, i, r.m_move_speed, r.m_team_id, r.m_level, r.m_pk_point, r.m_status, r.m_field21) &&
           list(b, i, r.m_buffs, readBuff) &&
           get(b, i, r.m_field23, r.m_field24, r.m_field25, r.m_field26, r.m_kept_value, r.m_field28, r.m_field29,
               r.m_sex, r.m_field31, r.m_is_yabiao, r.m_stall_name, r.m_pk_mode, r.m_brick);
}
bool readMonster(Bytes b, int* i, proto::p_map_monster& m) {
    return head(b, i, proto::p_map_monster::kFieldCount) &&
           get(b, i, m.m_monster_id, m.m_type_id, m.m_field3, m.m_field4, m.m_hp, m.m_mp) && readPos(b, i, m.m_pos) &&
           get(b, i, m.m_max_mp, m.m_max_hp, m.m_move_speed) && readWalkPath(b, i, m.m_walk_path) &&
           list(b, i, m.m_buffs, readBuff) && get(b, i, m.m_name, m.m_level) && readSkin(b, i, m.m_skin);
}
bool readEnter(Bytes b, int* i, proto::m_map_enter_toc& m) {
    int version = 0;
    return ei_decode_version(b, i, &version) == 0 && head(b, i, proto::m_map_enter_toc::kFieldCount) &&
           get(b, i, m.m_succ, m.m_is_new_map, m.m_reason) && list(b, i, m.m_roles, readRole) &&
           list(b, i, m.m_monsters, readMonster) && none(b, i, m.m_dropthings) && none(b, i, m.m_stalls) &&
           none(b, i, m.m_collects) && none(b, i, m.m_ybcs) && none(b, i, m.m_server_npcs) &&
           readRole(b, i, m.m_role) && none(b, i, m.m_pets) && none(b, i, m.m_traps) && none(b, i, m.m_jump_points) &&
           get(b, i, m.m_map_id);
}

/// A hash of every field of a message and of the records in it, in wire order.
class FieldHash final : public proto::FieldVisitor {
public:
    std::uint64_t value = 1469598103934665603ull;

    void field(int, int& v) override { mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
    void field(int, bool& v) override { mix(v ? 3 : 2); }
    void field(int, double& v) override { mix(std::bit_cast<std::uint64_t>(v)); }
    void field(int, std::string& v) override {
        mix(v.size());
        for (const char c : v) mix(static_cast<unsigned char>(c));
    }
    void field(int, std::vector<int>& v) override {
        mix(v.size());
        for (int& x : v) field(0, x);
    }
    void field(int, std::vector<bool>& v) override {
        mix(v.size());
        for (const bool x : v) mix(x ? 3 : 2);
    }
    void field(int, std::vector<std::string>& v) override {
        mix(v.size());
        for (std::string& x : v) field(0, x);
    }
    void record(int, proto::RecordRef r) override { r.visit(r.object, *this); }
    void records(int, proto::RecordListRef r) override {
        const std::size_t n = r.size(r.list);
        mix(n);
        for (std::size_t i = 0; i < n; ++i) record(0, r.at(r.list, i));
    }

private:
    void mix(std::uint64_t x) { value = (value ^ x) * 1099511628211ull; }
};

std::uint64_t hashOf(proto::m_map_enter_toc& m) {
    FieldHash hash;
    m.visit(hash);
    return hash.value;
}

/// Whether both decoders read the same message from the body: every field of every record alike.
bool sameContents(bool utf8) {
    nudol::ByteArray in;
    in.setData(body(utf8).data(), static_cast<int>(body(utf8).size()));
    proto::m_map_enter_toc ours;
    proto::readBodyHead(in);
    ours.decode(&in);
    proto::m_map_enter_toc peer;
    int index = 0;
    return readEnter(body(utf8).data(), &index, peer) && index == static_cast<int>(body(utf8).size()) &&
           ours.m_monsters.size() == 100 && hashOf(ours) == hashOf(peer);
}

bool checked(benchmark::State& state) {
    const bool utf8 = state.range(0) != 0;
    if (sameContents(utf8)) return true;
    state.SkipWithError("the two decoders read different contents");
    return false;
}

void decodeOurs(benchmark::State& state) {
    if (!checked(state)) return;
    const std::string& bytes = body(state.range(0) != 0);
    nudol::ByteArray in;
    in.setData(bytes.data(), static_cast<int>(bytes.size()));
    const bench::CountedLoop counted;
    for (auto _ : state) {
        in.resetIndex();
        proto::m_map_enter_toc message;
        proto::readBodyHead(in);
        message.decode(&in);
        benchmark::DoNotOptimize(message.m_monsters.data());
        if (message.m_monsters.size() != 100) state.SkipWithError("not decoded");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The same into one message decoded again and again, as a receiver that keeps its message does: the lists, texts
// and records keep their storage.
void decodeOursReused(benchmark::State& state) {
    if (!checked(state)) return;
    const std::string& bytes = body(state.range(0) != 0);
    nudol::ByteArray in;
    in.setData(bytes.data(), static_cast<int>(bytes.size()));
    proto::m_map_enter_toc message;
    const bench::CountedLoop counted;
    for (auto _ : state) {
        in.resetIndex();
        proto::readBodyHead(in);
        message.decode(&in);
        benchmark::DoNotOptimize(message.m_monsters.data());
        if (message.m_monsters.size() != 100) state.SkipWithError("not decoded");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void decodeEi(benchmark::State& state) {
    if (!checked(state)) return;
    const std::string& bytes = body(state.range(0) != 0);
    const bench::CountedLoop counted;
    for (auto _ : state) {
        proto::m_map_enter_toc message;
        int index = 0;
        const bool read = readEnter(bytes.data(), &index, message);
        benchmark::DoNotOptimize(message.m_monsters.data());
        if (!read || message.m_monsters.size() != 100) state.SkipWithError("not decoded");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void skipEi(benchmark::State& state) {
    const std::string& bytes = body(state.range(0) != 0);
    const bench::CountedLoop counted;
    for (auto _ : state) {
        int index = 0;
        int version = 0;
        ei_decode_version(bytes.data(), &index, &version);
        if (ei_skip_term(bytes.data(), &index) != 0) state.SkipWithError("not walked");
        benchmark::DoNotOptimize(index);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The body's bytes copied into a new buffer, as the link does with each frame it cuts.
void copyBytes(benchmark::State& state) {
    const std::string& bytes = body(state.range(0) != 0);
    const bench::CountedLoop counted;
    for (auto _ : state) {
        std::vector<char> copy(bytes.begin(), bytes.end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK(decodeOurs)->Name("decode/ours")->Arg(0)->Arg(1);
BENCHMARK(decodeOursReused)->Name("decode/ours_reused")->Arg(0)->Arg(1);
BENCHMARK(decodeEi)->Name("decode/ei")->Arg(0)->Arg(1);
BENCHMARK(skipEi)->Name("decode/ei_skip")->Arg(0)->Arg(1);
BENCHMARK(copyBytes)->Name("decode/copy")->Arg(0);
