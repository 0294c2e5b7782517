/*
 * Draws the two-tab country panel and its info page, and opens the panel for the rest of the game.
 * The panel holds one page at a time and builds a new one at each switch. The info page keeps no
 * copy of the country data: each record or cabinet message makes it read the country and role
 * caches again, refill its labels and rebuild the ten job rows. Choosing a row decides whether the
 * appointment button is enabled, and that button opens the appointment dialog for the row's job.
 * Links and help are passed to the country host.
 */
#include "features/family/country/country_panel.h"

#include <utility>

#include "data/country_tables.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/family/country/country_activity.h"
#include "features/family/country/country_appoint.h"
#include "features/family/country/country_cache.h"
#include "features/family/country/country_host.h"
#include "features/family/country/country_rules.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/family_country/m_faction_cabinet_change_toc.h"
#include "protocol/messages/family_country/m_faction_help_tos.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/family_country/p_cabinet_info.h"
#include "ui/button.h"
#include "ui/list.h"
#include "ui/tab_button.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace country {

namespace {

constexpr TextId kCaptionName{11005300};
constexpr TextId kCaptionKing{11005302};
constexpr TextId kCaptionJob{11000290};
constexpr TextId kCaptionFigure{11005303};
constexpr TextId kCaptionBonus{11005304};
constexpr TextId kCaptionValue{11005294};
constexpr TextId kCaptionEmpty{11005295};
constexpr TextId kColumnJob{11005306};
constexpr TextId kColumnName{11005305};
constexpr TextId kColumnLevel{11000299};
constexpr TextId kColumnCareer{12000060};
constexpr int kTextNone = 11002061;
constexpr int kTextBonus = 11005301;
constexpr int kTextCountryBase = 12000054;
// The career column's caption has this same id, and the careers follow it: category 1 reads text
// 12000061.
constexpr int kTextCareerBase = 12000060;
constexpr int kHelpId = 37;
// The list has a row for each job from 1 to this number, held or not; an officer with a job
// outside that range gets no row.
constexpr int kJobs = 10;

constexpr engine::Rect kCabinetArea{445, 121, 492, 371};
constexpr engine::Size kCabinetRow{492, 56};
constexpr engine::Rect kNoticeArea{42, 48, 372, 198};

const XLabelStyle kValueStyle{.size = 22};
// The room of a cabinet row's name (centred at 212, between the job icon and the level) and career (centred at 427,
// before the row's right border).
constexpr float kNameWidth = 180;
constexpr float kCareerWidth = 108;
constexpr float kSmallestSize = 14;

// Gives null for a null node or one of another type, so callers must test the result.
XCountryInfoItem* itemOf(engine::Node* node) {
    return dynamic_cast<XCountryInfoItem*>(node);
}

int ownFaction() {
    return XRoleCache::Instance()->_role.m_base.m_faction_id;
}

std::string text(int id) {
    return features::gameServices().text(id);
}

std::string number(long long value) {
    return formatText("%d", value);
}

// Both bonuses come in as fractions and are shown as percentages: 0.25 and 0.5 are formatted as 25
// and 50.
std::string bonusLine(float treasure, float job) {
    return features::formatTextId(kTextBonus, static_cast<double>(treasure) * 100, static_cast<double>(job) * 100);
}

/// The country table's description of a country (1 to 3); "" for another.
std::string noticeOf(int faction) {
    const auto& notices = data::XCountryXml::Instance()->notices;
    // Countries count from 1 and the table from 0, so country 3 reads entry 2. Checking the size
    // as well keeps a shorter table from being read past its end.
    if (faction < 1 || faction > static_cast<int>(notices.size())) return {};
    return notices[static_cast<std::size_t>(faction - 1)];
}

}  // namespace

// --- XCountry ------------------------------------------------------------------------------------------------------

XCountry* XCountry::create() {
    return createScreen<XCountry>();
}

XCountry::XCountry() {
    setTag(kTag);
}

bool XCountry::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    _tabs = addTabs({{"data/country/country/btncountry1.png", "data/country/country/btncountry2.png"},
                     {"data/country/country/active1.png", "data/country/country/active2.png"}},
                    {40, 550}, {140, 0}, [this](int index) {
                        // Tab indices start at 0 and pages at 1. A tap on a tab opens its page
                        // with sub-page 0; the flag mutes this while setPage moves the selection
                        // itself.
                        if (!_quietTabs) setChild(index + 1, 0);
                    });
    return true;
}

