/*
 * Runs Download against a local server whose replies the tests write by hand, and checks the
 * request it sends, the files it leaves and what it reports to the sink. Resuming rests on a
 * record beside the target, `pack.zip_size`: two 32-bit little-endian numbers, the full size and
 * the bytes already held. A test plants or reads that record, answers the request and waits on the
 * sink before it looks at the disk. The sink is shared by the downloads of one test, so its
 * counters are set back between turns.
 */
#include "net/download.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <thread>

#include "net/support/recording_sink.h"
#include "support/common/loopback.h"
#include "support/common/self_signed.h"
#include "support/common/temp_folder.h"

using namespace mirewood_test;
using testing_net::RecordingSink;
namespace fs = std::filesystem;

namespace {

// Makes bytes that tell their position. `i * 7` alone repeats every 256 bytes, and `i / 251`
// shifts the repeat: byte 0 is 0 while byte 256 is 1793 cut to 8 bits, which is 1. A piece written
// at the wrong offset therefore shows in the comparison.
std::string content(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + i / 251);
    return s;
}

// Promises `n` bytes whatever follows, so a test can send fewer and keep the transfer open.
std::string head(std::size_t n) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(n) + "\r\n\r\n";
}

class DownloadTest : public ::testing::Test {
protected:
    // The last part of the path matters: Download names the file after it when it is given no
    // name.
    std::string url(const std::string& name = "pack.zip") const {
        return "http://127.0.0.1:" + std::to_string(peer.port()) + "/packs/" + name;
    }
    /// Reads the request head the client sent.
    std::string request() {
        std::string got;
        while (got.find("\r\n\r\n") == std::string::npos) {
            // One byte at a time, so nothing after the blank line is taken from the connection. An
            // empty read ends the loop and leaves the caller with a partial head.
            const std::string more = peer.read(1);
            if (more.empty()) break;
            got += more;
        }
        return got;
    }

    TempFolder scratch{"mirewood-download"};
    // Initialised from `scratch`, which must stay declared before it.
    const fs::path folder = scratch.path();
    LoopbackPeer peer;
    boost::intrusive_ptr<RecordingSink> sink{new RecordingSink};
};

TEST_F(DownloadTest, CutAndResumedGivesTheIdenticalFile) {
    const std::string file = content(1000);
    {
        boost::intrusive_ptr<Download> first(new Download);
        ASSERT_TRUE(first->download(url(), folder.string(), "", sink.get(), true));
        ASSERT_TRUE(peer.accept());
        // With nothing on disk the size is unknown, so the range is left open at its end.
        EXPECT_NE(request().find("Range: bytes=0-\r\n"), std::string::npos);
        peer.write(head(1000) + file.substr(0, 400));
        // Waits until all 400 bytes are counted. Letting go earlier could leave a smaller count in
        // the record than the one checked below.
        ASSERT_TRUE(sink->waitFor([&] { return !sink->progress.empty() && sink->progress.back().first == 400; }));
        EXPECT_TRUE(fs::exists(folder / "pack.zip_size"));
        // While the transfer runs the record exists but is empty; its numbers are there once the
        // download has been let go.
        EXPECT_EQ(fs::file_size(folder / "pack.zip_size"), 0u);
    }  // let go in mid-transfer
    // E8 03 is 0x03E8, the full 1000 bytes, and 90 01 is 0x0190, the 400 received.
    EXPECT_EQ(readFile(folder / "pack.zip_size"), std::string("\xE8\x03\x00\x00\x90\x01\x00\x00", 8));
    EXPECT_EQ(sink->complete, 0);

    sink->progress.clear();
    boost::intrusive_ptr<Download> second(new Download);
    // A folder with a trailing slash and a name given outright must lead to the same target as the
    // first call.
    ASSERT_TRUE(second->download(url(), folder.string() + "/", "pack.zip", sink.get(), true));
    ASSERT_TRUE(peer.accept());
    // The range starts at the 400 bytes held and ends at the recorded size less one.
    EXPECT_NE(request().find("Range: bytes=400-999\r\n"), std::string::npos);
    peer.write("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 400-999/1000\r\nContent-Length: 600\r\n\r\n");
    for (std::size_t at = 400; at < 1000; at += 150) peer.write(file.substr(at, 150));
    ASSERT_TRUE(sink->waitFor([&] { return sink->complete == 1; }));
    // Progress counts from the start of the file, not of this transfer: the first report already
    // lies past the 400 bytes held.
    EXPECT_GT(sink->progress.front().first, 400);
    EXPECT_EQ(sink->progress.back(), std::make_pair(1000, 1000));
    EXPECT_EQ(readFile(folder / "pack.zip"), file);
    EXPECT_FALSE(fs::exists(folder / "pack.zip_size"));
}

