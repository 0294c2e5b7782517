/*
 * Keeps the one shared environment, made with its defaults at the first call.
 */
#include "ui/ui_environment.h"

XUiEnvironment& uiEnvironment() {
    static XUiEnvironment environment;
    return environment;
}
