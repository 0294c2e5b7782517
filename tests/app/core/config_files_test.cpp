/*
 * Feeds short XML texts to the two description readers, and folder strings to XXFile, and checks
 * the values that come out. XResourceXml keeps its packs, digests and update address in the
 * object, but its server areas, share rewards and channel names in static members, so what one
 * load leaves there is seen by the next object and by later tests. The local pack list also goes
 * through a real file, to show that save and load agree on the escaping.
 */
#include <gtest/gtest.h>

#include "app/core/app_config.h"
#include "app/core/folders.h"
#include "app/core/resource_xml.h"
#include "app/core/test_folder.h"

using namespace testing_app;

namespace {

// Most sections hold an odd entry on purpose: two.dat has no digest, the reward group 5,6 is too
// short, two platforms share the value ch1, and the agent mirewoodplus begins with the name of
// another platform.
constexpr const char* kDescription = R"(<?xml version="1.0"?>
<Config>
  <Resources>
    <mirewood pack="base.dat" sha256="aa11">
      <SP pack="one.dat" sha256="bb22"/>
      <SP pack="two.dat"/>
    </mirewood>
  </Resources>
  <Update><MireWood><Android url="http://x/app.apk" force="true" durl="http://x/d"/></MireWood></Update>
  <Wxshare description="Share" url="http://x/s" android_pic="p.png" reward="1,2,3,4|5,6|7,8,9,10"/>
  <Yijie><Platform name="mirewood" value="ch1"/><Platform name="other" value="ch1"/></Yijie>
  <Servers>
    <ServerArea area_id="3" name="East">
      <Server name="A" ip="1.2.3.4" port="81" status="s.png" server_key_check_url="k" server_id="7" agent="mirewood|x"/>
      <Server name="B" ip="1.2.3.5" port="82" status="s.png" server_key_check_url="" server_id="8" agent="mirewoodplus"/>
    </ServerArea>
  </Servers>
</Config>)";

TEST(ResourceXml, ReadsEveryPartOfADescription) {
    XResourceXml xml;
    xml.loadText(kDescription);
    EXPECT_EQ(xml._pack, "base.dat");
    // The base pack stands apart in _pack; this list holds the SP packs alone, in document order.
    EXPECT_EQ(xml._packs, (std::vector<std::string>{"one.dat", "two.dat"}));
    EXPECT_EQ(xml.digestOf("base.dat"), "aa11");
    EXPECT_EQ(xml.digestOf("one.dat"), "bb22");
    // A pack without a sha256 attribute is still listed and gives an empty digest.
    EXPECT_EQ(xml.digestOf("two.dat"), "");
    EXPECT_EQ(xml._updateUrl, "http://x/app.apk");
    EXPECT_TRUE(xml._force);
    // A reward group of fewer than four numbers is skipped.
    ASSERT_EQ(XResourceXml::_wxsharedReward.size(), 2u);
    // Index 1 is the third group, 7,8,9,10, because 5,6 was dropped; the third and fourth numbers
    // become subQuality and amount.
    EXPECT_EQ(XResourceXml::_wxsharedReward[1].goodsId, 7);
    EXPECT_EQ(XResourceXml::_wxsharedReward[1].subQuality, 9);
    EXPECT_EQ(XResourceXml::_wxsharedReward[1].amount, 10);
    // The first name of a channel value stays.
    EXPECT_EQ(XResourceXml::yijieMapping("ch1"), "mirewood");
    // A channel value without a mapping comes back unchanged.
    EXPECT_EQ(XResourceXml::yijieMapping("none"), "none");
    ASSERT_EQ(XResourceXml::_serverAreas.size(), 1u);
    EXPECT_EQ(XResourceXml::_serverAreas[0].id, 3);
    EXPECT_EQ(XResourceXml::_serverAreas[0].servers[0].keyCheckUrl, "k");

    // An agent list must name the channel's platform as a whole entry.
    std::vector<XServer> servers;
    // Server B has the agent mirewoodplus, so a plain substring search for mirewood would return
    // two servers here.
    XResourceXml::getPlatformServers(servers, XResourceXml::_serverAreas[0], "mirewood");
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0].name, "A");
}

