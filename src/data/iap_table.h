#pragma once

#include <map>
#include <string>

// The recharge offers ("xmllib/iap.xml"): price, what each gives and its product text. The recharge screen loads the
// table each time it is built.

namespace data {

struct XIAPKey {
    int id = 0;
    int type = 0;  // 1: the monthly card
    auto operator<=>(const XIAPKey&) const = default;
};

struct XIAPData {
    int limit = 0;
    int money = 0;  // the price; also names the offer's pictures
    int gold = 0;
    int ext = 0;
    int day = 0;
    std::string intro;
    std::string icon;
    std::string name;
    std::string iapstr;  // product text
};

class XIAPXml {
public:
    static XIAPXml* Instance() {
        static XIAPXml table;
        return &table;
    }
    void loadXml();
    const XIAPData* getIAPData(const XIAPKey& key) const;
    /// The price of the first offer in key order whose product text is exactly that; 0 when none.
    int getIAPMoney(const std::string& iapstr) const;
    const std::map<XIAPKey, XIAPData>& all() const { return _offers; }

private:
    std::map<XIAPKey, XIAPData> _offers;
};

}  // namespace data
