// The pictures the skinned dialogs need, in the sizes of the default skin.
#pragma once

#include "TestSkin.h"

inline void AddDialogPictures(TestSkin& skin, bool withIcon = true) {
    skin.Add("msg_nr.png", QSize(530, 200), QColor(30, 32, 36));
    skin.Add("exit_nr.png", QSize(22, 22), QColor(60, 60, 60));
    skin.Add("exit_ov.png", QSize(22, 22), QColor(0, 157, 192));
    skin.Add("btn_nr.png", QSize(98, 29), QColor(50, 50, 50));
    skin.Add("btn_ov.png", QSize(98, 29), QColor(0, 157, 192));
    skin.Add("check_nr.png", QSize(17, 17), QColor(50, 50, 50)); // asked for as "Check_nr.png"
    skin.Add("check_dn.png", QSize(17, 17), QColor(0, 157, 192));
    if (withIcon) skin.Add("msgico.png", QSize(48, 48), QColor(0, 157, 192));
}
