// A small real PDF with one line of text per page, built with a correct cross-reference table so
// any reader takes it without repairs.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace veyrak::standin::testing {

inline std::string pdf_with_pages(const std::vector<std::string>& lines) {
    std::vector<std::string> objects;
    const int pages = static_cast<int>(lines.size());
    // 1 catalog, 2 page tree, 3 font, then a page and its content stream for each line.
    std::string kids;
    for (int index = 0; index < pages; ++index) kids += std::to_string(4 + 2 * index) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
                      " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int index = 0; index < pages; ++index) {
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
            ">> >> /Contents " +
            std::to_string(5 + 2 * index) + " 0 R >>");
        const auto stream =
            "BT /F1 12 Tf 72 720 Td (" + lines[static_cast<size_t>(index)] + ") Tj ET";
        objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream +
                          "\nendstream");
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t index = 0; index < objects.size(); ++index) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const auto xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const auto offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace veyrak::standin::testing
