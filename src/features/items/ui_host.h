#pragma once

#include <string>

#include "features/items/item_host.h"

// The item rules' feedback through the toolkit: toasts, message boxes and formatted texts of the text table. The
// shell derives its host from this one and adds the role, the world and the other screens.

namespace items {

/// A text of the table formatted with its arguments; an argument that is a text id is looked up first.
std::string formatItemText(const ItemText& text);

class XItemsUiHost : public ItemsHost {
public:
    void toast(const ItemText& text) override;
    void toastText(const std::string& text) override;
    void messageBox(const ItemText& text, std::function<void()> onOk) override;
    void messageBoxText(const std::string& text) override;
};

/// Loads the item cells' sheets and puts the quality animations of qualities 3 to 6 into the animation cache.
void loadItemSheets();

}  // namespace items
