#pragma once

#include <functional>
#include <string>

#include "ui/text_format.h"

// The one-line ways of telling the player something, for code that shows a toast or a message box and needs
// nothing else of the tips (ui/tips.h has the classes behind them).

class XTipsLayer;

/// A floating toast of a text of the text table.
void toast(TextId id);
void toast(const std::string& text);
/// A message box of a text of the text table; with `onCancel` it has both buttons.
XTipsLayer* messageBox(TextId id, std::function<void()> onOk = {}, std::function<void()> onCancel = {});
XTipsLayer* messageBox(const std::string& text, std::function<void()> onOk = {}, std::function<void()> onCancel = {});
