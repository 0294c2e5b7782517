#pragma once

#include <string>

#include "ui/control.h"
#include "ui/layer.h"
#include "ui/list.h"

// The server list of the login scene: for the current server area, one row per server of the player's channel with
// its status picture, its name, a mark where the account has a role and a highlight on the chosen one, under a
// header row that repeats the chosen server. Picking a row makes it the last server and closes the list.

class XSelectServerListItem : public XControl {
public:
    static XSelectServerListItem* create();
    bool init() override;

    void setSelectStatus(bool selected);
    void setRoleStatus(bool hasRole);
    void setServerStatus(const std::string& status);
    void setServerName(const std::string& name);

    int _serverId = 0;
    /// The status picture and the name the row was filled with, for the header when the row is picked.
    std::string _statusPicture;
    std::string _serverName;

private:
    engine::Sprite* _background = nullptr;
    engine::Sprite* _status = nullptr;
    engine::Sprite* _roleMark = nullptr;
    XTextNode* _name = nullptr;
};

class XSelectServerListLayer : public XLayer {
public:
    static XSelectServerListLayer* create();
    bool init() override;

    /// Fills the panel with the servers of an area (the first area when there is none of that id).
    void switchToArea(int areaId);
    void onListItemSelected(engine::Node* row, int index);

    XSelectServerListItem* header() const { return _header; }
    CCXList* list() const { return _list; }

private:
    void showInHeader(const std::string& status, const std::string& name);

    XSelectServerListItem* _header = nullptr;
    CCXList* _list = nullptr;
};
