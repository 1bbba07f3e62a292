/*
 * Converts between a StartCommand (a list of words) and the two text forms a session keeps: a
 * desktop entry, whose Exec line is quoted by the desktop entry rules, and a Windows command line.
 * Writing runs each word through DesktopExecWord and the joined line through EscapeValue. Reading
 * runs UnescapeValue and then DesktopExecWords. The Windows pair is WindowsCommandLine and
 * WindowsCommandWords. Field codes are dropped on reading.
 */
#include "platform/SessionStartEntry.h"

#include <cstring>

namespace vorla {

namespace {

// Characters the desktop entry rules reserve in an Exec word: a word holding
// one is quoted.
constexpr const char* kExecReserved = " \t\n\"'\\><~|&;$*?#()`";

// A desktop entry's string value as it is written: a backslash doubled,
// line breaks and tabs as escapes.
std::string EscapeValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        // Carriage returns are escaped too, so a value never breaks the one-line key=value form.
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// The reverse: \s \n \t \r \\ are read; any other backslash stays as it is
// (the Exec rules read it next).
std::string UnescapeValue(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        switch (text[i + 1]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        // The backslash is kept and the loop reads the next character on its own turn, so a\$b
        // stays a\$b for the Exec parser.
        default: out += text[i]; continue; // the next character is read on its own
        }
        ++i;
    }
    return out;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

} // namespace

std::string DesktopExecWord(const std::string& word) {
    std::string percent;
    // A % is doubled first, so 50% becomes 50%% and is never read back as a field code.
    for (char c : word) percent += c == '%' ? std::string("%%") : std::string(1, c);
    if (!word.empty() && word.find_first_of(kExecReserved) == std::string::npos) return percent;
    std::string out = "\"";
    for (char c : percent) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

StartCommand DesktopExecWords(const std::string& exec) {
    StartCommand words;
    std::string word;
    bool inWord = false;      // a word has begun (an empty quoted one too)
    bool onlyField = false;   // the word so far is nothing but field codes
    char quote = 0;           // '"' or '\'' while inside quotes
    auto finish = [&] {
        // A word made only of field codes, like %U, is dropped; an empty quoted word "" is kept,
        // since its quote cleared onlyField.
        if (inWord && !(onlyField && word.empty())) words.push_back(word);
        word.clear();
        inWord = false;
        onlyField = false;
    };
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (!quote && IsBlank(c)) {
            finish();
            continue;
        }
        if (!inWord) onlyField = true;
        inWord = true;
        // %% gives one %, and any other %X is skipped whole. A % as the last character falls
        // through and is kept as text.
        if (c == '%' && i + 1 < exec.size()) {
            if (exec[i + 1] == '%') word += '%';
            // else a field code: the launcher's, never the program's
            ++i;
            continue;
        }
        onlyField = false;
        if (quote == '\'') {
            if (c == '\'') quote = 0;
            else word += c;
        } else if (quote == '"') {
            if (c == '"') quote = 0;
            else if (c == '\\' && i + 1 < exec.size() && std::strchr("\"`$\\", exec[i + 1])) word += exec[++i];
            else word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '\\' && i + 1 < exec.size()) {
            word += exec[++i];
        } else {
            word += c;
        }
    }
    // An unclosed quote makes the whole line unusable, so no words are returned.
    if (quote) return {};
    finish();
    return words;
}

std::string AutostartDesktopEntry(const StartCommand& command, const std::string& name) {
    std::string exec;
    for (const std::string& word : command) exec += (exec.empty() ? "" : " ") + DesktopExecWord(word);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + EscapeValue(name) + "\n"
           "Exec=" + EscapeValue(exec) + "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

StartCommand AutostartCommand(const std::string& desktopEntry) {
    std::string group, exec, type;
    bool off = false;
    // The text is read line by line. Only keys inside the [Desktop Entry] group count, and a later
    // key overrides an earlier one.
    size_t start = 0;
    while (start < desktopEntry.size()) {
        size_t end = desktopEntry.find('\n', start);
        if (end == std::string::npos) end = desktopEntry.size();
        const std::string line = Trim(desktopEntry.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            group = line;
            continue;
        }
        if (group != "[Desktop Entry]") continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = Trim(line.substr(0, eq));
        // Key and value are trimmed and then unescaped, so Exec = a\sb yields the text "a b"
        // before it is split into words.
        const std::string value = UnescapeValue(Trim(line.substr(eq + 1)));
        if (key == "Exec") exec = value;
        else if (key == "Type") type = value;
        else if (key == "Hidden" && value == "true") off = true;
        else if (key == "X-GNOME-Autostart-enabled" && value == "false") off = true;
    }
    // Hidden=true or X-GNOME-Autostart-enabled=false turns the entry off. A missing Type is
    // accepted; any Type other than Application is not.
    if (off || exec.empty() || (!type.empty() && type != "Application")) return {};
    return DesktopExecWords(exec);
}

std::string WindowsCommandLine(const StartCommand& command) {
    std::string out;
    for (const std::string& word : command) {
        if (!out.empty()) out += ' ';
        // A non-empty word with no blank or quote is written bare. Others are quoted under the
        // backslash-and-quote rules that WindowsCommandWords reverses.
        if (!word.empty() && word.find_first_of(" \t\n\"") == std::string::npos) {
            out += word;
            continue;
        }
        out += '"';
        size_t backslashes = 0;
        for (char c : word) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            // Backslashes before a quote are doubled, and the quote escaped.
            out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
            backslashes = 0;
            out += c;
        }
        out.append(backslashes * 2, '\\'); // before the closing quote
        out += '"';
    }
    return out;
}

StartCommand WindowsCommandWords(const std::string& line) {
    StartCommand words;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skipBlanks();
    if (i >= line.size()) return words;
    // The program: up to its closing quote, or the first blank; no escapes.
    std::string program;
    // The first word is read without escapes, as a program path; an unclosed quote takes the rest
    // of the line.
    if (line[i] == '"') {
        const size_t close = line.find('"', i + 1);
        program = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
        i = close == std::string::npos ? line.size() : close + 1;
    } else {
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') program += line[i++];
    }
    words.push_back(program);
    for (;;) {
        skipBlanks();
        if (i >= line.size()) break;
        std::string word;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
            // 2n backslashes before a quote give n backslashes and toggle quoting; 2n+1 give n
            // backslashes and a literal quote.
            if (i < line.size() && line[i] == '"') {
                word.append(backslashes / 2, '\\');
                if (backslashes % 2) word += '"';
                else quoted = !quoted;
                ++i;
            } else {
                word.append(backslashes, '\\');
                // Backslashes not before a quote are literal, and a blank inside quotes belongs to
                // the word.
                if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) word += line[i++];
            }
        }
        words.push_back(word);
    }
    return words;
}

} // namespace vorla
