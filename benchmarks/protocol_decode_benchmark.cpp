// Decoding the biggest message the client reads often, m_map_enter_toc with 100 roles and 100 monsters as an Erlang
// node writes it (each role with its name, two titles, a path of three tiles, a skin and two buffs; each monster with
// one buff; the own role and the other lists left empty), into a new message and into one that is reused. The peer,
// erl_interface, decodes the same bytes into a new message of the same classes, field by field with its own
// readers (decode/ei); decode/ei_skip only walks the term with ei_skip_term, for reference.

#include <benchmark/benchmark.h>
#include <ei.h>

#include <array>
#include <string>
#include <vector>

#include "benchmarks/counted_loop.h"
#include "foundation/byte_array.h"
#include "protocol/decode/body_reader.h"
#include "protocol/encode/body_writer.h"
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

const std::string& body() {
    static const std::string bytes = mapEnterBody();
    return bytes;
}

// The peer's reader: every term through erl_interface's own decoders, into the owned fields of the message's
// classes. A field of a kind the field does not take marks the body as damaged and the rest reads as nothing.
class EiReader {
public:
    explicit EiReader(const char* bytes) : _bytes(bytes) {}
    bool ok() const { return _ok; }
    int index() const { return _index; }

    bool version() { return check(ei_decode_version(_bytes, &_index, &_version)); }
    void field(int& v) {
        long value = 0;
        if (check(ei_decode_long(_bytes, &_index, &value))) v = static_cast<int>(value);
    }
    void field(bool& v) {
        int value = 0;
        if (check(ei_decode_boolean(_bytes, &_index, &value))) v = value != 0;
    }
    void field(std::string& v) {
        int type = 0;
        int size = 0;
        if (!check(ei_get_type(_bytes, &_index, &type, &size))) return;
        if (type == ERL_NIL_EXT) {
            v.clear();
            check(ei_decode_list_header(_bytes, &_index, &size));
            return;
        }
        v.resize(static_cast<std::size_t>(size) + 1);  // ei writes the terminating zero
        if (check(ei_decode_string(_bytes, &_index, v.data()))) v.resize(static_cast<std::size_t>(size));
    }
    void field(std::vector<int>& v) {
        int type = 0;
        int size = 0;
        v.clear();
        if (!check(ei_get_type(_bytes, &_index, &type, &size))) return;
        if (type == ERL_STRING_EXT) {  // small integers, written as bytes
            std::string bytes;
            field(bytes);
            v.assign(bytes.begin(), bytes.end());
            return;
        }
        int count = 0;
        if (!check(ei_decode_list_header(_bytes, &_index, &count))) return;
        v.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count && _ok; ++i) field(v.emplace_back());
        if (count > 0) check(ei_decode_list_header(_bytes, &_index, &count));  // the tail
    }
    /// A record: its tuple, its name (an atom) and then its fields, which `read` takes.
    template <class R, class Read>
    void record(R& r, Read read) {
        int arity = 0;
        std::array<char, MAXATOMLEN_UTF8> name;  // written by ei_decode_atom
        if (check(ei_decode_tuple_header(_bytes, &_index, &arity)) && check(arity == R::kFieldCount + 1 ? 0 : -1) &&
            check(ei_decode_atom(_bytes, &_index, name.data()))) {
            read(*this, r);
        }
    }
    template <class R, class Read>
    void records(std::vector<R>& list, Read read) {
        int count = 0;
        list.clear();
        if (!check(ei_decode_list_header(_bytes, &_index, &count))) return;
        list.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count && _ok; ++i) record(list.emplace_back(), read);
        if (count > 0) check(ei_decode_list_header(_bytes, &_index, &count));
    }

    void fail() { _ok = false; }

private:
    bool check(int result) {
        _ok = _ok && result == 0;
        return _ok;
    }

    const char* _bytes;
    int _index = 0;
    int _version = 0;
    bool _ok = true;
};

template <class... Fields>
void fields(EiReader& in, Fields&... f) {
    (in.field(f), ...);
}

void readPos(EiReader& in, proto::p_pos& p) {
    fields(in, p.m_tx, p.m_ty, p.m_px, p.m_py, p.m_dir);
}

void readTile(EiReader& in, proto::p_map_tile& t) {
    fields(in, t.m_tx, t.m_ty);
}

void readWalkPath(EiReader& in, proto::p_walk_path& w) {
    fields(in, w.m_field1, w.m_field2);
    in.records(w.m_path, readTile);
    fields(in, w.m_field4, w.m_field5);
}

void readSkin(EiReader& in, proto::p_skin& s) {
    fields(in, s.m_category, s.m_head, s.m_field3, s.m_field4, s.m_weapon, s.m_cloth, s.m_trousers, s.m_shoes, s.m_ring,
           s.m_hand_guard, s.m_belt, s.m_field12, s.m_field13, s.m_fashion, s.m_second_item, s.m_field16);
}

void readBuff(EiReader& in, proto::p_actor_buf& b) {
    fields(in, b.m_buff_id, b.m_field2, b.m_field3, b.m_field4, b.m_field5, b.m_field6, b.m_field7, b.m_field8,
           b.m_buff_type, b.m_field10, b.m_field11, b.m_field12, b.m_field13, b.m_field14, b.m_field15, b.m_field16,
           b.m_field17, b.m_show, b.m_field19);
}

