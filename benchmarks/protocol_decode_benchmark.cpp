// Decoding the biggest message the client reads often, m_map_enter_toc with 100 roles and 100 monsters as an Erlang
// node writes it, into a new message and into one that is reused, against erl_interface walking the same bytes with
// ei_skip_term.

#include <benchmark/benchmark.h>
#include <ei.h>

#include <string>

#include "benchmarks/counted_loop.h"
#include "foundation/byte_array.h"
#include "protocol/decode/body_reader.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/map_fight.h"
#include "protocol/messages/shared_records.h"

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
