/*
 * Gives each command of the menus, toolbar and shortcut tables a fixed integer id. Values are not
 * contiguous, so a new command needs a value no entry uses, and 0 stays free because FindShortcut
 * returns it for no match.
 */
#pragma once

#include <cstdint>

namespace lumora {

// Command ids of the menus, the toolbar and the shortcut tables.
enum CommandId : int32_t {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_EDIT_COPY = 57634,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_TYPE_LEFT_TO_RIGHT = 32788,
    ID_TYPE_TOP_TO_BOTTOM = 32789,
    ID_TYPE_DIAGONAL = 32790,
    ID_TYPE_RADIAL = 32792,
    ID_RESET_ELLIPSE = 32793,
    ID_RESET_CENTER = 32811,
    ID_HOME_PAGE = 32812,
    ID_INTERPOLATION_STANDARD = 32813,
    ID_INTERPOLATION_LINEAR = 32814,
    ID_INTERPOLATION_OKLAB = 32815,
    ID_INTERPOLATION_OKLCH = 32816,
    ID_FILE_EXPORT = 32817,
    ID_EDIT_COPY_CSS = 32818,
    ID_EDIT_COPY_SVG = 32819,
};

}  // namespace lumora
