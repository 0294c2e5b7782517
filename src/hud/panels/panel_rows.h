#pragma once

#include <string>

#include "ui/layer.h"

// The selectable text row of the HUD's left-hand lists (settings, guide book, map), drawn at the list's row size.
class XTextRow : public XCommonSelectLayer {
public:
    /// A row of the size with the text; `id` is what the row stands for.
    static XTextRow* create(const std::string& text, engine::Size size, int id);
    int _id = 0;
};

/// Shows the row at `index` selected and every other row of the list plain.
void selectOnlyRow(class CCXList& list, int index);