void XCountry::setPage(int page, int subPage) {
    if (page != kCountryPageInfo && page != kCountryPageActivities) return;
    // Selecting a tab can run the tab callback, which would build the page with sub-page 0 just
    // before it is built again with the right one. For setPage(2, 3) the flag mutes the callback
    // during select(1), and setChild(2, 3) then builds the page once.
    _quietTabs = true;
    _tabs->select(page - 1);
    _quietTabs = false;
    setChild(page, subPage);
}

void XCountry::setChild(int page, int subPage) {
    // The old page goes first and the pointer is cleared, so that an unknown page number or a
    // failed create leaves null here rather than a page that was removed.
    if (_page) {
        _page->removeFromParent();
        _page = nullptr;
    }
    if (page == kCountryPageInfo) {
        _page = XCountryInfo::create();
    } else if (page == kCountryPageActivities) {
        auto* activities = XCountryActivity::create();
        if (activities) activities->setSelect(subPage);
        _page = activities;
    }
    if (!_page) return;
    _page->setPosition({0, 0});
    addChild(_page, 2);
}

// --- XCountryInfo --------------------------------------------------------------------------------------------------

XCountryInfo* XCountryInfo::create() {
    return createScreen<XCountryInfo>();
}

XCountryInfo::XCountryInfo() {
    listen(&XCountryInfo::recv_faction_info);
    listen(&XCountryInfo::recv_faction_cabinet_change);
}

// The time lives in a function static rather than in the page, so closing and reopening the page
// does not restart the wait between help calls. It is returned by reference because the button
// handler writes through it.
long long& XCountryInfo::lastHelpCall() {
    static long long last = 0;
    return last;
}

bool XCountryInfo::init() {
    if (!XLayer::init()) return false;
    addBackground("data/country/country/infobg.png");
    addCaptions();
    _notice = addRichEdit(kNoticeArea, 20, 0xFFFFFF);
    // Makes this page the receiver of clicks in the description, which arrive in onEditClick.
    _notice->_editEvent = this;
    addCabinet();
    _sos =
        addButton({"data/country/country/sos1.png", "data/country/country/sos2.png", "data/country/country/sos3.png"},
                  {475, 39}, &XCountryInfo::onButtonClickSos);
    _set =
        addButton({"data/country/country/set1.png", "data/country/country/set2.png", "data/country/country/set3.png"},
                  {770, 39}, &XCountryInfo::onButtonClickSet);
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {372, 350}, &XCountryInfo::onButtonClickHelp);
    // This has to come last: it writes to the labels, the description, the list and the help
    // button, which are null until the lines above have made them.
    recv_country_info();
    return true;
}

// Each table row pairs a caption with the address of the member that is to hold its value label,
// so one loop both builds the labels and fills the members. The last row has no member: its empty
// label is made but not kept. A new figure needs a row here and a line in recv_country_info.
void XCountryInfo::addCaptions() {
    struct Row {
        float y;
        TextId caption;
        float valueX;
        XTextNode** value;
    };
    const Row rows[] = {{500, kCaptionName, 137, &_name},   {468, kCaptionKing, 137, &_king},
                        {436, kCaptionJob, 137, &_job},     {404, kCaptionFigure, 100, &_figure},
                        {372, kCaptionBonus, 100, &_bonus}, {340, kCaptionValue, 100, &_value},
                        {308, kCaptionEmpty, 100, nullptr}};
    for (const auto& row : rows) {
        addLabel(row.caption, {32, row.y}, kValueStyle);
        XTextNode* value = addLabel(std::string(), {row.valueX, row.y}, kValueStyle);
        if (row.value) *row.value = value;
    }
}

void XCountryInfo::addCabinet() {
    const float top = 517;
    // Each caption stands centred over its column, as the rows centre their values.
    for (const auto& [caption, x] : {std::pair{kColumnJob, 513.0f}, std::pair{kColumnName, 660.0f},
                                     std::pair{kColumnLevel, 780.0f}, std::pair{kColumnCareer, 875.0f}}) {
        addLabel(caption, XPlace({x, top}, {0.5f, 0}), kValueStyle);
    }
    _list = addList(kCabinetArea, kCabinetRow);
    _list->setTarget([this](engine::Node* content, int index) { onListItemSelected(content, index); });
}

