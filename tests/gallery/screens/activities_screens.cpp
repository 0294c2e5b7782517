// The activity screens: the pick list of the map's drops, with a row and a half of the own role's drops, one of
// them picked up.

#include "features/activities/dungeons/drop_pick_list.h"
#include "features/activities/dungeons/drop_pick_rules.h"
#include "features/items/sample_bag.h"
#include "foundation/message_dispatcher.h"
#include "gallery/gallery.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_quit_toc.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "ui/layer_manager.h"

namespace {

// Static storage keeps the host alive over the frames between build and close, which a local in
// the build lambda would not.
items_sample::SampleHost g_host;
constexpr int kOwn = 1;

// Passed as a function to setMapDropSource, so a fresh but equal set of nine drops comes back on
// each call.
activities::XMapDrops sampleDrops() {
    const int types[] = {10011301, 10020001, 10030001, 30020001, 40010002, 40010001, 20010001, 10010001, 30020001};
    activities::XMapDrops map{.ownId = kOwn};
    int id = 0;
    for (int type : types) {
        proto::p_map_dropthing drop;
        // Ids count from 1 in array order, so 10020001 gets id 2, the one the pick message below
        // names. Reordering the array changes which drop is picked up.
        drop.m_drop_id = ++id;
        drop.m_owner_ids = {kOwn};
        drop.m_bind = type == 10011301;
        drop.m_type_id = type;
        // The leading digit of the type decides: 10011301 / 10000000 is 1, giving one piece at
        // level 10, while 30020001 gives 3, a stack of three at level 0.
        drop.m_num = type / 10000000 == 1 ? 1 : 3;
        drop.m_property.m_level = type / 10000000 == 1 ? 10 : 0;
        map.drops.push_back(drop);
    }
    return map;
}

// The lambda runs during static initialization, purely for its side effect of registering the
// screen.
[[maybe_unused]] const bool registered = [] {
    mirewood_test::registerScreen({.name = "activities_drop_list",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene&) {
                                           items_sample::fillSampleBag(g_host);
                                           // The drop source is set before the layer is created,
                                           // and the pick message follows the push, when the list
                                           // is already up.
                                           activities::setMapDropSource(sampleDrops);
                                           activities::XDiGongDropDownLayer::create()->push();
                                           proto::m_map_dropthing_pick_toc picked;
                                           picked.m_drop_id = 2;
                                           CMessageDispatcher::Instance()->dispatchMsg(
                                               proto::m_map_dropthing_pick_toc::kName, &picked);
                                       },
                                   .close =
                                       [](mirewood_test::Driver&) {
                                           LayerManager::Instance()->closeAllPanel();
                                           // An empty source replaces the sample, so these drops
                                           // do not carry over into the next screen.
                                           activities::setMapDropSource({});
                                       },
                                   .settleFrames = 4});
    return true;
}();

}  // namespace