TEST_F(DownloadTest, AResumeAnsweredWithTheWholeFileStartsAfresh) {
    const std::string file = content(300);
    writeFile(folder / "pack.zip", file.substr(0, 100));
    // The record says 100 of 300 bytes, in step with the 100 bytes just written to the target.
    writeFile(folder / "pack.zip_size", std::string("\x2C\x01\x00\x00\x64\x00\x00\x00", 8));
    boost::intrusive_ptr<Download> d(new Download);
    ASSERT_TRUE(d->download(url(), folder.string(), "", sink.get(), true));
    ASSERT_TRUE(peer.accept());
    EXPECT_NE(request().find("Range: bytes=100-299\r\n"), std::string::npos);
    // A 200 reply carries the file from byte 0. Appending it to the 100 bytes held would give 400
    // bytes, so the target has to be written from its start.
    peer.write(head(300) + file);
    ASSERT_TRUE(sink->waitFor([&] { return sink->complete == 1; }));
    EXPECT_EQ(readFile(folder / "pack.zip"), file);
    EXPECT_EQ(sink->progress.back(), std::make_pair(300, 300));
}

TEST_F(DownloadTest, APartThatDoesNotStartWhereTheFileStopsIsRefused) {
    for (const char* range :
         {"Content-Range: bytes 0-199/300\r\nContent-Length: 200\r\n",
          "Content-Range: bytes 150-299/300\r\nContent-Length: 150\r\n", "Content-Length: 200\r\n"}) {
        const std::string file = content(300);
        writeFile(folder / "pack.zip", file.substr(0, 100));
        writeFile(folder / "pack.zip_size", std::string("\x2C\x01\x00\x00\x64\x00\x00\x00", 8));
        // Set back on each turn, or the wait below would be met by the failure of the turn before.
        sink->failed = 0;
        {
            boost::intrusive_ptr<Download> d(new Download);
            ASSERT_TRUE(d->download(url(), folder.string(), "", sink.get(), true));
            ASSERT_TRUE(peer.accept());
            EXPECT_NE(request().find("Range: bytes=100-299\r\n"), std::string::npos);
            peer.write(std::string("HTTP/1.1 206 Partial Content\r\n") + range + "\r\n" + std::string(200, 'x'));
            ASSERT_TRUE(sink->waitFor([&] { return sink->failed == 1; })) << range;
        }
        EXPECT_EQ(sink->complete, 0) << range;
        // None of the x bytes may have reached the file; the 100 bytes held are still there for
        // another try.
        EXPECT_EQ(readFile(folder / "pack.zip"), file.substr(0, 100)) << range;
    }
}

TEST_F(DownloadTest, FetchesOverHttpsOnlyFromACertifiedServer) {
    const TempFolder keys("mirewood-download-keys");
    const auto certificate = makeSelfSigned(keys.path());
    httplib::SSLServer https(certificate.certificate.c_str(), certificate.key.c_str());
    const std::string file = content(5000);
    https.Get("/packs/pack.zip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(file, "application/octet-stream");
    });
    https.set_keep_alive_max_count(1);
    // Bound before the thread starts, so the port is known when the address is built.
    const int port = https.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { https.listen_after_bind(); });
    const std::string address = "https://127.0.0.1:" + std::to_string(port) + "/packs/pack.zip";

    {  // The system does not know the test's certificate.
        boost::intrusive_ptr<Download> d(new Download);
        ASSERT_TRUE(d->download(address, folder.string(), "", sink.get(), false));
        EXPECT_TRUE(sink->waitFor([&] { return sink->failed == 1; }));
    }
    EXPECT_EQ(sink->complete, 0);
    EXPECT_FALSE(fs::exists(folder / "pack.zip"));

    // A static setting that outlasts the download, hence the second call after this block.
    iClient::setTrustedCertificates(certificate.certificate.string());
    {
        boost::intrusive_ptr<Download> d(new Download);
        ASSERT_TRUE(d->download(address, folder.string(), "", sink.get(), false));
        EXPECT_TRUE(sink->waitFor([&] { return sink->complete == 1; }));
    }
    iClient::setTrustedCertificates("");
    // stop() makes listen_after_bind() return so that the join can end. The thread has to be
    // joined before it goes out of scope, or std::terminate ends the program.
    https.stop();
    serving.join();
    EXPECT_EQ(readFile(folder / "pack.zip"), file);
}

TEST_F(DownloadTest, StartsAfreshFromAShortRecordOrAnEmptyTarget) {
    // The first record has 5 bytes where 8 are needed. The second is whole and claims 100 of 300
    // bytes, but the target holds none, so the record alone is not enough to resume.
    for (const auto& [target, record] : {std::pair<std::string, std::string>{"old bytes", std::string(5, '\1')},
                                         {"", std::string("\x2C\x01\x00\x00\x64\x00\x00\x00", 8)}}) {
        writeFile(folder / "pack.zip", target);
        writeFile(folder / "pack.zip_size", record);
        boost::intrusive_ptr<Download> d(new Download);
        ASSERT_TRUE(d->download(url(), folder.string(), "", sink.get(), true));
        ASSERT_TRUE(peer.accept());
        EXPECT_NE(request().find("Range: bytes=0-\r\n"), std::string::npos);
        peer.write(head(3) + "new");
        ASSERT_TRUE(sink->waitFor([&] { return sink->complete >= 1; }));
        sink->complete = 0;
        // Read while the download is still held: the bytes must be on disk by the time completion
        // is reported.
        EXPECT_EQ(readFile(folder / "pack.zip"), "new");
    }
}

