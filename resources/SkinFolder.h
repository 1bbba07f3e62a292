// Where the skin images live. The application folder ends in a separator;
// images lie in its "skins/" folder, the main window's page buttons in
// "skins/navi/", the gun pictures in "skins/chiji/".
#pragma once

#include <array>
#include <string>

namespace vorla {

// The application folder the skin is taken from. Defaults to the folder of
// the executable; start-up and tests may set another one.
void SetSkinAppFolder(const std::string& folder);
std::string SkinAppFolder();

std::string SkinPath(const std::string& name);      // "%sskins/%s"
std::string NaviSkinPath(const std::string& name);  // "%sskins/navi/%s"
std::string ChijiSkinPath(const std::string& name); // "%sskins/chiji/%s"
std::string AppFontPath();                          // "%sappfont.ttf"

// The eight menu pictures in the order the popup menu takes them: item normal,
// item hover, item pressed, item disabled, then the same four for items that
// open a sub-menu.
std::array<std::string, 8> MenuImagePaths();

// The plain "Warrning" box texts of the control factories, with the bare
// file name.
std::string MissingImageText(const char* factory, const std::string& fileName);
// "NewSmallPngButton", "NewSmallPngButton3", "NewSmallPngSliderBar", "NewSmallPngHSliderBarEx"
constexpr const char* kWarrningCaption = "Warrning";

// The last part of a path ("a/b/c.png" -> "c.png").
std::string BareFileName(const std::string& path);

} // namespace vorla