// The redraw reads the cache and not this message, so it shows the new state only if the cache has
// taken the message first. The same holds for the cabinet change below.
void XCountryInfo::recv_faction_info(const proto::m_faction_info_toc& /*reply*/) {
    recv_country_info();
}

void XCountryInfo::recv_faction_cabinet_change(const proto::m_faction_cabinet_change_toc& /*change*/) {
    recv_country_info();
}

void XCountryInfo::recv_country_info() {
    const int faction = ownFaction();
    const auto& role = XRoleCache::Instance()->_role;
    // The picture's file depends on the country, so it is made anew at each redraw; without the
    // removal the flags would pile up on one another.
    if (_flag) _flag->removeFromParent();
    _flag = addPicture("data/role/faction" + std::to_string(faction) + ".png", {425, 540});
    _value->setString(number(role.m_attr.m_country_value));
    _notice->setString(noticeOf(faction));
    _name->setString(text(textIdAt(kTextCountryBase, faction).value));

    // Without a record (it comes after the map is entered) the page shows the country without its figures.
    const auto* country = XCountryCache::Instance()->ownCountry();
    _figure->setString(number(country ? country->m_brick : 0));
    const auto& table = *data::XCountryXml::Instance();
    const float treasure = country ? treasureBonus(*country, data::tableContext().serverTime(), table) : 0.0f;
    // Starts with a job bonus of 0, which stands for a role without a post; the loop below writes
    // the line again if it finds the own role in the cabinet.
    _bonus->setString(bonusLine(treasure, 0));

    // The flags make the first match count and tell afterwards which labels still need the "none"
    // text. That fallback matters because the labels outlive a redraw: without it, a dismissed
    // king's name would stay on screen.
    bool king = false;
    bool own = false;
    if (country) {
        for (const auto& officer : country->m_cabinet) {
            if (officer.m_job == kFactionKing && !king) {
                _king->setString(officer.m_role_name);
                king = true;
            }
            if (officer.m_role_id == role.m_base.m_role_id && !own) {
                own = true;
                _job->setString(XCountryCache::Instance()->getJobString(officer.m_job));
                // A job that the table does not list gives null and counts as a bonus of 0.
                const auto* job = table.getDataByJob(officer.m_job);
                _bonus->setString(bonusLine(treasure, job ? job->add : 0.0f));
            }
        }
    }
    if (!king) _king->setString(text(kTextNone));
    if (!own) _job->setString(text(kTextNone));
    // The help call is open to officers only; without a record the button is off too.
    _sos->setEnable(own);
    resetMemberList();
}

// Rebuilds the rows in job order, so the row at index 3 belongs to job 4. Each row takes the first
// officer found with its job, or stays vacant if there is none.
void XCountryInfo::resetMemberList() {
    _list->reset();
    // The selected row belonged to the list just emptied, so the pointer must be dropped before
    // anything can use it.
    _selected = nullptr;
    const auto* country = XCountryCache::Instance()->ownCountry();
    for (int job = 1; job <= kJobs; ++job) {
        auto* item = XCountryInfoItem::create();
        if (!item) continue;
        const proto::p_cabinet_info* holder = nullptr;
        if (country) {
            for (const auto& officer : country->m_cabinet) {
                if (officer.m_job == job) {
                    holder = &officer;
                    break;
                }
            }
        }
        if (holder) {
            item->setup(*holder);
        } else {
            item->setup(job);
        }
        _list->addItem(item);
    }
    // Each rebuild puts the selection back on the first row, the king's, whatever was chosen
    // before.
    _list->setSelect(0);
}

XCountryInfoItem* XCountryInfo::row(int index) const {
    return itemOf(_list->getItem(index));
}

// Clears the mark on all rows before setting it on the chosen one, so that at most one is lit. The
// chosen row is remembered for onButtonClickSet.
void XCountryInfo::onListItemSelected(engine::Node* content, int /*index*/) {
    auto* chosen = itemOf(content);
    if (!chosen) return;
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* item = row(i)) item->choose(false);
    }
    chosen->choose(true);
    _selected = chosen;
    const std::string& own = XRoleCache::Instance()->_role.m_base.m_role_name;
    // The king is recognised by name, not by role id. getKingName gives "" when there is no king
    // or no record, and the empty test below keeps an own name that is still empty from matching
    // that.
    const std::string king = XCountryCache::Instance()->getKingName();
    // The king may appoint over a post that is held; only his own seat is not given this way.
    _set->setEnable(chosen->job() != kFactionKing && !king.empty() && own == king);
}

