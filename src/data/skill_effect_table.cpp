/*
 * Turns the skill effect file into records keyed by id, and can write the whole table back.
 * Loading runs each row through readEffect, which collects its actions and its animations and also
 * sorts the animations with a non-zero random value into groups. Saving walks the same map and
 * writes only what loading reads, so the groups are not stored but rebuilt from the random values
 * on the next load.
 */
#include "data/skill_effect_table.h"

#include <tinyxml2.h>

#include "data/table_reader.h"
#include "platform/engine/files/file_utils.h"

namespace data {

namespace {

constexpr const char* kFile = "skill_effect.xml";

// The three values read with floatAsInt are kept as integers, so SaveXml writes them back without
// a fraction.
XEffectsItem readEffectItem(const XmlRow& row) {
    return {.plist = row.text("plist"),
            .hasDir = row.flag("hasDir"),
            .delay = row.integer("delay"),
            .scale = row.real("scale"),
            .offset = row.integer("offset"),
            .moveTime = row.integer("moveTime"),
            .loopTime = row.integer("loopTime"),
            .frameTime = row.floatAsInt("frameTime"),
            .random = row.floatAsInt("random"),
            .rangeNum = row.floatAsInt("rangeNum"),
            .effect_type = row.integer("effect_type"),
            .target_type = row.integer("target_type"),
            .layer_type = row.integer("layer_type")};
}

XSkillEffectData readEffect(const XmlRow& row) {
    XSkillEffectData effect{.id = row.integer("id"), .name = row.text("name")};
    for (const auto& action : rowsFrom(row.child("actions"), "item")) {
        // The values follow the member order of XActionsItem, target_type before action_type. The
        // last one, done, does not come from the file and starts as false.
        effect.actions.push_back(
            {action.integer("target_type"), action.integer("action_type"), action.integer("delay"), false});
    }
    for (const auto& itemRow : rowsFrom(row.child("effects"), "item")) {
        auto item = readEffectItem(itemRow);
        // Grouped animations are held twice, here as a copy and in items as well. Random values 0,
        // 2, 2 give three items and one group, 2, with two entries. The copy has to be made before
        // the move below, which may leave plist empty.
        if (item.random != 0) effect.randomGroups[item.random].push_back(item);
        effect.items.push_back(std::move(item));
    }
    return effect;
}

}  // namespace

void XSkillEffectXml::loadXml() {
    loadMap(_effects, {kFile, "effect"}, readEffect, &XSkillEffectData::id);
}

const XSkillEffectData* XSkillEffectXml::GetEffectData(int id) const {
    return findIn(_effects, id);
}

// Records are written in ascending id, whatever their order was in the loaded file. The document
// owns all elements created here, so none is freed by hand.
void XSkillEffectXml::SaveXml() const {
    tinyxml2::XMLDocument document;
    auto* root = document.NewElement("root");
    document.InsertEndChild(root);
    for (const auto& [id, effect] : _effects) {
        auto* element = root->InsertNewChildElement("effect");
        // Attribute names must match those in readEffect and readEffectItem, or the value is lost
        // on the next load. Their order doesn't matter, since they are read by name.
        element->SetAttribute("id", id);
        element->SetAttribute("name", effect.name.c_str());
        auto* actions = element->InsertNewChildElement("actions");
        for (const auto& action : effect.actions) {
            auto* item = actions->InsertNewChildElement("item");
            item->SetAttribute("action_type", action.action_type);
            item->SetAttribute("target_type", action.target_type);
            item->SetAttribute("delay", action.delay);
        }
        auto* effects = element->InsertNewChildElement("effects");
        for (const auto& entry : effect.items) {
            auto* item = effects->InsertNewChildElement("item");
            item->SetAttribute("plist", entry.plist.c_str());
            item->SetAttribute("hasDir", entry.hasDir);
            item->SetAttribute("delay", entry.delay);
            item->SetAttribute("scale", entry.scale);
            item->SetAttribute("offset", entry.offset);
            item->SetAttribute("loopTime", entry.loopTime);
            item->SetAttribute("moveTime", entry.moveTime);
            item->SetAttribute("frameTime", entry.frameTime);
            item->SetAttribute("random", entry.random);
            item->SetAttribute("rangeNum", entry.rangeNum);
            item->SetAttribute("effect_type", entry.effect_type);
            item->SetAttribute("target_type", entry.target_type);
            item->SetAttribute("layer_type", entry.layer_type);
        }
    }
    // The target is the path found for the table's file name; when none is found, nothing is
    // written.
    const auto path = engine::FileUtils::Instance()->fullPathForFilename(std::string("xmllib/") + kFile);
    if (path.empty()) return;
    // Without a file the printer collects the text in memory, and false asks for indented rather
    // than compact output.
    tinyxml2::XMLPrinter printer(nullptr, false);
    document.Print(&printer);
    // CStrSize counts the closing zero byte, so 1 is taken off to keep it out of the file. The
    // view points into the printer's buffer, which must live until the call returns.
    engine::FileUtils::writeFileAtomically(path, std::string_view(printer.CStr(), printer.CStrSize() - 1));
}

}  // namespace data