TEST_F(DownloadTest, AnErrorStatusIsAFailureAndLeavesTheFilesAlone) {
    for (const char* status : {"404 Not Found", "416 Range Not Satisfiable", "500 Internal Server Error"}) {
        writeFile(folder / "pack.zip", "0123456789");
        // 0x14 and 0x0A: 10 of 20 bytes, which agrees with the ten characters in the target.
        writeFile(folder / "pack.zip_size", std::string("\x14\x00\x00\x00\x0A\x00\x00\x00", 8));
        sink->failed = 0;
        {
            boost::intrusive_ptr<Download> d(new Download);
            ASSERT_TRUE(d->download(url(), folder.string(), "", sink.get(), true));
            ASSERT_TRUE(peer.accept());
            request();
            // The four bytes of the error page must not be appended to the target.
            peer.write(std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 4\r\n\r\noops");
            ASSERT_TRUE(sink->waitFor([&] { return sink->failed == 1; })) << status;
        }
        EXPECT_EQ(sink->complete, 0) << status;
        EXPECT_EQ(readFile(folder / "pack.zip"), "0123456789") << status;
        EXPECT_EQ(readFile(folder / "pack.zip_size"), std::string("\x14\x00\x00\x00\x0A\x00\x00\x00", 8)) << status;
    }
}

TEST_F(DownloadTest, ATargetThatCannotBeWrittenIsAFailure) {
    boost::intrusive_ptr<Download> d(new Download);
    // The call itself succeeds although the folder does not exist; the failure reaches the sink
    // only after the reply.
    ASSERT_TRUE(d->download(url(), (folder / "missing" / "deeper").string(), "", sink.get(), false));
    ASSERT_TRUE(peer.accept());
    request();
    peer.write(head(3) + "abc");
    ASSERT_TRUE(sink->waitFor([&] { return sink->failed == 1; }));
    EXPECT_EQ(sink->complete, 0);
}

TEST_F(DownloadTest, NoFileGrowsPastItsSizeOrTheLimit) {
    Download::setSizeLimit(1000);
    {  // A chunked reply that never ends: refused at the limit, and what it wrote is removed.
        boost::intrusive_ptr<Download> d(new Download);
        ASSERT_TRUE(d->download(url(), folder.string(), "", sink.get(), false));
        ASSERT_TRUE(peer.accept());
        request();
        peer.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        // Chunk sizes are hexadecimal: 190 is 400 bytes. Two chunks make 800, and the third would
        // make 1200, past the limit of 1000.
        for (int i = 0; i < 3; ++i) peer.write("190\r\n" + std::string(400, 'x') + "\r\n");
        ASSERT_TRUE(sink->waitFor([&] { return sink->failed == 1; }));
        EXPECT_LE(sink->progress.back().first, 1000);
    }
    EXPECT_FALSE(fs::exists(folder / "pack.zip"));
    EXPECT_FALSE(fs::exists(folder / "pack.zip_size"));

    // A reply that names a size past the limit, 2 GiB among them: refused before a byte is written.
    for (const char* length : {"Content-Length: 1001\r\n", "Content-Length: 2147483648\r\n"}) {
        writeFile(folder / "pack.zip", "kept");
        sink->failed = 0;
        {
            boost::intrusive_ptr<Download> d(new Download);
            ASSERT_TRUE(d->download(url(), folder.string(), "", sink.get(), false));
            ASSERT_TRUE(peer.accept());
            request();
            peer.write(std::string("HTTP/1.1 200 OK\r\n") + length + "\r\n" + std::string(100, 'x'));
            ASSERT_TRUE(sink->waitFor([&] { return sink->failed == 1; })) << length;
        }
        EXPECT_EQ(readFile(folder / "pack.zip"), "kept") << length;
    }
    // The limit is static and would otherwise stay in force for later tests.
    Download::setSizeLimit(0);
    EXPECT_EQ(sink->complete, 0);
}

TEST_F(DownloadTest, RefusesNamesThatLeaveTheFolderAndBrokenAddresses) {
    const std::pair<std::string, std::string> cases[] = {
        {url(), "../escape.zip"},       {url("..%2F"), "/etc/passwd"},     {url("a.zip\r\nX-Injected: 1"), ""},
        {url("a.zip") + "\n", "a.zip"}, {"http://127.0.0.1:1/packs/", ""},  // no file name at all
    };
    for (const auto& [address, name] : cases) {
        sink->failed = 0;
        boost::intrusive_ptr<Download> d(new Download);
        EXPECT_FALSE(d->download(address, folder.string(), name, sink.get(), true)) << address << " " << name;
        // Checked without waiting: a refused call reports its failure before it returns.
        EXPECT_EQ(sink->failed, 1);
    }
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.zip"));
}

}  // namespace
