// The session start's entry as text: an autostart desktop entry and a
// Windows Run value read back as the command they were written for, with
// paths as users have them (spaces, quotes, '$', '%', backslashes, non-ASCII).
#include "platform/SessionStartEntry.h"

#include <gtest/gtest.h>

using namespace vorla;

namespace {

// Program paths a user may have.
const char* const kPrograms[] = {
    "/usr/lib/vorla/vorla",
    "/home/ann/Vorla 1.0/vorla",
    "/home/ann/it's \"mine\"/vorla",
    "/opt/$HOME/`x`/100%/a\\b/vorla",
    "/home/\xC3\xA5sa/\xE6\xA1\x8C\xE9\x9D\xA2/vorla",
    "/tmp/tab\there;|&<>~*?#()/vorla",
};

} // namespace

// For every path in kPrograms, the Exec line is built from the command and read back by
// AutostartCommand, so escaping and parsing must agree; Type and Name are searched between
// newlines, so neither may be the entry's first line.
TEST(SessionStartEntry, AutostartEntryReadsBackAsItsCommand) {
    for (const char* program : kPrograms) {
        const StartCommand command{program, kTrayArgument};
        const std::string entry = AutostartDesktopEntry(command, "Vorla Gaming Mouse");
        EXPECT_EQ(AutostartCommand(entry), command) << entry;
        EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
        EXPECT_NE(entry.find("\nName=Vorla Gaming Mouse\n"), std::string::npos);
    }
}

TEST(SessionStartEntry, ExecWordsAsTheDesktopEntryRulesWriteThem) {
    struct Case {
        std::string word, exec;
    } cases[] = {
        {"/usr/bin/vorla", "/usr/bin/vorla"},
        {"--tray", "--tray"},
        {"/a b/vorla", "\"/a b/vorla\""},
        {"/a$b/vorla", "\"/a\\$b/vorla\""},
        {"/a\\b", "\"/a\\\\b\""},
        {"/100%/vorla", "/100%%/vorla"},
        {"", "\"\""},
    };
    // Each row is checked both ways: a word with a blank, '$' or backslash is quoted, and inside
    // the quotes '$' and '\' each get a backslash; '%' is doubled even when the word is not
    // quoted, and an empty word becomes a pair of quotes.
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopExecWord(c.word), c.exec) << c.word;
        EXPECT_EQ(DesktopExecWords(c.exec), StartCommand{c.word}) << c.exec;
    }
}

// Entries written by hand or by other programs.
TEST(SessionStartEntry, WhatAnAutostartEntryRuns) {
    struct Case {
        const char* what;
        std::string text;
        StartCommand command; // empty: the session starts nothing
    } cases[] = {
        {"plain", "[Desktop Entry]\nType=Application\nExec=vorla --tray\n", {"vorla", "--tray"}},
        {"CRLF and blanks around '='", "[Desktop Entry]\r\nType = Application\r\nExec = vorla --tray\r\n",
         {"vorla", "--tray"}},
        {"field codes left out", "[Desktop Entry]\nExec=vorla %U --tray %f\n", {"vorla", "--tray"}},
        {"single quotes", "[Desktop Entry]\nExec='/a b/vorla' --tray\n", {"/a b/vorla", "--tray"}},
        {"the string escape \\s", "[Desktop Entry]\nExec=/a\\sb/vorla\n", {"/a", "b/vorla"}},
        {"a comment and another group",
         "# made by hand\n[Desktop Action x]\nExec=other\n[Desktop Entry]\nExec=vorla\n", {"vorla"}},
        {"hidden", "[Desktop Entry]\nExec=vorla\nHidden=true\n", {}},
        {"turned off in GNOME", "[Desktop Entry]\nExec=vorla\nX-GNOME-Autostart-enabled=false\n", {}},
        {"turned on in GNOME", "[Desktop Entry]\nExec=vorla\nX-GNOME-Autostart-enabled=true\n", {"vorla"}},
        {"a link, not a program", "[Desktop Entry]\nType=Link\nExec=vorla\n", {}},
        {"no Exec", "[Desktop Entry]\nType=Application\nName=Vorla\n", {}},
        {"Exec outside the entry's group", "[Other]\nExec=vorla\n", {}},
        {"an open quote", "[Desktop Entry]\nExec=\"/a b/vorla --tray\n", {}},
        {"not an entry at all", std::string("\x00\xFF garbage", 10), {}},
    };
    // Each row gives the command AutostartCommand returns: only Exec in the [Desktop Entry] group
    // counts, %U and %f are dropped, '\s' turns into a blank before the value is split into words,
    // and Hidden, a GNOME switch set off, Type=Link, an open quote or unreadable bytes all give
    // the empty command.
    for (const Case& c : cases) EXPECT_EQ(AutostartCommand(c.text), c.command) << c.what;
}

TEST(SessionStartEntry, WindowsCommandLines) {
    struct Case {
        StartCommand command;
        std::string line;
    } cases[] = {
        {{"C:\\Program Files\\Vorla\\vorla.exe", "--tray"}, "\"C:\\Program Files\\Vorla\\vorla.exe\" --tray"},
        {{"C:\\Vorla\\vorla.exe", "--tray"}, "C:\\Vorla\\vorla.exe --tray"},
        {{"C:\\Vorla\\vorla.exe", "a b", "say \"hi\"", "C:\\dir\\", "x\\\\\"y"},
         "C:\\Vorla\\vorla.exe \"a b\" \"say \\\"hi\\\"\" C:\\dir\\ \"x\\\\\\\\\\\"y\""},
        {{"C:\\Users\\\xC3\x85sa\\vorla.exe", ""}, "C:\\Users\\\xC3\x85sa\\vorla.exe \"\""},
        {{"C:\\A B\\", "--tray"}, "\"C:\\A B\\\\\" --tray"},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowsCommandLine(c.command), c.line);
    // Read back: what it wrote, and values as other programs write them.
    for (const Case& c : cases) {
        if (c.command[0].back() == '\\') continue; // a program name takes no escapes
        EXPECT_EQ(WindowsCommandWords(c.line), c.command) << c.line;
    }
    // A closing quote ends the program name even with no blank after it, and blanks around the
    // words are dropped.
    EXPECT_EQ(WindowsCommandWords("  \"C:\\A B\\v.exe\"--tray  x "), (StartCommand{"C:\\A B\\v.exe", "--tray", "x"}));
    // An unclosed quote makes the rest of the line the program name.
    EXPECT_EQ(WindowsCommandWords("\"C:\\unclosed\\v.exe --tray"), (StartCommand{"C:\\unclosed\\v.exe --tray"}));
    EXPECT_EQ(WindowsCommandWords(""), StartCommand{});
}
