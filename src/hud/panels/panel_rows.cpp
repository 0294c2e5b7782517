/*
 * Builds fixed-size text rows and keeps a list's highlight on a single row.
 */
#include "hud/panels/panel_rows.h"

#include "ui/list.h"

XTextRow* XTextRow::create(const std::string& text, engine::Size size, int id) {
    auto* row = engine::make<XTextRow>();
    row->init();
    row->_id = id;
    for (auto* sprite : {row->_normal, row->_selected}) {
        const auto own = sprite->getContentSize();
        // Stretches each background to the row's size; a picture without width or height is left
        // alone, as it would divide by zero.
        if (own.width > 0 && own.height > 0) sprite->setScale(size.width / own.width, size.height / own.height);
    }
    row->setContentSize(size);
    row->_label->setPosition({size.width / 2, size.height / 2});
    row->_label->setString(text);
    return row;
}

void selectOnlyRow(CCXList& list, int index) {
    for (int i = 0; i < list.size(); ++i) {
        // Items that are not selectable layers are passed over.
        if (auto* row = dynamic_cast<XSelectLayer*>(list.getItem(i))) row->setSelected(i == index);
    }
}
