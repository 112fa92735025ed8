// Recursive-descent reader over the whole part held in memory; nesting is capped so a hostile file
// cannot exhaust the stack.
#include "preview/xml_tree.hpp"

#include <cstdint>

namespace veyrak::standin {

namespace {

// The root is depth 0 and element fails once depth passes this value, so at most 257 levels of
// nesting are read.
constexpr int kMaxDepth = 256;

// Encodes a code point as 1 to 4 bytes; a code of 0x110000 or more appends nothing. Example: 0xE9
// gives 0xC0|3 = C3 and 0x80|0x29 = A9.
void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x110000) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Replaces the five predefined entities and numeric references. An ampersand with no semicolon
// within 12 characters is kept as a literal. An unknown name, or a number stoul cannot parse, is
// copied through as written. Example: "&#x41;" becomes "A".
std::string decode_entities(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        const auto end = raw.find(';', i);
        if (end == std::string_view::npos || end - i > 12) {
            out += raw[i];
            continue;
        }
        const auto name = raw.substr(i + 1, end - i - 1);
        if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "amp")
            out += '&';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            // "&#x41;" and "&#X41;" are read in base 16 from after the x; "&#65;" is read in base
            // 10.
            const bool hex = name[1] == 'x' || name[1] == 'X';
            try {
                append_utf8(out,
                            static_cast<std::uint32_t>(std::stoul(
                                std::string(name.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10)));
            } catch (const std::exception&) {
                out.append(raw.substr(i, end - i + 1));
            }
        } else {
            out.append(raw.substr(i, end - i + 1));
        }
        // Moves to the semicolon; the loop's ++i then continues after it.
        i = end;
    }
    return out;
}

// Any character other than white space, '/', '>' and '=' counts as part of a name, so names are
// not checked further.
bool is_name_char(char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '/' && c != '>' && c != '=';
}

// Parses by moving the cursor at_ through text_. The view is not owned, so the text must outlive
// the Reader; every name, attribute and text is copied into the XmlElement tree.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Skips the prolog, then reads exactly one root element. Whatever follows the root is not
    // examined.
    std::optional<XmlElement> document() {
        if (!skip_misc()) return std::nullopt;
        XmlElement root;
        if (!element(root, 0)) return std::nullopt;
        return root;
    }

  private:
    // Skips white space, comments, processing instructions; false on a DOCTYPE.
    bool skip_misc() {
        // An unterminated comment or processing instruction also fails the parse.
        while (true) {
            skip_space();
            if (starts("<?")) {
                if (!skip_past("?>")) return false;
            } else if (starts("<!--")) {
                if (!skip_past("-->")) return false;
            } else if (starts("<!")) {
                // Anything else starting "<!" before the root, such as a DOCTYPE, refuses the
                // whole document.
                return false;
            } else {
                return true;
            }
        }
    }

    // Reads the start tag and its attributes, then content up to the first "</". The closing tag's
    // name is not compared with the opening one; the cursor simply skips to its '>'.
    bool element(XmlElement& node, int depth) {
        if (depth > kMaxDepth || !starts("<")) return false;
        ++at_;
        node.name = name();
        if (node.name.empty()) return false;
        while (true) {
            skip_space();
            if (starts("/>")) {
                at_ += 2;
                return true;
            }
            if (starts(">")) {
                ++at_;
                break;
            }
            auto key = name();
            skip_space();
            // Each attribute needs '=' and a quoted value. A repeated key overwrites the earlier
            // value in the map.
            if (key.empty() || !starts("=")) return false;
            ++at_;
            skip_space();
            if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return false;
            const char quote = text_[at_++];
            const auto end = text_.find(quote, at_);
            if (end == std::string_view::npos) return false;
            node.attributes[key] = decode_entities(text_.substr(at_, end - at_));
            at_ = end + 1;
        }
        // Running out of input before a closing tag ends here and falls through to false.
        while (at_ < text_.size()) {
            if (starts("</")) {
                const auto end = text_.find('>', at_);
                if (end == std::string_view::npos) return false;
                at_ = end + 1;
                return true;
            }
            if (starts("<!--")) {
                if (!skip_past("-->")) return false;
            } else if (starts("<![CDATA[")) {
                at_ += 9;
                const auto end = text_.find("]]>", at_);
                if (end == std::string_view::npos) return false;
                // CDATA is appended raw, without entity decoding, in order with the surrounding
                // text.
                node.text.append(text_.substr(at_, end - at_));
                at_ = end + 3;
            } else if (starts("<?")) {
                if (!skip_past("?>")) return false;
            } else if (starts("<")) {
                // The child is parsed in place in the back slot of children. Any failure below
                // abandons the whole document.
                node.children.emplace_back();
                if (!element(node.children.back(), depth + 1)) return false;
            } else {
                // Character data runs to the next '<'. Text with no '<' after it means the element
                // never closes, so the parse fails.
                const auto end = text_.find('<', at_);
                if (end == std::string_view::npos) return false;
                node.text += decode_entities(text_.substr(at_, end - at_));
                at_ = end;
            }
        }
        return false;
    }

    // Can return an empty string; callers treat that as malformed.
    std::string name() {
        const auto start = at_;
        while (at_ < text_.size() && is_name_char(text_[at_])) ++at_;
        return std::string(text_.substr(start, at_ - start));
    }

    void skip_space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\r' || text_[at_] == '\n')) {
            ++at_;
        }
    }

    bool starts(std::string_view prefix) const { return text_.substr(at_).starts_with(prefix); }

    bool skip_past(std::string_view end) {
        const auto found = text_.find(end, at_);
        if (found == std::string_view::npos) return false;
        at_ = found + end.size();
        return true;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

// Returns the first child whose full prefixed name matches. The pointer stays valid only while
// this element's children are unchanged.
const XmlElement* XmlElement::child(std::string_view wanted) const {
    for (const auto& element : children) {
        if (element.name == wanted) return &element;
    }
    return nullptr;
}

// Returns a copy of the value, or nullopt when the key is absent.
std::optional<std::string> XmlElement::attribute(const std::string& key) const {
    const auto found = attributes.find(key);
    if (found == attributes.end()) return std::nullopt;
    return found->second;
}

std::optional<XmlElement> parse_xml(std::string_view text) {
    return Reader(text).document();
}

}  // namespace veyrak::standin
