// Head pictures: shipped pictures, cached photos and the requests for missing ones.

#include <gtest/gtest.h>

#include "features/character/head_picture.h"
#include "features/support/model_fixture.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_head_get_tos.h"

namespace {

class HeadPictureTest : public ModelTest {
protected:
    HeadPictureTest() {
        root = std::filesystem::temp_directory_path() / ("heads_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "res/data/uiframe/head");
        for (const int id : {2, 3, 40}) {
            engine::FileUtils::writeFileAtomically(
                (root / "res/data/uiframe/head" / (std::to_string(id) + ".png")).string(), "png");
        }
        engine::FileUtils::Instance()->setSearchPaths({(root / "res").string()});
        engine::FileUtils::Instance()->setWritablePath((root / "writable").string() + "/");
    }
    ~HeadPictureTest() override { std::filesystem::remove_all(root); }

    std::string shipped(int id) const {
        return (root / "res/data/uiframe/head" / (std::to_string(id) + ".png")).string();
    }
    bool store(int head, std::string bytes, bool succ = true) {
        proto::m_role2_head_get_toc reply;
        reply.m_succ = succ;
        reply.m_head = head;
        reply.m_data = std::move(bytes);
        return XHeadPicture::storePhoto(reply);
    }

    std::filesystem::path root;
};

TEST_F(HeadPictureTest, HeadZeroIsTheCareerPictureAndAsksForNothing) {
    EXPECT_EQ(XHeadPicture::headIcon(5, 0, 3), "data/uiframe/head/3.png");
    EXPECT_EQ(XHeadPicture::choose(0, 3), (XHeadChoice{"data/uiframe/head/3.png", false}));
    EXPECT_TRUE(services.sent.empty());
}

TEST_F(HeadPictureTest, ShippedPicturesCachedPhotosAndRequests) {
    EXPECT_EQ(XHeadPicture::headIcon(5, 40, 2), shipped(40));
    EXPECT_EQ(XHeadPicture::headIcon(5, 900, 2), "");
    EXPECT_EQ(XHeadPicture::headIcon(5, 900, 2), "");  // one request per call
    const auto requests = services.sentOf<proto::m_role2_head_get_tos>();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].m_role_id, 5);
    EXPECT_EQ(requests[0].m_head, 900);

    // The widget's rule looks at the shipped picture only when the head is the career or the career is unknown.
    EXPECT_EQ(XHeadPicture::choose(2, 2), (XHeadChoice{shipped(2), false}));
    EXPECT_EQ(XHeadPicture::choose(40, 0), (XHeadChoice{shipped(40), false}));
    EXPECT_EQ(XHeadPicture::choose(3, 2), (XHeadChoice{"", true}));

    proto::m_role2_head_get_toc reply;
    reply.m_head = 900;
    EXPECT_FALSE(XHeadPicture::photoArrived(reply, 900));
    // The start of a JPEG of 64 x 48: what a photo's bytes must begin with to be drawn.
    const std::string jpeg = std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x30\x00\x40\x01\x01\x11\x00", 15);
    EXPECT_TRUE(store(900, jpeg));
    EXPECT_EQ(engine::FileUtils::readFileAt(XHeadPicture::cachedPhoto(900)), jpeg);
    EXPECT_TRUE(XHeadPicture::photoArrived(reply, 900));
    EXPECT_FALSE(XHeadPicture::photoArrived(reply, 901));
    EXPECT_EQ(XHeadPicture::headIcon(5, 900, 2), XHeadPicture::cachedPhoto(900));
    EXPECT_EQ(XHeadPicture::choose(900, 2), (XHeadChoice{XHeadPicture::cachedPhoto(900), false}));
    // Another player's bytes that are no picture draw the career's picture, and are not asked for again.
    EXPECT_EQ(XHeadPicture::headIcon(5, 901, 2), "");
    EXPECT_TRUE(store(901, "jpeg bytes"));
    EXPECT_EQ(XHeadPicture::headIcon(5, 901, 2), XHeadPicture::shippedPicture(2));
    EXPECT_EQ(XHeadPicture::choose(901, 2), (XHeadChoice{XHeadPicture::shippedPicture(2), false}));
    EXPECT_EQ(services.sent.size(), 3u);

    EXPECT_FALSE(store(0, "x"));
    EXPECT_FALSE(store(-4, "x"));
    EXPECT_FALSE(store(901, "x", false));
}

}  // namespace

TEST_F(HeadPictureTest, OnlyAskedForPhotosAreKeptAndTheCacheIsBounded) {
    const std::string jpeg = std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x30\x00\x40\x01\x01\x11\x00", 15);
    // Photos that nobody asked for, as a hostile server sends them by the dozen.
    for (int head = 5000; head < 5100; ++head) EXPECT_FALSE(store(head, jpeg)) << head;
    EXPECT_FALSE(std::filesystem::exists(root / "writable/cache/5000.jpg"));

    // Bytes too long to be a photo are kept as nothing, drawn as the career's picture and not asked for again.
    XHeadPicture::send_role2_head_get(5, 7000);
    EXPECT_TRUE(store(7000, std::string(70000, 'x')));
    EXPECT_EQ(std::filesystem::file_size(XHeadPicture::cachedPhoto(7000)), 0u);
    EXPECT_EQ(XHeadPicture::choose(7000, 2), (XHeadChoice{XHeadPicture::shippedPicture(2), false}));

    // However many are asked for and come, the cache holds its bound.
    for (int head = 1; head <= XHeadPicture::kMostCachedPhotos + 20; ++head) {
        XHeadPicture::send_role2_head_get(5, head);
        EXPECT_TRUE(store(head, jpeg)) << head;
    }
    std::size_t cached = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "writable/cache")) cached += entry.exists();
    EXPECT_EQ(cached, static_cast<std::size_t>(XHeadPicture::kMostCachedPhotos));
    EXPECT_TRUE(std::filesystem::exists(XHeadPicture::cachedPhoto(XHeadPicture::kMostCachedPhotos + 20)));
}

TEST_F(HeadPictureTest, AListOfFiveHundredRolesGetsEveryPhotoItAskedFor) {
    const std::string jpeg = std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x30\x00\x40\x01\x01\x11\x00", 15);
    for (int head = 8001; head <= 8500; ++head) XHeadPicture::send_role2_head_get(5, head);
    for (int head = 8001; head <= 8500; ++head) EXPECT_TRUE(store(head, jpeg)) << head;
}
