/*
 * Loads the recharge offers into a map keyed by id and type together, and finds them by that key
 * or by product text.
 */
#include "data/iap_table.h"

#include "data/table_reader.h"

namespace data {

void XIAPXml::loadXml() {
    readRecords(
        {"iap.xml"}, [this] { _offers.clear(); },
        [this](const XmlRow& row) {
            _offers.try_emplace({row.integer("id"), row.integer("type")},
                                XIAPData{row.integer("limit"), row.integer("money"), row.integer("gold"),
                                         row.integer("ext"), row.integer("day"), row.text("intro"), row.text("icon"),
                                         row.text("name"), row.text("iapstr")});
        });
}

const XIAPData* XIAPXml::getIAPData(const XIAPKey& key) const {
    return findIn(_offers, key);
}

int XIAPXml::getIAPMoney(const std::string& iapstr) const {
    // The text is not a key, so the offers are searched one by one with an exact comparison.
    const auto* offer = firstWhere(_offers, [&](const XIAPData& data) { return data.iapstr == iapstr; });
    return offer ? offer->money : 0;
}

}  // namespace data