void readRole(EiReader& in, proto::p_map_role& r) {
    fields(in, r.m_role_id, r.m_role_name, r.m_faction_id, r.m_titles, r.m_family_id, r.m_family_name, r.m_family_post);
    in.record(r.m_pos, readPos);
    in.record(r.m_walk_path, readWalkPath);
    in.record(r.m_field10, readPos);
    fields(in, r.m_hp, r.m_max_hp, r.m_mp, r.m_max_mp);
    in.record(r.m_skin, readSkin);
    fields(in, r.m_move_speed, r.m_team_id, r.m_level, r.m_pk_point, r.m_status, r.m_field21);
    in.records(r.m_buffs, readBuff);
    fields(in, r.m_field23, r.m_field24, r.m_field25, r.m_field26, r.m_kept_value, r.m_field28, r.m_field29, r.m_sex,
           r.m_field31, r.m_is_yabiao, r.m_stall_name, r.m_pk_mode, r.m_brick);
}

void readMonster(EiReader& in, proto::p_map_monster& m) {
    fields(in, m.m_monster_id, m.m_type_id, m.m_field3, m.m_field4, m.m_hp, m.m_mp);
    in.record(m.m_pos, readPos);
    fields(in, m.m_max_mp, m.m_max_hp, m.m_move_speed);
    in.record(m.m_walk_path, readWalkPath);
    in.records(m.m_buffs, readBuff);
    fields(in, m.m_name, m.m_level);
    in.record(m.m_skin, readSkin);
}

void readEnter(EiReader& in, proto::m_map_enter_toc& m) {
    fields(in, m.m_succ, m.m_is_new_map, m.m_reason);
    in.records(m.m_roles, readRole);
    in.records(m.m_monsters, readMonster);
    // The lists that this body leaves empty: only their heads are read (a record in them fails the run).
    in.records(m.m_dropthings, [](EiReader& reader, proto::p_map_dropthing&) { reader.fail(); });
    in.records(m.m_stalls, [](EiReader& reader, proto::p_map_stall&) { reader.fail(); });
    in.records(m.m_collects, [](EiReader& reader, proto::p_map_collect&) { reader.fail(); });
    in.records(m.m_ybcs, [](EiReader& reader, proto::p_map_ybc&) { reader.fail(); });
    in.records(m.m_server_npcs, [](EiReader& reader, proto::p_map_server_npc&) { reader.fail(); });
    in.record(m.m_role, readRole);
    in.records(m.m_pets, [](EiReader& reader, proto::p_map_pet&) { reader.fail(); });
    in.records(m.m_traps, [](EiReader& reader, proto::p_map_trap&) { reader.fail(); });
    in.records(m.m_jump_points, [](EiReader& reader, proto::p_active_jump_point&) { reader.fail(); });
    in.field(m.m_map_id);
}

void decodeOurs(benchmark::State& state) {
    nudol::ByteArray in;
    in.setData(body().data(), static_cast<int>(body().size()));
    const bench::CountedLoop counted;
    for (auto _ : state) {
        in.resetIndex();
        proto::m_map_enter_toc message;
        proto::readBodyHead(in);
        message.decode(&in);
        benchmark::DoNotOptimize(message.m_monsters.data());
        if (message.m_monsters.size() != 100) state.SkipWithError("not decoded");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body().size()));
}

// The same into one message decoded again and again, as a receiver that keeps its message does: the lists, texts
// and records keep their storage.
void decodeOursReused(benchmark::State& state) {
    nudol::ByteArray in;
    in.setData(body().data(), static_cast<int>(body().size()));
    proto::m_map_enter_toc message;
    const bench::CountedLoop counted;
    for (auto _ : state) {
        in.resetIndex();
        proto::readBodyHead(in);
        message.decode(&in);
        benchmark::DoNotOptimize(message.m_monsters.data());
        if (message.m_monsters.size() != 100) state.SkipWithError("not decoded");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body().size()));
}

void decodeEi(benchmark::State& state) {
    const bench::CountedLoop counted;
    for (auto _ : state) {
        EiReader in(body().data());
        proto::m_map_enter_toc message;
        // The version byte, then the message's record.
        if (in.version()) in.record(message, readEnter);
        benchmark::DoNotOptimize(message.m_monsters.data());
        if (!in.ok() || message.m_monsters.size() != 100 || in.index() != static_cast<int>(body().size())) {
            state.SkipWithError("not decoded");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body().size()));
}

void skipEi(benchmark::State& state) {
    const char* bytes = body().data();
    const bench::CountedLoop counted;
    for (auto _ : state) {
        int index = 0;
        int version = 0;
        ei_decode_version(bytes, &index, &version);
        if (ei_skip_term(bytes, &index) != 0) state.SkipWithError("not walked");
        benchmark::DoNotOptimize(index);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body().size()));
}

}  // namespace

BENCHMARK(decodeOurs)->Name("decode/ours");
BENCHMARK(decodeOursReused)->Name("decode/ours_reused");
BENCHMARK(decodeEi)->Name("decode/ei");
BENCHMARK(skipEi)->Name("decode/ei_skip");
