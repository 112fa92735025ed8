// A small reader for the XML parts of office files: elements, attributes and text with the
// predefined and numeric entities decoded. Comments, processing instructions and the declaration
// are skipped; a DOCTYPE is refused, so no entity of the file's own can grow its size.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrak::standin {

struct XmlElement {
    std::string name;  // as written, with its prefix ("w:p")
    std::map<std::string, std::string> attributes;
    std::vector<XmlElement> children;
    std::string text;  // the character data directly inside, in order

    const XmlElement* child(std::string_view name) const;
    std::optional<std::string> attribute(const std::string& name) const;
};

// The root element, or nothing when the text is not well-formed enough to read.
std::optional<XmlElement> parse_xml(std::string_view text);

}  // namespace veyrak::standin