TEST(ResourceXml, StopsAtAPackListWithoutTheEditionAndKeepsEarlierServers) {
    XResourceXml first;
    first.loadText(kDescription);
    XResourceXml second;
    // The Servers element is empty, and yet the area from the first object stays: reading ended at
    // the pack list before it got there. The same empty element empties the list further down,
    // where no such pack list precedes it.
    second.loadText("<Config><Resources><other pack='x.dat'/></Resources><Servers/></Config>");
    EXPECT_TRUE(second._pack.empty());
    EXPECT_EQ(XResourceXml::_serverAreas.size(), 1u);
    // A description with Servers but no area empties the list.
    second.loadText("<Config><Servers/></Config>");
    EXPECT_TRUE(XResourceXml::_serverAreas.empty());
}

TEST(ResourceXml, SavesTheLocalListEscapedAndReadsItBack) {
    const auto folder = freshFolder("resxml");
    XResourceXml local;
    // The path given to load is kept in _path, and save, which takes no argument, writes to it.
    local.load((folder / "960X640_1.25.0.local").string());
    local._pack = "base\"&<.dat";
    local._packs = {"one.dat", "t'wo>.dat"};
    ASSERT_TRUE(local.save());
    const std::string text = readFile(folder / "960X640_1.25.0.local");
    // A find from the back that may start only at position 0 is a test for the beginning of the
    // text, so the exact layout is pinned here, blanks around the equals sign included.
    EXPECT_EQ(text.rfind("<Config>\n  <Resources>\n    <mirewood pack = \"base&quot;&amp;&lt;.dat\">\n", 0), 0u);
    EXPECT_NE(text.find("\t\t\t<SP pack=\"one.dat\" />\n"), std::string::npos);

    XResourceXml again;
    again.load(local._path);
    EXPECT_EQ(again._pack, local._pack);
    EXPECT_EQ(again._packs, local._packs);
}

TEST(AppConfig, ReadsTipsFromTheFirstTipOnAndGuardsEmptyLists) {
    XAppConfigXml config;
    // Nothing is loaded yet, so both lists are empty and even index 0 has to be answered without
    // an entry.
    EXPECT_EQ(config.updateUrl(0), "");
    EXPECT_FALSE(config.bust(0));
    ASSERT_TRUE(config.loadText(R"(<A>
        <view width="960" height="640"/><font ttf="f.ttf"/><sound><android music="40"/></sound>
        <update url="http://a/"/><update url="http://b/"/>
        <LoginBustSet id="4,5" name="Only"/><LoginTipSet show_time="2.5"/>
        <Other text="not a tip"/><LoginTip text="one"/><Other text="two"/><LoginTip/></A>)"));
    EXPECT_EQ(config._musicVolume, 40);
    EXPECT_EQ(config._effectVolume, 0);
    EXPECT_EQ(config.updateUrl(1), "http://b/");
    // An index past the end falls back to the first address, whereas bust gives nothing for such
    // an index.
    EXPECT_EQ(config.updateUrl(5), "http://a/");
    // From the first LoginTip on, the elements count whatever their name, so "two" is taken from
    // an Other; the Other before it is skipped, and a tip without text gives an empty string.
    EXPECT_EQ(config._loginTips, (std::vector<std::string>{"one", "two", ""}));
    EXPECT_FLOAT_EQ(config._tipShowTime, 2.5f);
    EXPECT_EQ(config.bust(1)->id, 5);
    EXPECT_EQ(config.bust(1)->name, "");  // fewer names than portraits
    EXPECT_FALSE(config.bust(2));
}

TEST(Folders, EndEachFolderWithASlash) {
    XXFile folders;
    folders.init();  // no Java side: every folder is "/"
    EXPECT_EQ(folders.writable, "/");
    folders.set("/data/w", "/data/c", "/data/e");
    EXPECT_EQ(folders.external, "/data/e/");
}

}  // namespace
