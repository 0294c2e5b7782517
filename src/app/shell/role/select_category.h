#pragma once

#include "ui/edit_box.h"
#include "ui/layer.h"

namespace engine {
class Scene;
}

// Role creation: the player picks one of three classes (portrait, title, description, animated figure and a voice
// line), takes the proposed random name, rolls another or types one, and creates the role. The game server's reply
// leads on to the opening scenes or refuses the name.

enum XCategory : int { XCategory_Shaolin = 1, XCategory_Emei = 2, XCategory_Gaibang = 3 };

class XSelectCategory : public XLayer {
public:
    static XSelectCategory* instance;
    static engine::Scene* scene();

    XSelectCategory();
    ~XSelectCategory() override;

    bool init() override;
    void onButtonCategory(engine::Node* sender);
    void onButtonTouzi();
    void onButtonEnter();
    void onButtonBack();
    void onButtonVol();
    /// The server refused the name: the box is emptied and the create button works again.
    void OnRolenameExist();

    static int CategorySex(int category);

    /// The text id of the message box that refuses a name (and whether the box is emptied), 0 for a good name.
    struct NameCheck {
        int text = 0;
        bool clearName = false;
    };
    static NameCheck checkName(const std::string& name);

    void onEnter() override;
    void onExit() override;

    int category() const { return _category; }
    int sex() const { return _sex; }
    XEditBox* nameBox() const { return _nameBox; }
    XButton* createButton() const { return _create; }
    engine::Sprite* figure() const { return _figure; }
    engine::Sprite* portrait() const { return _portrait; }

private:
    void addClassButtons();

    XButton* _create = nullptr;
    XButton* _back = nullptr;
    XCheckBox* _music = nullptr;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    XButton* _classButtons[3] = {};
    engine::Sprite* _heads[3] = {};
    engine::Sprite* _nameCaption = nullptr;
    XButton* _dice = nullptr;
    XEditBox* _nameBox = nullptr;
    engine::Sprite* _figure = nullptr;
    engine::Sprite* _portrait = nullptr;
    engine::Sprite* _selection = nullptr;
    engine::Sprite* _description = nullptr;
    engine::Sprite* _title = nullptr;
    int _category = XCategory_Shaolin;
    int _sex = 1;
    int _voice = 0;
};
