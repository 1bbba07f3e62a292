/*
 * Wraps a pugixml document in a private Impl, so that callers see only MarkupDocument and
 * MarkupElement. LoadFile reads the bytes and passes them to Parse, which turns them into UTF-8
 * with DecodeXml before parsing; when either step fails, the document is left empty and m_error
 * says why. An element holds a raw pugixml node pointer that is wrapped in pugi::xml_node again
 * for each call, so a null element gives an empty name and null children.
 */
#include "markup/MarkupDocument.h"

#include "platform/FileIo.h"
#include "markup/TextEncoding.h"

#include <pugixml.hpp>

namespace vorla {

struct MarkupDocument::Impl {
    pugi::xml_document doc;
};

MarkupDocument::MarkupDocument() : m_impl(new Impl) {}
MarkupDocument::~MarkupDocument() = default;

bool MarkupDocument::LoadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    int error = 0;
    // Asking for one byte past the limit reveals an oversized file: it arrives with kMaxFileBytes
    // + 1 bytes and is refused. When error is still 0, the message reports it as too large.
    if (!ReadFileBytes(path, bytes, kMaxFileBytes + 1, error) || bytes.size() > kMaxFileBytes) {
        m_impl->doc.reset();
        m_error = "cannot read " + path + ": " + FileErrorText(error ? error : kErrorFileTooLarge);
        return false;
    }
    return Parse(std::string(bytes.begin(), bytes.end()));
}

bool MarkupDocument::Parse(const std::string& bytes) {
    const DecodedText text = DecodeXml(bytes);
    // parse_ws_pcdata_single keeps whitespace-only text when it is an element's only child, so
    // Text() returns that whitespace.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result =
        m_impl->doc.load_buffer(text.utf8.data(), text.utf8.size(), options, pugi::encoding_utf8);
    if (!result) {
        m_impl->doc.reset();
        // The offset counts bytes of the decoded UTF-8 text, not of the file as read.
        m_error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return false;
    }
    m_error.clear();
    return true;
}

MarkupElement MarkupDocument::Root() const { return MarkupElement(m_impl->doc.document_element().internal_object()); }

std::string MarkupElement::Name() const { return pugi::xml_node(m_node).name(); }

MarkupElement MarkupElement::Child(const std::string& name) const {
    return MarkupElement(pugi::xml_node(m_node).child(name.c_str()).internal_object());
}

MarkupElement MarkupElement::NextSibling(const std::string& name) const {
    return MarkupElement(pugi::xml_node(m_node).next_sibling(name.c_str()).internal_object());
}

namespace {
// Starts at n itself and skips text, comments and any other non-element nodes.
pugi::xml_node ElementFrom(pugi::xml_node n) {
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n;
}
} // namespace

MarkupElement MarkupElement::FirstChild() const {
    return MarkupElement(ElementFrom(pugi::xml_node(m_node).first_child()).internal_object());
}

MarkupElement MarkupElement::Next() const {
    return MarkupElement(ElementFrom(pugi::xml_node(m_node).next_sibling()).internal_object());
}

std::string MarkupElement::Text() const { return pugi::xml_node(m_node).text().get(); }

} // namespace vorla
