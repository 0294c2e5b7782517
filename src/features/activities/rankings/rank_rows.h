#pragma once

#include <string>
#include <vector>

#include "ui/layer.h"

// The row cells of the ranking lists. Every row has the ranked role, a rank label and three or four more centred
// labels, a medal for the first three and a selection sprite; each list's own cell lays out and fills the columns
// after the rank.

namespace activities {

class XRankRow : public XLayer {
public:
    static constexpr engine::Size kSize{633, 56};

    bool init() override;
    void SetRankData(int roleId, const std::vector<std::string>& values, int rank);
    void SetMyRankColor();
    void SetSelect(bool selected);

    int roleId() const { return _roleId; }
    const std::vector<XTextNode*>& labels() const { return _labels; }
    bool selected() const { return _select != nullptr && _select->isVisible(); }
    engine::Sprite* medal() const { return _medal; }

protected:
    /// The x of each label's centre, the rank's first: four columns unless a list has more.
    virtual std::vector<float> columns() const;
    /// The texts of the columns after the rank, from the row's values; a row too short for a column leaves it empty.
    virtual std::vector<std::string> columnTexts(const std::vector<std::string>& values) const = 0;

private:
    int _roleId = 0;
    engine::Sprite* _select = nullptr;
    engine::Sprite* _medal = nullptr;
    std::vector<XTextNode*> _labels;
};

/// A hero player: name, school, the figure the list ranks by.
class XHeroPlayerItem : public XRankRow {
public:
    static XHeroPlayerItem* create();

protected:
    std::vector<std::string> columnTexts(const std::vector<std::string>& values) const override;
};

/// A hero weapon: its holder's name, the weapon as the server names it, the figure the list ranks by.
class XHeroWeapenItem : public XRankRow {
public:
    static XHeroWeapenItem* create();

protected:
    std::vector<std::string> columnTexts(const std::vector<std::string>& values) const override;
};

/// An arena fighter, in five columns: name, school, arena title, the figure the list ranks by.
class XRankJJCItem : public XRankRow {
public:
    static XRankJJCItem* create();

protected:
    std::vector<float> columns() const override;
    std::vector<std::string> columnTexts(const std::vector<std::string>& values) const override;
};

/// A charm row, laid out and filled like a hero player's.
class XRankMlbItem : public XHeroPlayerItem {
public:
    static XRankMlbItem* create();
};

/// A gold row, laid out and filled like a hero player's.
class XMoneyGoldItem : public XHeroPlayerItem {
public:
    static XMoneyGoldItem* create();
};

/// A silver row: name, school and the silver, written as the game writes amounts of silver.
class XMoneySilverItem : public XRankRow {
public:
    static XMoneySilverItem* create();

protected:
    std::vector<std::string> columnTexts(const std::vector<std::string>& values) const override;
};

}  // namespace activities
