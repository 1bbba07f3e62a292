// The markup reader: a whole XML file read into memory, its encoding turned
// into UTF-8 (TextEncoding.h), parsed, and walked element by element.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace pugi {
struct xml_node_struct;
}

namespace vorla {

// One element of a parsed document, or none (a null element). Valid while
// its document lives.
class MarkupElement {
public:
    MarkupElement() = default;
    explicit operator bool() const { return m_node != nullptr; }

    std::string Name() const;
    // The first child element called `name`; null when there is none.
    MarkupElement Child(const std::string& name) const;
    // The next element after this one at the same level called `name`.
    MarkupElement NextSibling(const std::string& name) const;
    // The first child element and the next element at the same level,
    // whatever their names; null when there is none.
    MarkupElement FirstChild() const;
    MarkupElement Next() const;
    // The element's text with entity and character references decoded
    // (its first text or CDATA part; empty when it has none).
    std::string Text() const;

private:
    friend class MarkupDocument;
    explicit MarkupElement(pugi::xml_node_struct* node) : m_node(node) {}
    pugi::xml_node_struct* m_node = nullptr;
};

class MarkupDocument {
public:
    MarkupDocument();
    ~MarkupDocument();
    MarkupDocument(const MarkupDocument&) = delete;
    MarkupDocument& operator=(const MarkupDocument&) = delete;

    // Reads and parses the file. False when it cannot be read or is not
    // well-formed; the document is then empty. Only a regular file is read,
    // and opening never blocks.
    bool LoadFile(const std::string& path);
    static constexpr size_t kMaxFileBytes = 64u << 20;
    // Parses a document held in memory (raw file bytes, any supported encoding).
    bool Parse(const std::string& bytes);

    // The root element (whatever its name); null for an empty document.
    MarkupElement Root() const;
    // Why the last load failed, for the log; empty after success.
    const std::string& Error() const { return m_error; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_error;
};

} // namespace vorla
