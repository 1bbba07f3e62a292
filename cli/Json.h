// A small JSON writer for vorlactl's --json output: values are appended with
// Key() and the value calls; objects and arrays open and close; commas and
// indentation are handled here. Each member goes on its own line unless the
// object or array is opened inline (number lists are).
#pragma once

#include "cli/Command.h"

#include <string>
#include <vector>

namespace vorla::cli {

class Json {
public:
    void Open(char bracket, bool inl = false) {
        Separate();
        m_out += bracket;
        m_first.push_back(true);
        m_inline.push_back(inl);
    }
    void Close(char bracket) {
        const bool inl = m_inline.back(), empty = m_first.back();
        m_first.pop_back();
        m_inline.pop_back();
        if (!inl && !empty) Newline();
        m_out += bracket;
    }
    void Key(const std::string& key) {
        Separate();
        m_out += JsonString(key) + ": ";
        m_afterKey = true;
    }
    void Raw(const std::string& text) {
        Separate();
        m_out += text;
    }
    void Number(long long v) { Raw(std::to_string(v)); }
    void String(const std::string& s) { Raw(JsonString(s)); }
    void Bool(bool b) { Raw(b ? "true" : "false"); }
    template <class T>
    void Numbers(const T* v, int n) {
        Open('[', true);
        for (int i = 0; i < n; ++i) Number((long long)v[i]);
        Close(']');
    }
    // Shorthands for "key": value.
    void Field(const std::string& key, long long v) { Key(key), Number(v); }
    void Field(const std::string& key, const std::string& v) { Key(key), String(v); }
    void Field(const std::string& key, const char* v) { Key(key), String(v); }
    void FieldBool(const std::string& key, bool v) { Key(key), Bool(v); }

    const std::string& Text() const { return m_out; }

private:
    void Newline() { m_out += "\n" + std::string(2 * m_first.size(), ' '); }
    void Separate() {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (m_first.empty()) return;
        if (!m_first.back()) m_out += m_inline.back() ? ", " : ",";
        if (!m_inline.back()) Newline();
        m_first.back() = false;
    }
    std::string m_out;
    std::vector<bool> m_first, m_inline;
    bool m_afterKey = false;
};

} // namespace vorla::cli
