/*
 * Parses INI text into sections of key-value entries and answers lookups. Load reads the file
 * bytes and hands them to Parse, which decodes the text, lower-cases section and key names, and
 * indexes each by name. Find serves every getter; it trims and lower-cases the names asked for, so
 * lookups ignore case and surrounding blanks.
 */
#include "config/IniFile.h"

#include "platform/FileIo.h"
#include "base/Utf.h"
#include "markup/TextEncoding.h"

#include <cstdint>

namespace vorla {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Strips one pair of matching quotes, single or double: "'a b'" gives a b. A lone quote or a
// mismatched pair is kept.
std::string Unquote(const std::string& s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

} // namespace

bool IniFile::Load(const std::string& path) {
    int error = 0;
    return Load(path, error);
}

bool IniFile::Load(const std::string& path, int& error) {
    // The sections are cleared first, so a failed load leaves none behind.
    m_sections.clear();
    m_index.clear();
    std::vector<uint8_t> bytes;
    // Reading at most one byte over the limit is enough to tell an oversized file apart.
    if (!ReadFileBytes(path, bytes, kMaxFileBytes + 1, error)) return false;
    if (bytes.size() > kMaxFileBytes) {
        error = kErrorFileTooLarge;
        return false;
    }
    Parse(std::string(bytes.begin(), bytes.end()));
    return true;
}

void IniFile::Parse(const std::string& bytes) {
    m_sections.clear();
    m_index.clear();
    const std::string text = DecodeText(bytes).utf8;
    // Sections and keys are looked up by name, so reading stays linear in
    // the size of the file however many keys it holds.
    size_t current = std::string::npos;
    size_t pos = 0;
    // The "<=" also reads a last line that has no newline. A final newline leaves one empty line,
    // which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;

        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            const std::string name = Lower(Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
            // A repeated section is never searched: only the first one counts.
            current = std::string::npos;
            // A repeated section leaves current at npos, so its keys are dropped until the next
            // new section.
            if (m_index.emplace(name, m_sections.size()).second) {
                current = m_sections.size();
                m_sections.push_back(Section{name, {}, {}});
            }
            continue;
        }
        const size_t eq = line.find('=');
        // Keys before the first section and lines without '=' are ignored. For a repeated key, the
        // first one is kept.
        if (current == std::string::npos || eq == std::string::npos) continue;
        Section& section = m_sections[current];
        std::string key = Lower(Trim(line.substr(0, eq)));
        if (section.index.emplace(key, section.entries.size()).second)
            section.entries.push_back(Entry{std::move(key), Unquote(Trim(line.substr(eq + 1)))});
    }
}

const std::string* IniFile::Find(const std::string& section, const std::string& key) const {
    const auto s = m_index.find(Lower(Trim(section)));
    if (s == m_index.end()) return nullptr;
    const Section& sec = m_sections[s->second];
    const auto k = sec.index.find(Lower(Trim(key)));
    return k == sec.index.end() ? nullptr : &sec.entries[k->second].value;
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const { return Find(section, key) != nullptr; }

std::string IniFile::GetString(const std::string& section, const std::string& key, const std::string& fallback,
                               size_t bufferChars) const {
    const std::string* v = Find(section, key);
    const std::string& value = v ? *v : fallback;
    // The fallback is cut the same way. A bufferChars of 50 keeps at most 49 UTF-8 characters, as
    // a C buffer of 50 with its terminator would.
    if (bufferChars == 0) return {};
    return Utf8Length(value) < bufferChars ? value : Utf8Left(value, bufferChars - 1);
}

int IniFile::GetInt(const std::string& section, const std::string& key, int fallback) const {
    const std::string* v = Find(section, key);
    if (!v || v->empty()) return fallback;
    // A value that is present and non-empty but has no digits reads as 0, not as the fallback:
    // "abc" gives 0, and "  -12px" gives -12.
    return LeadingDecimal(*v);
}

int LeadingDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint32_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10u + uint32_t(text[i++] - '0');
    return int(negative ? 0u - value : value);
}

} // namespace vorla
