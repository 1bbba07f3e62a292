// The list of pictures a start asked for, as the next start reads it back:
// what was written comes back in order; a line that does not hold up, a
// picture outside the skin folder, and anything past the limits is left out.
#include "resources/StartupPictures.h"

#include <gtest/gtest.h>

using namespace vorla;

namespace {
const std::string kSkins = "/opt/vorla/skins/";
const std::string kHeader = "vorla start-up pictures 1\n";
} // namespace

TEST(StartupPictures, WrittenListComesBackInOrder) {
    const std::vector<StartupPicture> list = {
        {kSkins + "main_nr.png", "over #010101"},
        {kSkins + "navi/navi_btn1_nr.png", ""},
        {kSkins + "main_nr.png", ""}, // the same file, another variant
    };
    const std::string text = FormatStartupPictures(list);
    EXPECT_EQ(text.substr(0, kHeader.size()), kHeader);
    EXPECT_EQ(ParseStartupPictures(text, kSkins), list);
    EXPECT_TRUE(ParseStartupPictures(FormatStartupPictures({}), kSkins).empty());
}

TEST(StartupPictures, LinesThatDoNotHoldUpAreLeftOut) {
    struct Case {
        const char* why;
        std::string line;
    } cases[] = {
        {"outside the skin folder", "/etc/passwd\t"},
        {"a folder beside it", "/opt/vorla/skinsX/a.png\t"},
        {"up and out", kSkins + "../cfg.ini\t"},
        {"up inside", kSkins + "navi/../a.png\t"},
        {"this folder", kSkins + "./a.png\t"},
        {"an empty part", kSkins + "navi//a.png\t"},
        {"the folder itself", kSkins + "\t"},
        {"a control character", kSkins + "a\x01.png\t"},
        {"no tab", kSkins + "a.png"},
        {"unknown variant", kSkins + "a.png\tunder #010101"},
        {"variant in capitals", kSkins + "a.png\tover #0A0B0C"},
        {"short colour", kSkins + "a.png\tover #01010"},
        {"too long", kSkins + std::string(kStartupPictureLineMax, 'a') + ".png\t"},
        {"empty", ""},
    };
    const StartupPicture good{kSkins + "good.png", ""};
    for (const Case& c : cases) {
        const std::string text = kHeader + c.line + "\n" + good.path + "\t\n";
        EXPECT_EQ(ParseStartupPictures(text, kSkins), std::vector<StartupPicture>{good}) << c.why;
    }
    // The last line needs no line end; without the first line nothing counts.
    EXPECT_EQ(ParseStartupPictures(kHeader + good.path + "\t", kSkins), std::vector<StartupPicture>{good});
    EXPECT_TRUE(ParseStartupPictures(good.path + "\t\n", kSkins).empty());
    EXPECT_TRUE(ParseStartupPictures("vorla start-up pictures 2\n" + good.path + "\t\n", kSkins).empty());
    EXPECT_TRUE(ParseStartupPictures(kHeader + good.path + "\t\n", "/opt/vorla/skins").empty()); // no folder end
}

TEST(StartupPictures, EachPictureOnceAndAtMostTheLimit) {
    std::string text = kHeader;
    for (size_t i = 0; i < kStartupPicturesMax + 10; ++i) text += kSkins + std::to_string(i) + ".png\t\n";
    text = kHeader + kSkins + "0.png\t\n" + text.substr(kHeader.size());
    const std::vector<StartupPicture> got = ParseStartupPictures(text, kSkins);
    ASSERT_EQ(got.size(), kStartupPicturesMax); // the repeated first line is skipped
    EXPECT_EQ(got[0].path, kSkins + "0.png");
    EXPECT_EQ(got[1].path, kSkins + "1.png");
    EXPECT_EQ(got.back().path, kSkins + std::to_string(kStartupPicturesMax - 1) + ".png");
}
