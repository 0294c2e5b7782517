#include <gtest/gtest.h>

#include <sys/wait.h>
#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "foundation/byte_array.h"
#include "protocol/class_table.h"
#include "protocol/decode/body_reader.h"
#include "protocol/encode/body_writer.h"
#include "protocol/support/field_filler.h"

using namespace std::string_literals;

namespace {

using Ptr = boost::intrusive_ptr<nudol::Message>;

Ptr filled(const proto::ClassInfo& info, std::uint32_t seed) {
    Ptr object(info.create());
    proto::testing::FieldFiller filler(seed);
    info.visit(*object, filler);
    return object;
}

std::string body(const nudol::Message& m, bool asNode) {
    nudol::ByteArray out;
    EXPECT_TRUE(asNode ? proto::encodeAsNode(m, out) : proto::encodeBody(m, out)) << m.getClassName();
    return out.toString();
}

// Decodes a body into a fresh object and writes it again the client's way.
std::string reencoded(const std::string& bytes) {
    nudol::ByteArray in;
    in.setData(bytes.data(), static_cast<int>(bytes.size()));
    const Ptr back = proto::decodeBody(in);
    if (!back) return "(not decoded)";
    EXPECT_EQ(in.hasMore(), 0) << back->getClassName();
    return body(*back, false);
}

std::string framed(const std::vector<std::string>& bodies) {
    std::string out;
    for (const std::string& b : bodies) {
        const auto n = static_cast<std::uint32_t>(b.size());
        out +=
            {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
        out += b;
    }
    return out;
}

std::vector<std::string> unframed(const std::string& data) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at + 4 <= data.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
        const std::size_t n = std::size_t{p[0]} << 24 | std::size_t{p[1]} << 16 | std::size_t{p[2]} << 8 | p[3];
        out.push_back(data.substr(at + 4, n));
        at += 4 + n;
    }
    return out;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every class, filled three ways, written the client's way.
std::vector<std::pair<Ptr, std::string>> everyClassFilled() {
    std::vector<std::pair<Ptr, std::string>> out;
    std::uint32_t seed = 1;
    for (const proto::ClassInfo& info : proto::allClasses()) {
        for (int variant = 0; variant < 3; ++variant) {
            Ptr object = variant == 0 ? Ptr(info.create()) : filled(info, seed++);
            std::string bytes = body(*object, false);
            out.emplace_back(std::move(object), std::move(bytes));
        }
    }
    return out;
}

class TempDir {
public:
    TempDir() : path(std::filesystem::temp_directory_path() / ("mirewood-terms-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// The bodies as an Erlang node writes them again in one of the forms of the script (see its head); the file.
std::filesystem::path rewrittenByErlang(const TempDir& dir, const std::vector<std::string>& bodies,
                                        const std::string& mode) {
    const auto sent = dir.path / "sent";
    const auto out = dir.path / mode;
    std::ofstream(sent, std::ios::binary) << framed(bodies);
    const std::string run = std::string(MIREWOOD_ESCRIPT) + " " + MIREWOOD_TERM_ROUNDTRIP + " " + mode + " " +
                            sent.string() + " " + out.string();
    EXPECT_EQ(std::system(run.c_str()), 0) << run;
    return out;
}

}  // namespace

TEST(RoundTrip, EveryClassReadsBackWhatItWrote) {
    for (const auto& [object, bytes] : everyClassFilled()) {
        EXPECT_EQ(reencoded(bytes), bytes) << object->getClassName();
        // The node's shapes of the same object read back to the same object.
        EXPECT_EQ(reencoded(body(*object, true)), bytes) << object->getClassName() << " from the node's shapes";
    }
}

// A message decoded again, as a reused one is, holds what a fresh one would: nothing of its earlier lists, texts or
// records stays behind, whether the new body is whole, empty or cut short (where the rest keeps its defaults).
TEST(RoundTrip, AMessageDecodedAgainHoldsOnlyTheNewBody) {
    const auto decodeInto = [](nudol::Message& object, const std::string& bytes) {
        nudol::ByteArray in;
        in.setData(bytes.data(), static_cast<int>(bytes.size()));
        if (proto::readBodyHead(in).shape == proto::BodyHead::kRecord) object.decode(&in);
    };
    std::uint32_t seed = 5000;
    for (const proto::ClassInfo& info : proto::allClasses()) {
        const std::string earlier = body(*filled(info, seed++), false);
        const std::string whole = body(*filled(info, seed++), false);
        for (const std::string& bytes : {whole, body(*Ptr(info.create()), false), whole.substr(0, whole.size() / 2)}) {
            Ptr fresh(info.create());
            decodeInto(*fresh, bytes);
            Ptr reused(info.create());
            decodeInto(*reused, earlier);
            decodeInto(*reused, bytes);
            EXPECT_EQ(body(*reused, false), body(*fresh, false)) << info.name << " " << bytes.size() << " bytes";
        }
    }
}

TEST(RoundTrip, AnErlangNodeReadsAndRewritesEveryClass) {
    const auto cases = everyClassFilled();
    std::vector<std::string> bodies;
    for (const auto& c : cases) bodies.push_back(c.second);

    TempDir dir;
    const auto erlang = rewrittenByErlang(dir, bodies, "plain");
    const auto echoed = dir.path / "echoed";
    const auto fromErlang = unframed(readFile(erlang));
    ASSERT_EQ(fromErlang.size(), bodies.size());

    // term-echo, the codec's own program, reads what the node wrote and answers in the client's shapes.
    const std::string echo = std::string(MIREWOOD_TERM_ECHO) + " < " + erlang.string() + " > " + echoed.string();
    ASSERT_EQ(std::system(echo.c_str()), 0) << echo;
    const auto fromEcho = unframed(readFile(echoed));
    ASSERT_EQ(fromEcho.size(), bodies.size());

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [object, bytes] = cases[i];
        EXPECT_EQ(reencoded(fromErlang[i]), bytes) << object->getClassName();
        // The node-style writer writes byte for byte what the node writes.
        EXPECT_EQ(body(*object, true), fromErlang[i]) << object->getClassName();
        EXPECT_EQ(fromEcho[i], bytes) << object->getClassName();
    }
}

// What an Erlang node writes in its other usual forms reads as the same object: atoms in UTF-8 (names, bools and
// undefined included), and the whole numbers of every field as floats, in the 8-byte form and in the old text form.
TEST(RoundTrip, EveryClassReadsErlangsOtherFormsExactly) {
    const auto cases = everyClassFilled();
    std::vector<std::string> bodies;
    for (const auto& c : cases) bodies.push_back(c.second);
    TempDir dir;
    for (const std::string mode : {"utf8_atoms", "new_floats", "text_floats"}) {
        const auto fromErlang = unframed(readFile(rewrittenByErlang(dir, bodies, mode)));
        ASSERT_EQ(fromErlang.size(), bodies.size());
        std::set<std::string> wrong;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            if (reencoded(fromErlang[i]) != cases[i].second) wrong.insert(cases[i].first->getClassName());
        }
        const std::size_t classes = proto::allClasses().size();
        EXPECT_EQ(classes - wrong.size(), classes)
            << mode << ": classes read exactly; the first wrong " << (wrong.empty() ? "" : *wrong.begin());
    }
}

TEST(RoundTrip, TermEchoAnswersUnknownNamesWithLengthZero) {
    TempDir dir;
    const std::string unknown = "\x83\x64\x00\x0dm_nothing_toc"s;
    const std::string atomOnly = "\x83\x64\x00\x10m_login_role_tos"s;
    std::ofstream(dir.path / "in", std::ios::binary) << framed({unknown, atomOnly, "\x83\x6a"s});
    const std::string echo =
        std::string(MIREWOOD_TERM_ECHO) + " < " + (dir.path / "in").string() + " > " + (dir.path / "out").string();
    ASSERT_EQ(std::system(echo.c_str()), 0);
    const auto answers = unframed(readFile(dir.path / "out"));
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], "");
    EXPECT_EQ(answers[1], "\x83\x68\x02\x64\x00\x10m_login_role_tos\x62\0\0\0\0"s);
    EXPECT_EQ(answers[2], "");
}

TEST(RoundTrip, TermEchoMakesRoomOnlyForTheBytesThatCome) {
    // A header that names almost 2 GiB, then ten bytes and the end: the body is short, nothing is answered, and the
    // program never asks for the room the header names (which the sanitizer's allocation cap would refuse).
    TempDir dir;
    std::ofstream(dir.path / "in", std::ios::binary) << "\x7f\xff\xff\xf0"s << std::string(10, '\x6a');
    const std::string echo = "ASAN_OPTIONS=\"$ASAN_OPTIONS:max_allocation_size_mb=256:exitcode=86\" " +
                             std::string(MIREWOOD_TERM_ECHO) + " < " + (dir.path / "in").string() + " > " +
                             (dir.path / "out").string();
    const int status = std::system(echo.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile(dir.path / "out"), "");
}