// The wait is measured in server time, and helpCallAllowed decides whether it is over. The time is
// stored before sending, so a second press is judged against this one without waiting for an
// answer.
void XCountryInfo::onButtonClickSos() {
    const long long now = data::tableContext().serverTime();
    if (!helpCallAllowed(lastHelpCall(), now)) return;
    lastHelpCall() = now;
    features::sendMessage(proto::m_faction_help_tos{});
}

void XCountryInfo::onButtonClickSet() {
    // Nothing is selected between a rebuild of the list and the next selection, so there may be no
    // job to appoint to.
    if (!_selected) return;
    if (auto* appoint = XCountryAppoint::create()) {
        appoint->setCurJob(_selected->job());
        appoint->show();
    }
}

void XCountryInfo::onButtonClickHelp() {
    countryHost().openHelp(kHelpId);
}

void XCountryInfo::onEditClick(XRichEdit* /*edit*/, XEditElement* element) {
    // Clicked elements without a link, such as plain text, are ignored.
    if (element && !element->link.empty()) countryHost().runLink(element->link);
}

// --- XCountryInfoItem ----------------------------------------------------------------------------------------------

XCountryInfoItem* XCountryInfoItem::create() {
    return createScreen<XCountryInfoItem>();
}

bool XCountryInfoItem::init() {
    if (!XLayer::init()) return false;
    setContentSize(kCabinetRow);
    addPicture("data/family/member/line.png", {0, 0});
    _select = addPicture("data/family/main/select.png", {0, 0});
    _select->setVisible(false);
    // This icon only holds the place until setup swaps in the one for the row's job.
    _icon = addPicture("data/country/set/job2.png", centre(65, 28));
    _nameLabel = addLabel(std::string(), XPlace({212, 28}, {0.5f, 0.5f}), kValueStyle);
    _level = addLabel(std::string(), XPlace({332, 28}, {0.5f, 0.5f}), kValueStyle);
    _career = addLabel(std::string(), XPlace({427, 28}, {0.5f, 0.5f}), kValueStyle);
    _none = addPicture("data/country/country/nonetips.png", centre(300, 28));
    _none->setVisible(false);
    return true;
}

// Also serves as the first step for a held row, so whatever it sets must be right for both cases
// or be undone by the other setup.
void XCountryInfoItem::setup(int job) {
    _job = job;
    _vacant = true;
    _none->setVisible(XCountryCache::Instance()->getMyJob() == kFactionKing);
    // The king's icon differs by country and the others do not: job 1 in country 2 uses
    // job1_2.png, job 4 uses job4.png in each country.
    const std::string icon = job == kFactionKing ? "data/country/set/job1_" + std::to_string(ownFaction()) + ".png"
                                                 : "data/country/set/job" + std::to_string(job) + ".png";
    if (_icon) _icon->removeFromParent();
    _icon = addPicture(icon, centre(65, 28));
}

void XCountryInfoItem::setup(const proto::p_cabinet_info& officer) {
    // Sets the job and icon but also marks the row vacant, so it must run before the two lines
    // that take the vacancy back.
    setup(officer.m_job);
    _none->setVisible(false);
    _vacant = false;
    // A long name or career is set smaller rather than run into the next column or off the row.
    _nameLabel->setString(officer.m_role_name);
    _nameLabel->shrinkToWidth(kNameWidth, kSmallestSize);
    _level->setString(number(officer.m_level));
    _career->setString(text(textIdAt(kTextCareerBase, officer.m_category).value));
    _career->shrinkToWidth(kCareerWidth, kSmallestSize);
}

void XCountryInfoItem::choose(bool chosen) {
    _select->setVisible(chosen);
}

}  // namespace country

namespace nav {

// The page is put up before the panel is pushed, so the panel appears with its content in place.
// setPage ignores a page other than 1 or 2, but the panel is still pushed.
void openCountry(int page, int subIndex) {
    if (auto* panel = country::XCountry::create()) {
        panel->setPage(page, subIndex);
        panel->push();
    }
}

}  // namespace nav
